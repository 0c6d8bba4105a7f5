#pragma once
#include <memory>
#include <string>
#include <vector>

namespace dp {

class GameObject;

class Scene {
public:
    std::string name;
    std::string file;

    const std::vector<GameObject*>& Roots() const { return roots; }
    bool IsActivated() const { return activated; }
    bool IsKept() const { return kept; }
    // An object by its path of names from this scene's root ("Canvas/PrivacyPanel"), or null.
    GameObject* Find(const std::string& path) const;

private:
    std::vector<GameObject*> roots;
    bool activated = false;
    bool kept = false;
    friend class Engine;
    friend class GameObject;
    friend class Transform;
};

// An asynchronous scene load. With activation held back, progress stops at 0.9 once the scene is ready.
class AsyncOperation {
public:
    std::string sceneName;
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string error; // set when the load failed; isDone is then true and the current scenes stay

private:
    int stage = 0;
    std::shared_ptr<void> staged;
    friend class Engine;
};

} // namespace dp
