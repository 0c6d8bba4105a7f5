/*
 * Works out whether an object is live, switches it on and off, attaches components, and turns
 * objects into name paths and back. The effective activity is not stored: it is read each time
 * from the object's own switch, its ancestors' switches and the scene. Changes that alter it are
 * handed to the engine's internals, which act on the whole subtree.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/Scene.h"

namespace dp {

GameObject* GameObject::Create(const std::string& name, Scene* scene) {
    return Engine::Get().CreateObject(name, scene);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform; t; t = t->parent())
        if (!t->gameObject()->active) return false;
    return scene_ && scene_->activated;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    // The switch can flip with no effect: under an inactive parent, was and now are both false and
    // neither tree call is made.
    const bool was = activeInHierarchy();
    active = value;
    const bool now = activeInHierarchy();
    auto& in = Engine::Get().internal();
    if (was && !now)
        in.DeactivateTree(this);
    else if (!was && now)
        in.ActivateTree(this);
}

Scene* GameObject::scene() const {
    return scene_;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner and list entry are set before waking, so code run by AwakeAndEnable can already
    // reach the object.
    c->owner = this;
    components.push_back(std::move(component));
    if (activeInHierarchy() && !destroyPending) Engine::Get().internal().AwakeAndEnable(c);
    return c;
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* t = transform.parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

GameObject* Scene::Find(const std::string& path) const {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // For "A/B" the slash is at 1, giving "A"; start becomes 2, no slash is left, and the
        // rest, "B", is the last part. An empty path gives one empty part, so parts[0] exists.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Names may repeat among siblings: try every match before giving up.
    auto descend = [&](auto& self, GameObject* go, size_t depth) -> GameObject* {
        if (depth == parts.size()) return go;
        for (Transform* c : go->transform.children())
            if (c->gameObject()->name == parts[depth])
                if (GameObject* hit = self(self, c->gameObject(), depth + 1)) return hit;
        return nullptr;
    };
    for (GameObject* root : roots)
        if (root->name == parts[0])
            if (GameObject* hit = descend(descend, root, 1)) return hit;
    return nullptr;
}

} // namespace dp
