#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace dp {

class Component;
class Scene;

// A named object in a scene: a transform, a list of components and its own active switch.
class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform;

    // Creates an object at the root of `scene` (the active scene when null). Active, with no components.
    static GameObject* Create(const std::string& name, Scene* scene = nullptr);

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    Scene* scene() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // The path of names from the scene root, "Canvas/PrivacyPanel/AcceptButton".
    std::string Path() const;
    bool IsDestroyPending() const { return destroyPending; }
    // Objects are numbered as they are made, so load order can be told across scenes.
    uint64_t CreationIndex() const { return creationIndex; }

private:
    GameObject() = default;
    bool active = true;
    bool destroyPending = false;
    uint64_t creationIndex = 0;
    Scene* scene_ = nullptr; // set on every object of the scene, roots and children alike
    std::vector<std::unique_ptr<Component>> components;
    friend class Engine;
    friend class Transform;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* c : transform.children())
        if (auto* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* c : transform.children()) {
        auto sub = c->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

} // namespace dp
