#pragma once
#include <string>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class Rigidbody;
struct MeshData;
namespace physics {
struct Access;
struct ColliderRec;
} // namespace physics

// The solid a collider stands for, in its object's local space before the object's scale.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::None;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f}; // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    int axis = 1;         // capsule: 0 x, 1 y, 2 z
    const MeshData* mesh = nullptr;
};

// A collision volume on its object. Solid colliders take part in contacts; with isTrigger the collider is a
// trigger volume that only reports what overlaps it. A collider belongs to the nearest enabled Rigidbody on
// its object or above it, and is static geometry when there is none. Shape fields are read on the first
// physics step after the collider is enabled; static geometry follows moves of its own object (not of its
// parents).
class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The body this collider moves with, or null for static geometry and lone triggers.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape Shape() const { return {}; }
    static void Describe(TypeInfo<Collider>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    physics::ColliderRec* rec = nullptr;
    friend struct physics::Access;
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    ColliderShape Shape() const override;
    static void Describe(TypeInfo<BoxCollider>& t);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape Shape() const override;
    static void Describe(TypeInfo<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;   // end to end, caps included
    int32_t direction = 1; // axis: 0 x, 1 y, 2 z
    ColliderShape Shape() const override;
    static void Describe(TypeInfo<CapsuleCollider>& t);
};

// Static triangle geometry: the named built-in mesh, or the mesh of the MeshRenderer on the same object when
// `mesh` is empty. Use it for ground and buildings, not for moving bodies.
class MeshCollider : public Collider {
public:
    std::string mesh;
    ColliderShape Shape() const override;
    static void Describe(TypeInfo<MeshCollider>& t);
};

} // namespace dp
