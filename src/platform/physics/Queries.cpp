/*
 * Answers ray, sphere and capsule queries against the physics world with the nearest solid
 * collider hit. The public calls reduce to one ray test or to Sweep, and both take the world from
 * ReadyWorld, run Bullet's test with a QueryCallback and let Report fill the RaycastHit. Filtering
 * has two stages: whole objects are dropped before their shapes are tested, then single colliders
 * as their hits come in. A query that finds nothing returns false and leaves the caller's
 * RaycastHit untouched.
 */
#include <glm/gtx/quaternion.hpp>
#include "platform/graphics/Camera.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace dp {

using namespace physics;

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

namespace {

// Queries reach no further than this when asked for an unbounded distance.
constexpr float kFar = 10000.0f;

// Walks from the object up through its parents, so ignoring a root also ignores all that hangs
// below it, and an object counts as under itself.
bool Under(const GameObject* go, const GameObject* ignore) {
    for (const Transform* t = &go->transform; t; t = t->parent())
        if (t->gameObject() == ignore) return true;
    return false;
}

// Judges the single collider a hit resolved to. This is needed besides Ignored, since one body may
// own colliders on several objects with different layers, only some of them under the ignored one.
bool Accepts(const ColliderRec* rec, int layerMask, const GameObject* ignore) {
    if (!rec || rec->home == Home::Trigger) return false;
    const GameObject* go = rec->collider->gameObject();
    // The layer picks one bit of the mask: layer 3 tests bit 8. The & 31 keeps the shift within
    // the 32 bits of the mask.
    if (!((1u << (go->layer & 31)) & static_cast<unsigned>(layerMask))) return false;
    return !ignore || !Under(go, ignore);
}

// Whether every collider of `object` is under the ignored object: it need not be tested at all (a car's
// sweep from inside its own body would otherwise work out a penetration only to throw it away).
bool Ignored(const btCollisionObject* object, const GameObject* ignore) {
    if (!ignore || !object) return false;
    if (object->getUserIndex() == kColliderRec)
        return Under(static_cast<const ColliderRec*>(object->getUserPointer())->collider->gameObject(),
                     ignore);
    if (object->getUserIndex() != kBodyRec) return false;
    const auto* b = static_cast<const BodyRec*>(object->getUserPointer());
    // Without this the loop below would pass vacuously and report a body with no members as
    // ignored.
    if (b->members.empty()) return false;
    for (const ColliderRec* m : b->members)
        if (!Under(m->collider->gameObject(), ignore)) return false;
    return true;
}

// Gives null for a world without colliders, which the callers take as no hit.
WorldImpl* ReadyWorld() {
    WorldImpl& w = PhysicsWorld::Get().Impl();
    if (w.colliders.empty()) return nullptr;
    w.Sync(0); // objects made or moved this frame count
    return &w;
}

// Only infinity and NaN become kFar; a finite distance is kept even when it is longer. The end
// point of a query must be finite, as the hit distance is a fraction of its length.
float Reach(float maxDistance) {
    return std::isfinite(maxDistance) ? maxDistance : kFar;
}

// The two Bullet result types name their object field differently; these overloads let one
// template serve both.
const btCollisionObject* Touched(const btCollisionWorld::LocalRayResult& r) {
    return r.m_collisionObject;
}
const btCollisionObject* Touched(const btCollisionWorld::LocalConvexResult& r) {
    return r.m_hitCollisionObject;
}

// Bullet's closest-hit callback for a ray or a sweep, passing over triggers, other layers and the ignored
// object, and keeping the collider it stopped at.
template <class Closest, class Result>
struct QueryCallback : Closest {
    WorldImpl& w;
    int layerMask;
    const GameObject* ignore;
    // Collider of the closest hit accepted so far, null until there is one.
    ColliderRec* rec = nullptr;
    QueryCallback(WorldImpl& world, const btVector3& a, const btVector3& b, int mask, const GameObject* ig)
        : Closest(a, b), w(world), layerMask(mask), ignore(ig) {
        // The query poses as a dynamic object, so Bullet's group and mask check lets through only
        // solid groups that themselves collide with dynamic ones.
        this->m_collisionFilterGroup = kDynamicGroup;
        this->m_collisionFilterMask = kSolidGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Closest::needsCollision(proxy) &&
               !Ignored(static_cast<const btCollisionObject*>(proxy->m_clientObject), ignore);
    }
    btScalar addSingleResult(Result& r, bool normalInWorldSpace) override {
        // One Bullet object can stand for several colliders, so the triangle index goes along to
        // tell them apart; -1 stands for a hit without shape information.
        ColliderRec* c = w.Resolve(Touched(r), r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Returning the fraction unchanged leaves the search as long as it was, so a rejected
        // collider does not hide one behind it.
        if (!Accepts(c, layerMask, ignore)) return this->m_closestHitFraction;
        rec = c;
        return Closest::addSingleResult(r, normalInWorldSpace);
    }
    // The hit kept, `reach` metres being the whole query's length; false when nothing was hit.
    bool Report(RaycastHit& hit, float reach) const {
        if (!this->hasHit() || !rec) return false;
        const btVector3& normal = this->m_hitNormalWorld;
        hit.collider = rec->collider;
        hit.rigidbody = rec->body ? rec->body->rb : nullptr;
        hit.point = ToGlm(this->m_hitPointWorld);
        // A zero normal cannot be normalized without giving NaN, so straight up stands in for it.
        hit.normal = normal.length2() > 0 ? glm::normalize(ToGlm(normal)) : glm::vec3(0, 1, 0);
        // The fraction runs from 0 at the start to 1 at the end: 0.25 of a 40 m query is 10 m. For
        // a sweep this is how far the shape travelled, not the distance to the contact point.
        hit.distance = this->m_closestHitFraction * reach;
        return true;
    }
};
using RayCallback =
    QueryCallback<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepCallback =
    QueryCallback<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

bool Sweep(const btConvexShape& shape, const glm::vec3& from, const glm::quat& rot,
           const glm::vec3& direction, float maxDistance, RaycastHit& hit, const GameObject* ignore) {
    WorldImpl* w = ReadyWorld();
    // A direction this short has no usable heading, and normalizing zero would give NaN.
    if (!w || glm::length(direction) < 1e-6f) return false;
    const float reach = Reach(maxDistance);
    const glm::vec3 dir = glm::normalize(direction);
    // Both ends share one rotation, so the shape slides without turning.
    const btTransform a(ToBt(rot), ToBt(from)), b(ToBt(rot), ToBt(from + dir * reach));
    SweepCallback cb(*w, a.getOrigin(), b.getOrigin(), kAllLayers, ignore);
    w->World().convexSweepTest(&shape, a, b, cb);
    return cb.Report(hit, reach);
}

} // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, const GameObject* ignore) {
    WorldImpl* w = ReadyWorld();
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (!w || glm::length(direction) < 1e-6f || !(maxDistance > 0)) return false;
    const float reach = Reach(maxDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + glm::normalize(direction) * reach);
    RayCallback cb(*w, from, to, layerMask, ignore);
    w->World().rayTest(from, to, cb);
    return cb.Report(hit, reach);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Physics::RaycastFromCamera(const Camera& camera, const glm::vec2& screenPoint, RaycastHit& hit,
                                int layerMask) {
    return Raycast(camera.ScreenPointToRay(screenPoint), hit, kUnbounded, layerMask);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                         RaycastHit& hit, const GameObject* ignore) {
    btSphereShape shape(radius);
    return Sweep(shape, origin, glm::quat(1, 0, 0, 0), direction, maxDistance, hit, ignore);
}

bool Physics::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                          const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                          const GameObject* ignore) {
    const glm::vec3 axis = point2 - point1;
    const float length = glm::length(axis);
    // With the points together there is no axis to divide by, and the capsule is a sphere anyway.
    if (length < 1e-5f) return SphereCast(point1, radius, direction, maxDistance, hit, ignore);
    // Bullet's capsule runs along y: turn y onto the capsule's axis.
    const glm::quat rot = glm::rotation(glm::vec3(0, 1, 0), axis / length);
    // Bullet's height is the distance between the two end centres, without the caps. Points
    // (0,0,0) and (0,2,0) with radius 0.5 give length 2, a capsule 3 tall in all, centred at
    // (0,1,0).
    btCapsuleShape shape(radius, length);
    return Sweep(shape, (point1 + point2) * 0.5f, rot, direction, maxDistance, hit, ignore);
}

} // namespace dp
