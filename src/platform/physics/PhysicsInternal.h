#pragma once
// Bullet behind the physics components. Included only by the .cpp files of physics/ and of the packages
// built on it (the car), never by a header.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "platform/engine/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace dp::physics {

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// Collision groups: static geometry meets neither other static geometry nor triggers; triggers meet bodies.
enum Group : int {
    kDynamicGroup = btBroadphaseProxy::DefaultFilter,
    kStaticGroup = btBroadphaseProxy::StaticFilter,
    kKinematicGroup = btBroadphaseProxy::KinematicFilter,
    kTriggerGroup = btBroadphaseProxy::SensorTrigger,
    kSolidGroups = kDynamicGroup | kStaticGroup | kKinematicGroup,
};

// Something the world steps along with a body, built and torn down with it (the car's raycast vehicle).
class Attachment {
public:
    virtual ~Attachment() = default;
    virtual void Attach(btDiscreteDynamicsWorld& world, btRigidBody& body) = 0;
    virtual void Detach(btDiscreteDynamicsWorld& world) = 0;
    virtual void PreStep(float) {}
    virtual void PostStep() {}
};

struct BodyRec;

enum class Home { None, Static, Trigger, Member };
enum RecKind : int { kBodyRec = 1, kColliderRec = 2 };

struct ColliderRec {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    uint32_t id = 0;
    Home home = Home::None;
    BodyRec* body = nullptr; // when a member
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionObject> object; // static geometry or the trigger's ghost
    btTransform local;                         // when a member: the shape's place in the body
    // Last placement applied, to spot outside moves.
    glm::vec3 lastLocalPos{0.0f};
    glm::quat lastLocalRot{1, 0, 0, 0};
    glm::vec3 lastLocalScale{1.0f};
    const void* lastParent = nullptr;
    glm::vec3 lastWorldPos{0.0f};
    glm::quat lastWorldRot{1, 0, 0, 0};
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;
    std::vector<ColliderRec*> members;
    bool dirty = true;
    // What the body was built with, to spot changes.
    float builtMass = 0;
    bool builtKinematic = false, builtGravity = true, builtFreeze = false;
    glm::vec3 lastPos{0.0f}, stepStartPos{0.0f};
    glm::quat lastRot{1, 0, 0, 0};
    glm::vec3 lastVelocity{0.0f}, lastAngular{0.0f};
};

struct PairState {
    Ref<Collider> a, b;
    bool trigger = false;
    bool fresh = true; // not yet announced with an enter
    uint32_t seen = 0; // the last step it was touching
    // Contact as seen from a: point, normal from b towards a, velocity of b relative to a.
    glm::vec3 point{0.0f}, normal{0.0f}, relativeVelocity{0.0f};
    int contacts = 0;
};

struct WorldImpl {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    glm::vec3 appliedGravity{0.0f};

    std::vector<std::unique_ptr<ColliderRec>> colliders; // in the order they were enabled
    std::vector<std::unique_ptr<BodyRec>> bodies;
    bool structureDirty = false;
    // The standalone colliders with the placement last applied, side by side in the colliders' order: the
    // look for outside moves runs before every query, and so reads a line or two a collider, not five.
    struct Watch {
        ColliderRec* rec = nullptr;
        const Transform* t = nullptr;
        glm::vec3 localPos{0.0f};
        glm::quat localRot{1, 0, 0, 0};
        glm::vec3 localScale{1.0f};
        const void* parent = nullptr;
        bool trigger = false;
    };
    std::vector<Watch> watches;
    uint32_t nextId = 1;
    uint32_t stamp = 0;
    uint64_t steps = 0; // the world's steps so far: the broadphase stands still within one
    std::map<uint64_t, PairState> pairs;

    btDiscreteDynamicsWorld& World();
    void Sync(float dt);
    void Step(float dt);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    // The collider a hit on `object` (child or triangle `index`) belongs to.
    ColliderRec* Resolve(const btCollisionObject* object, int index) const;

private:
    void Teardown();
    void Detach(ColliderRec& rec);
    void BuildStandalone(ColliderRec& rec);
    void BuildBody(BodyRec& b);
    void DropBody(BodyRec& b);
    void SyncBody(BodyRec& b, float dt);
    void Watched(Watch& watch); // the watch takes its record's last placement
    void WriteBack(float dt);
    void CollectPairs();
};

// Reaches the components' physics bookkeeping.
struct Access {
    static ColliderRec*& Rec(Collider& c) { return c.rec; }
    static BodyRec*& Rec(Rigidbody& rb) { return rb.rec; }
    static glm::vec3& PendingForce(Rigidbody& rb) { return rb.pendingForce; }
    static glm::vec3& PendingTorque(Rigidbody& rb) { return rb.pendingTorque; }
    static std::vector<Attachment*>& Attachments(Rigidbody& rb) { return rb.attachments; }
};

// The shape of a collider with its object's scale applied.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, const glm::vec3& scale,
                                            std::unique_ptr<btTriangleMesh>& triangles);
// The body of a rigidbody as it stands now (the world is brought up to date first); null while it has none.
btRigidBody* BodyOf(Rigidbody& rb);
// Adds something to step along with the body; it is attached whenever the body exists.
void AddAttachment(Rigidbody& rb, Attachment* a);
void RemoveAttachment(Rigidbody& rb, Attachment* a);

// Casts the wheel rays of a raycast vehicle against solid geometry only, never the chassis or triggers, and
// answers a fixed body for static geometry so the vehicle's friction has something to push against.
// Its four rays a step fall close together while the broadphase stands still, so the leaves round the first
// are gathered once and each ray tests those as the broadphase's own ray walk would, in the same order.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject* chassis)
        : world(world), chassis(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
    uint64_t casts = 0; // rays cast so far

private:
    btDynamicsWorld& world;
    const btCollisionObject* chassis;
    uint64_t gatheredAt = ~uint64_t(0); // the step the leaves were gathered in
    btVector3 gatheredMin{0, 0, 0}, gatheredMax{0, 0, 0};
    std::vector<const btDbvtNode*> leaves;
    bool Gathered(const btVector3& from, const btVector3& to);
};

} // namespace dp::physics
