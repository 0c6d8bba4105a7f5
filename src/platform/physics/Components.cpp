/*
 * Connects the collider and Rigidbody components to the physics world. Enabling one registers it
 * with the world and disabling takes it out again. Shape() translates a collider's own fields into
 * the common ColliderShape. Pushes on a body are kept in the component's fields, either summed as
 * pending or added straight to its velocities, while the sleep query and WakeUp go to the Bullet
 * body behind it.
 */
#include "platform/engine/Log.h"
#include "platform/graphics/Renderers.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace dp {

using physics::Access;

// ---------------------------------------------------------------- colliders

Rigidbody* Collider::attachedRigidbody() const {
    // A trigger has no body to move with, even when a Rigidbody sits on its own object.
    if (isTrigger) return nullptr;
    // Starts at the collider's own object and climbs to the root. A Rigidbody without a physics
    // record is passed over, so a body further up can still be found.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && Access::Rec(*rb)) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Impl().AddCollider(*this);
}
void Collider::OnDisable() {
    PhysicsWorld::Get().Impl().RemoveCollider(*this);
}

void Collider::Describe(TypeInfo<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center);
    t.Field("friction", &Collider::friction);
    t.Field("bounciness", &Collider::bounciness);
}

ColliderShape BoxCollider::Shape() const {
    // Designated initialisers must follow the order of ColliderShape's fields; those left out keep
    // their defaults.
    return {.kind = ColliderShape::Kind::Box, .center = center, .size = size};
}

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
    t.Base("Collider");
    t.Field("size", &BoxCollider::size);
}

ColliderShape SphereCollider::Shape() const {
    return {.kind = ColliderShape::Kind::Sphere, .center = center, .radius = radius};
}

void SphereCollider::Describe(TypeInfo<SphereCollider>& t) {
    t.Base("Collider");
    t.Field("radius", &SphereCollider::radius);
}

ColliderShape CapsuleCollider::Shape() const {
    return {.kind = ColliderShape::Kind::Capsule,
            .center = center,
            .radius = radius,
            .height = height,
            .axis = direction};
}

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& t) {
    t.Base("Collider");
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

// A name in `mesh` wins over the MeshRenderer, and if it is not a built-in mesh the renderer is
// not tried instead. With no usable name the shape stays Kind::None. The shape only points at the
// mesh data and does not own it.
ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    std::optional<PrimitiveMesh> kind;
    if (!mesh.empty())
        kind = ParsePrimitiveMesh(mesh);
    else if (auto* r = GetComponent<MeshRenderer>())
        kind = ParsePrimitiveMesh(r->mesh);
    if (!kind) return s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = &PrimitiveMeshData(*kind);
    return s;
}

void MeshCollider::Describe(TypeInfo<MeshCollider>& t) {
    t.Base("Collider");
    t.Field("mesh", &MeshCollider::mesh);
}

// ---------------------------------------------------------------- bodies

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Impl().AddBody(*this);
}
void Rigidbody::OnDisable() {
    PhysicsWorld::Get().Impl().RemoveBody(*this);
}

// Force and Acceleration add up in pendingForce, while Impulse and VelocityChange alter the
// velocity at once. With mass 2 and a push of 10, Force adds 10 and Acceleration 20 to the pending
// sum; Impulse adds 5 and VelocityChange 10 to the velocity.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // The floor keeps Impulse from dividing by zero when mass is 0.
    const float m = std::max(mass, 1e-3f);
    switch (mode) {
    case ForceMode::Force:
        pendingForce += force;
        break;
    case ForceMode::Acceleration:
        pendingForce += force * m;
        break;
    case ForceMode::Impulse:
        velocity += force / m;
        break;
    case ForceMode::VelocityChange:
        velocity += force;
        break;
    }
}

// Mass plays no part here, unlike in AddForce: the mode only decides whether the torque is summed
// as pending or added to the spin at once.
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration:
        pendingTorque += torque;
        break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange:
        angularVelocity += torque;
        break;
    }
}

// False as well while there is no Bullet body to ask.
bool Rigidbody::IsSleeping() const {
    const physics::BodyRec* b = rec;
    return b && b->body && b->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    // Passing true makes Bullet activate static and kinematic bodies too, which it would otherwise
    // skip.
    if (rec && rec->body) rec->body->activate(true);
}

void Rigidbody::Describe(TypeInfo<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("linearDamping", &Rigidbody::linearDamping);
    t.Field("angularDamping", &Rigidbody::angularDamping);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("freezeRotation", &Rigidbody::freezeRotation);
    t.Field("velocity", &Rigidbody::velocity);
    t.Field("angularVelocity", &Rigidbody::angularVelocity);
    t.Method("WakeUp", &Rigidbody::WakeUp);
}

DP_COMPONENT(Collider);
DP_COMPONENT(BoxCollider);
DP_COMPONENT(SphereCollider);
DP_COMPONENT(CapsuleCollider);
DP_COMPONENT(MeshCollider);
DP_COMPONENT(Rigidbody);

} // namespace dp
