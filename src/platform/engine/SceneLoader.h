#pragma once
// Scene and prefab files: JSON under content/. Used by the engine; game code loads scenes through Engine.
#include <memory>
#include <string>

namespace dp {

class Scene;
class GameObject;

// Reads and parses a scene file. Null with `error` naming the file and what is wrong.
std::shared_ptr<void> ReadSceneDocument(const std::string& file, std::string& error);
// Creates the document's objects under `scene` (no lifecycle calls: the scene is not activated yet), applies
// field values, resolves references and wires hooks. On failure `error` names the file, object and field.
bool BuildScene(const std::shared_ptr<void>& document, Scene& scene, std::string& error);
// Creates a prefab's objects as a new root of `scene` and activates them; null with `error` on failure.
GameObject* InstantiatePrefab(const std::string& prefab, Scene* scene, std::string& error);

} // namespace dp
