/*
 * Keeps game objects in a tree of placements. Just the local position, rotation and scale are
 * stored; world values are worked out on each call by walking up the parents, so a moved parent
 * needs no update of its children. World setters go the other way, through the parent's inverse,
 * and write local values. SetParent is where the links change, and it keeps the child lists, the
 * scene's roots, each object's scene and the active state in step.
 */
#include "platform/engine/Transform.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/EngineInternal.h"

namespace dp {

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

// Position among the parent's children, or among the scene's roots for an object without a parent.
// 0 is also the answer when it is found in neither.
int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return static_cast<int>(i);
    if (!parent_ && owner && owner->scene()) {
        const auto& roots = owner->scene()->Roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == owner) return static_cast<int>(i);
    }
    return 0;
}

// Read right to left: scale, then rotate, then move. With scale 2 and position (1,0,0), the local
// point (1,0,0) lands on (3,0,0).
glm::mat4 Transform::LocalMatrix() const {
    return glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
           glm::scale(glm::mat4(1.0f), localScale);
}

glm::mat4 Transform::LocalToWorld() const {
    return parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

// localPosition is already in the parent's space, so this object's own rotation and scale play no
// part.
glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->LocalToWorld() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition =
        parent_ ? glm::vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

// World rotation is parent * local, so the parent's inverse goes on the left. Normalizing removes
// the rounding error of the product.
void Transform::SetRotation(const glm::quat& world) {
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

// A plain product per axis that leaves rotation out, so it is not exact below a rotated parent
// with uneven scale.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}
glm::vec3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation));
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = glm::quat(glm::radians(degrees));
}

// Forward is +z, right +x and up +y, as the content is authored.
glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's.
void Transform::Rotate(const glm::vec3& eulerDegrees) {
    localRotation = glm::normalize(localRotation * glm::quat(glm::radians(eulerDegrees)));
}

void Transform::LookAt(const glm::vec3& worldTarget) {
    glm::vec3 dir = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up(0, 1, 0);
    // Within about 2.6 degrees of vertical, +y is too close to the view direction to fix the roll,
    // so +z serves as up.
    if (std::abs(glm::dot(dir, up)) > 0.999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH keeps +z forward, matching forward().
    SetRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // Taken before the links change, since all four are computed through the current parent.
    const bool wasActive = owner->activeInHierarchy();
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    Scene* oldScene = owner->scene_;
    if (parent_)
        RemoveEntry(parent_->children_, this);
    else if (oldScene)
        RemoveEntry(oldScene->roots, owner);
    parent_ = newParent;
    // Detaching keeps the object in its old scene, where it joins the roots.
    Scene* newScene = newParent ? newParent->owner->scene_ : oldScene;
    if (newParent)
        newParent->children_.push_back(this);
    else if (newScene)
        newScene->roots.push_back(owner);
    // Each object holds its own scene pointer, so the whole subtree must be marked.
    if (newScene != oldScene) {
        auto mark = [&](auto& self, Transform* t) -> void {
            t->owner->scene_ = newScene;
            for (Transform* c : t->children_)
                self(self, c);
        };
        mark(mark, this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // The sign is put back after dividing by the absolute scale: world 2 under parent -4 gives
        // -0.5, and -0.5 * -4 is 2 again. The floor avoids dividing by zero.
        localScale = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
    }
    // Compared last, so the activation calls find the new links and placement in place.
    const bool nowActive = owner->activeInHierarchy();
    auto& in = Engine::Get().internal();
    if (wasActive && !nowActive)
        in.DeactivateTree(owner);
    else if (!wasActive && nowActive)
        in.ActivateTree(owner);
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* t = this;
    size_t start = 0;
    // Each round looks for one name among the direct children, and the first match wins.
    // "Panel/Button" finds "Panel", then goes on from index 6 for "Button"; a name that is not
    // found makes t null and ends the search.
    while (t && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash - start);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner->name == part) {
                next = c;
                break;
            }
        t = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(t);
}

} // namespace dp
