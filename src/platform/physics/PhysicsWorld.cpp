/*
 * Keeps a Bullet world in step with the scene's colliders and rigidbodies and tells their
 * components about contacts and trigger overlaps. Adding a component only records it and marks the
 * structure dirty; Sync later turns the records into Bullet objects, standing alone for static
 * geometry and triggers, or joined into the body of a rigidbody at or above them. Step runs Sync,
 * the attachments, Bullet, WriteBack and CollectPairs, and calls game code last, because those
 * calls may add or remove the records the earlier stages walk. Wheel rays are answered from
 * broadphase leaves kept for the length of a step.
 */
#include "platform/physics/PhysicsWorld.h"
#include <algorithm>
#include <cmath>
#include "platform/engine/Log.h"
#include "platform/graphics/Mesh.h"
#include "platform/physics/PhysicsInternal.h"

namespace dp {

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: objects may still leave the world while the program's statics go away.
    static PhysicsWorld* world = [] {
        auto* w = new PhysicsWorld();
        // Runs inside the static's initializer, so the world joins the engine's systems once, on
        // the first call to Get.
        Engine::Get().AddSystem(w);
        return w;
    }();
    return *world;
}

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<physics::WorldImpl>()) {}

void PhysicsWorld::PhysicsStep(float dt) {
    impl->Step(dt);
}
// Counts records, not Bullet objects: a body counts from AddBody on, before Sync has built
// anything for it, and a collider counts even when its shape comes out null.
size_t PhysicsWorld::BodyCount() const {
    return impl->bodies.size();
}
size_t PhysicsWorld::ColliderCount() const {
    return impl->colliders.size();
}

namespace physics {

namespace {

// Points closer than this count as touching; triggers need a true overlap.
constexpr float kContactSlop = 0.005f;

btTransform Frame(const glm::vec3& pos, const glm::quat& rot) {
    return btTransform(ToBt(rot), ToBt(pos));
}

// Where a collider's shape sits in the world: its object's placement with the scaled centre offset.
btTransform ColliderFrame(const Collider& c, const ColliderShape& s) {
    const Transform& t = c.transform();
    const glm::quat rot = t.rotation();
    // The scale acts along the object's own axes, so it is applied before the rotation: a centre
    // of (0, 1, 0) under a scale of 2 sits two units along the object's turned y axis.
    return Frame(t.position() + rot * (t.lossyScale() * s.center), rot);
}

// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between them, so the limit of 1 - 1e-6 lets turns of up to about
// 0.0028 radians (0.16 degrees) pass as standing still.
bool Moved(const glm::vec3& a, const glm::vec3& b, const glm::quat& qa, const glm::quat& qb) {
    return glm::length(a - b) > 1e-4f || std::abs(glm::dot(qa, qb)) < 1.0f - 1e-6f;
}

// The local values serve the cheap comparison made for static geometry; the world values serve
// triggers, which must also notice a move of something above them in the hierarchy.
void Remember(ColliderRec& rec) {
    const Transform& t = rec.collider->transform();
    rec.lastLocalPos = t.localPosition;
    rec.lastLocalRot = t.localRotation;
    rec.lastLocalScale = t.localScale;
    rec.lastParent = t.parent();
    rec.lastWorldPos = t.position();
    rec.lastWorldRot = t.rotation();
}

enum class Phase { Enter, Stay, Exit };

const char* CallName(Phase phase, bool trigger) {
    static const char* names[2][3] = {{"OnContactEnter", "OnContactStay", "OnContactExit"},
                                      {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    // The bool picks the row and the phase the column, so the names must stay in the order of
    // Phase's enumerators.
    return names[trigger][static_cast<int>(phase)];
}

void CallTrigger(Component& c, Phase phase, Collider& other) {
    switch (phase) {
    case Phase::Enter:
        return c.OnTriggerEnter(other);
    case Phase::Stay:
        return c.OnTriggerStay(other);
    case Phase::Exit:
        return c.OnTriggerExit(other);
    }
}

void CallContact(Component& c, Phase phase, Collision& col) {
    switch (phase) {
    case Phase::Enter:
        return c.OnContactEnter(col);
    case Phase::Stay:
        return c.OnContactStay(col);
    case Phase::Exit:
        return c.OnContactExit(col);
    }
}

// The contact as `self` sees it, touching `other`.
Collision CollisionFor(Collider& other, Rigidbody* otherBody, const PairState& p, bool selfIsA) {
    Collision col;
    col.collider = &other;
    col.rigidbody = otherBody;
    col.gameObject = other.gameObject();
    col.point = p.point;
    // The pair is stored as side a sees it, so b gets both vectors reversed. For a box a resting
    // on a floor b the box is given the normal (0, 1, 0) and the floor (0, -1, 0).
    col.normal = selfIsA ? p.normal : -p.normal;
    col.relativeVelocity = selfIsA ? p.relativeVelocity : -p.relativeVelocity;
    col.contactCount = p.contacts;
    return col;
}

// Sends the pair's trigger or contact call for `phase` to the components of `self`'s object (and of its
// body's object). `selfBody` and `otherBody` are the two colliders' bodies, or null.
void Notify(Collider& self, Rigidbody* selfBody, Collider& other, Rigidbody* otherBody, Phase phase,
            const PairState& p, bool selfIsA) {
    // Read the pair now: a call may end it and free it.
    const bool trigger = p.trigger;
    // Also filled before the first call, as it copies what it needs out of the pair. Trigger calls
    // carry just the other collider, so for them it stays empty and unused.
    Collision col = trigger ? Collision{} : CollisionFor(other, otherBody, p, selfIsA);
    GameObject* receivers[2] = {self.gameObject(), nullptr};
    // A collider on a child of the body's object tells the child first and then the body's object.
    // When both are the same object it is told once.
    if (selfBody && selfBody->gameObject() != receivers[0]) receivers[1] = selfBody->gameObject();
    for (GameObject* target : receivers) {
        if (!target || !target->activeInHierarchy()) continue;
        // Calls may add or destroy components, or the object itself: walk by index and stop once it is gone.
        const Ref<GameObject> alive(target);
        for (size_t i = 0; alive && i < target->Components().size(); ++i) {
            Component* c = target->Components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            // A std::exception thrown by one component is logged, and the components after it
            // still get their call.
            try {
                if (trigger)
                    CallTrigger(*c, phase, other);
                else
                    CallContact(*c, phase, col);
            } catch (const std::exception& e) {
                Log::Error(std::string(CallName(phase, trigger)) + " of " + target->Path() + " " +
                           c->TypeName() + " failed: " + e.what());
            }
        }
    }
}

// Gives the body the collider is built into, not whatever rigidbody is near it in the hierarchy.
// It is null for triggers, for static geometry and for a collider that has left the world.
Rigidbody* BodyOfRec(const Ref<Collider>& c) {
    ColliderRec* rec = c ? Access::Rec(*c) : nullptr;
    return rec && rec->body ? rec->body->rb : nullptr;
}

// A collider can be alive and yet out of the world, as when it was switched off; RemoveCollider
// then has cleared its record pointer.
bool Registered(const Ref<Collider>& c) {
    return c && Access::Rec(*c) != nullptr;
}

// An ended pair: both sides hear of it, whatever the first call does.
void SendExit(const PairState& p) {
    // An earlier call in the same step may have destroyed one side, and then neither is told. The
    // pair is the caller's own copy, already out of the map, so nothing the calls do to the map
    // can touch it.
    if (!p.a || !p.b) return;
    Rigidbody* ra = BodyOfRec(p.a);
    Rigidbody* rb = BodyOfRec(p.b);
    Notify(*p.a, ra, *p.b, rb, Phase::Exit, p, true);
    if (p.a && p.b) Notify(*p.b, rb, *p.a, ra, Phase::Exit, p, false);
}

// A pair that goes on. The first call may end it (a collider switched off) or others: look it up again.
void SendOngoing(std::map<uint64_t, PairState>& pairs, uint64_t key, Phase phase) {
    auto it = pairs.find(key);
    if (it == pairs.end() || !Registered(it->second.a) || !Registered(it->second.b)) return;
    const PairState& p = it->second;
    Rigidbody* ra = BodyOfRec(p.a);
    Rigidbody* rb = BodyOfRec(p.b);
    Notify(*p.a, ra, *p.b, rb, phase, p, true);
    // Erasing other entries leaves a reference into a std::map valid, but this very pair may be
    // gone. So p, ra and rb are not used past this point and the bodies are looked up afresh.
    it = pairs.find(key);
    if (it == pairs.end() || !Registered(it->second.a) || !Registered(it->second.b)) return;
    Notify(*it->second.b, BodyOfRec(it->second.b), *it->second.a, BodyOfRec(it->second.a), phase, it->second,
           false);
}

// The smaller id goes in the high half, so both orders give one key: 7 and 3, or 3 and 7, become
// (3 << 32) | 7. The map therefore walks pairs by id, which makes the order of the calls
// repeatable. CollectPairs keeps to the same rule by making the smaller id side a.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

} // namespace

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, const glm::vec3& scale,
                                            std::unique_ptr<btTriangleMesh>& triangles) {
    // Boxes, spheres and capsules take the size of the scale without its sign. Meshes below use
    // the signed scale, so a negative one mirrors their vertices. The floor of 0.005 keeps a flat
    // or zero-sized shape from having no thickness.
    const glm::vec3 k = glm::abs(scale);
    switch (s.kind) {
    case ColliderShape::Kind::None:
        return nullptr;
    case ColliderShape::Kind::Box:
        // Bullet wants half extents: a size of 2 under a scale of 3 gives 3.
        return std::make_unique<btBoxShape>(ToBt(glm::max(glm::abs(s.size) * k * 0.5f, 0.005f)));
    case ColliderShape::Kind::Sphere:
        // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under a scale of
        // (1, 2, 3) gives 1.5.
        return std::make_unique<btSphereShape>(std::max(s.radius * std::max({k.x, k.y, k.z}), 0.005f));
    case ColliderShape::Kind::Capsule: {
        const int a = std::clamp(s.axis, 0, 2);
        // The two axes other than the capsule's own: for the y axis (1) these are z (2) and x (0).
        const float across = std::max(k[(a + 1) % 3], k[(a + 2) % 3]);
        const float r = std::max(s.radius * across, 0.005f);
        // The collider's height runs from tip to tip, while Bullet's runs between the centres of
        // the caps. Height 2 with radius 0.5 leaves 1. A height below the diameter leaves 0, which
        // is a sphere.
        const float cylinder = std::max(0.0f, s.height * k[a] - 2 * r);
        if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShape::Kind::Mesh: {
        if (!s.mesh || s.mesh->indices.empty()) return nullptr;
        triangles = std::make_unique<btTriangleMesh>();
        const auto& p = s.mesh->positions;
        // Stops before an incomplete last triangle: seven indices give two triangles and the
        // seventh is ignored.
        for (size_t i = 0; i + 2 < s.mesh->indices.size(); i += 3)
            triangles->addTriangle(ToBt(p[s.mesh->indices[i]] * scale),
                                   ToBt(p[s.mesh->indices[i + 1]] * scale),
                                   ToBt(p[s.mesh->indices[i + 2]] * scale));
        // The shape reads the triangle mesh through this pointer and does not copy it, so the
        // caller must keep `triangles` for as long as the shape. That is why Detach frees the
        // shape first.
        return std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    }
    }
    return nullptr;
}

namespace {
// A bouncy body bounces off a dead one (a car off a wall): the livelier of the two sides counts.
btScalar LivelierRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet by default multiplies the two, so 0.5 against 0 would give no bounce at all; here it
    // gives 0.5.
    return std::max(a->getRestitution(), b->getRestitution());
}
} // namespace

// Builds the world on first use, and again after Teardown has emptied it. The world keeps plain
// pointers to the four parts made before it, so they must outlive it.
btDiscreteDynamicsWorld& WorldImpl::World() {
    if (!world) {
        // This is a global of Bullet's, so it applies to every Bullet world in the program.
        gCalculateCombinedRestitutionCallback = &LivelierRestitution;
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          config.get());
        // Static geometry gets its bounds refreshed when it moves, not every step.
        world->setForceUpdateAllAabbs(false);
        appliedGravity = Physics::gravity;
        world->setGravity(ToBt(appliedGravity));
    }
    return *world;
}

// An empty world starts from scratch, so that every scene (and every test) steps the same way.
void WorldImpl::Teardown() {
    if (!colliders.empty() || !bodies.empty()) return;
    pairs.clear();
    watches.clear();
    // The world goes first, since it still points to the parts below.
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
    // Ids start over with the world, so pairs are walked in the same order each time a scene is
    // built up the same way.
    nextId = 1;
    stamp = 0;
}

void WorldImpl::AddCollider(Collider& c) {
    // The shape is read when the world next steps, so code may set a collider up right after adding it.
    if (Access::Rec(c)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    // Pairs copy this reference, which lets them notice that a collider has been destroyed; the
    // plain pointer beside it is for use while the record exists.
    rec->ref = Ref<Collider>(&c);
    // A collider switched off and on again gets a new id, so its contacts begin anew with an
    // enter.
    rec->id = nextId++;
    Access::Rec(c) = rec.get();
    colliders.push_back(std::move(rec));
    structureDirty = true;
}

void WorldImpl::RemoveCollider(Collider& c) {
    ColliderRec* rec = Access::Rec(c);
    if (!rec) return;
    // Copies of the ended pairs. The calls are made at the very end, when the record, and perhaps
    // the whole world, is gone, because they may come back into this class and change its lists.
    std::vector<PairState> ended;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.a.get() == &c || it->second.b.get() == &c) {
            // A body resting on what goes away must not stay asleep in the air.
            Collider* other = it->second.a.get() == &c ? it->second.b.get() : it->second.a.get();
            if (ColliderRec* o = other ? Access::Rec(*other) : nullptr; o && o->body && o->body->body)
                o->body->body->activate(true);
            ended.push_back(it->second);
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    Detach(*rec);
    Access::Rec(c) = nullptr;
    // Frees the record, so `rec` must not be used below.
    std::erase_if(colliders, [&](auto& r) { return r.get() == rec; });
    // The watches still hold a pointer to the freed record. The flag makes Sync rebuild them
    // before it reads them.
    structureDirty = true;
    Teardown();
    // The collider is still alive here (it is being disabled or destroyed), so both sides can be told.
    for (auto& p : ended) {
        Collider* other = p.a.get() == &c ? p.b.get() : p.a.get();
        if (!other) continue;
        const bool otherIsA = p.a.get() == other;
        Rigidbody* otherBody = other->attachedRigidbody();
        // The record that named the body is already gone, so the collider's object is asked for it
        // instead.
        Rigidbody* ownBody = c.isTrigger ? nullptr : c.GetComponent<Rigidbody>();
        Notify(*other, otherBody, c, ownBody, Phase::Exit, p, otherIsA);
        if (p.a && p.b) Notify(c, ownBody, *other, otherBody, Phase::Exit, p, !otherIsA);
    }
}

void WorldImpl::AddBody(Rigidbody& rb) {
    if (Access::Rec(rb)) return;
    auto b = std::make_unique<BodyRec>();
    b->rb = &rb;
    b->lastVelocity = rb.velocity;
    b->lastAngular = rb.angularVelocity;
    Access::Rec(rb) = b.get();
    bodies.push_back(std::move(b));
    // Colliders on this object or below it may so far stand alone as static geometry; the next
    // Sync moves them into the new body.
    structureDirty = true;
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    BodyRec* b = Access::Rec(rb);
    if (!b) return;
    DropBody(*b);
    // Done after DropBody, as the Bullet body was still using these shapes. With no home the
    // colliders are placed again by the next Sync: in a body further up if there is one, otherwise
    // as static geometry.
    for (ColliderRec* m : b->members) {
        m->home = Home::None;
        m->body = nullptr;
        m->shape.reset();
        m->triangles.reset();
    }
    Access::Rec(rb) = nullptr;
    std::erase_if(bodies, [&](auto& r) { return r.get() == b; });
    structureDirty = true;
    Teardown();
}

void WorldImpl::Detach(ColliderRec& rec) {
    if ((rec.home == Home::Static || rec.home == Home::Trigger) && rec.object)
        World().removeCollisionObject(rec.object.get());
    if (rec.home == Home::Member && rec.body) {
        // The body's shape is this member's own shape or a compound that refers to it, so the body
        // has to go before the shape is freed below.
        DropBody(*rec.body);
        std::erase(rec.body->members, &rec);
        // DropBody returns early when there is no Bullet body and then leaves the flag alone, so
        // it is set here as well.
        rec.body->dirty = true;
    }
    rec.object.reset();
    rec.shape.reset();
    rec.triangles.reset();
    rec.body = nullptr;
    rec.home = Home::None;
}

// The caller sets the record's home first, as it decides between a trigger's ghost and static
// geometry. Without a shape no object is made, and Sync passes over the record until the structure
// next changes.
void WorldImpl::BuildStandalone(ColliderRec& rec) {
    const ColliderShape s = rec.collider->Shape();
    rec.shape = MakeShape(s, rec.collider->transform().lossyScale(), rec.triangles);
    if (!rec.shape) return;
    const bool trigger = rec.home == Home::Trigger;
    if (trigger)
        rec.object = std::make_unique<btGhostObject>();
    else
        rec.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *rec.object;
    o.setCollisionShape(rec.shape.get());
    o.setWorldTransform(ColliderFrame(*rec.collider, s));
    o.setFriction(rec.collider->friction);
    o.setRestitution(rec.collider->bounciness);
    // The index says which type the user pointer has. Resolve relies on the two being set
    // together.
    o.setUserIndex(kColliderRec);
    o.setUserPointer(&rec);
    if (trigger) {
        // Overlaps are still reported as manifolds, but they push nothing.
        o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Bullet skips a pair when both sides are asleep. A trigger that stays awake is still
        // tested against a body sleeping inside it.
        o.setActivationState(DISABLE_DEACTIVATION);
        World().addCollisionObject(&o, kTriggerGroup, kDynamicGroup | kKinematicGroup);
    } else {
        o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        // Asleep, as Bullet keeps static bodies, so resting bodies are not tested against it every step.
        o.setActivationState(ISLAND_SLEEPING);
        World().addCollisionObject(&o, kStaticGroup, kDynamicGroup | kKinematicGroup);
    }
    Remember(rec);
}

// Builds the Bullet body from the component and its members as they stand now, replacing any
// earlier one. Each member must already have a shape; Sync sees to that by leaving shapeless
// colliders out.
void WorldImpl::BuildBody(BodyRec& b) {
    DropBody(b);
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    const Transform& t = rb.transform();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    const btTransform frame = Frame(pos, rot);
    btCollisionShape* shape = nullptr;
    float friction = 0.6f, restitution = 0;
    for (ColliderRec* m : b.members) {
        const ColliderShape s = m->collider->Shape();
        // The shape's place as seen from the body: with the body at (5, 0, 0) and a collider at
        // (5, 1, 0), both unturned, it is (0, 1, 0).
        m->local = frame.inverse() * ColliderFrame(*m->collider, s);
    }
    if (!b.members.empty()) {
        // A Bullet body has a single friction and bounciness, so the first member's values stand
        // for all of them.
        friction = b.members[0]->collider->friction;
        restitution = b.members[0]->collider->bounciness;
    }
    // A lone shape lying within 1e-5 of the body's origin and practically unturned is used
    // directly, without a compound. An offset or turned shape needs the compound to hold its
    // placement.
    const bool single = b.members.size() == 1 && b.members[0]->local.getOrigin().length2() < 1e-10f &&
                        std::abs(b.members[0]->local.getRotation().getW()) > 1.0f - 1e-6f;
    if (single) {
        shape = b.members[0]->shape.get();
    } else if (!b.members.empty()) {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.members.size()));
        // Children go in the order of `members`, because Resolve uses a contact's child index to
        // find the member.
        for (ColliderRec* m : b.members)
            b.compound->addChildShape(m->local, m->shape.get());
        shape = b.compound.get();
    } else {
        b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    }
    const bool kinematic = rb.isKinematic;
    // Bullet takes zero mass to mean immovable, so a dynamic body set to 0 gets 0.001 instead.
    const float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-3f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && !b.members.empty()) shape->calculateLocalInertia(mass, inertia);
    // An empty shape has no inertia of its own, and with zero inertia Bullet would never turn the
    // body. The mass is used on each axis instead.
    if (mass > 0 && b.members.empty()) inertia = btVector3(mass, mass, mass);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = frame;
    info.m_friction = friction;
    info.m_restitution = restitution;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    body.setUserIndex(kBodyRec);
    body.setUserPointer(&b);
    if (kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    if (rb.freezeRotation) body.setAngularFactor(0);
    // Set before the body is added, since adding a body gives it the world's gravity unless this
    // flag is there.
    if (!rb.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet pairs two objects only if each one's mask includes the other's group. This mask
    // leaves out static and kinematic objects, so a kinematic body meets dynamic bodies and
    // triggers alone.
    if (kinematic)
        World().addRigidBody(&body, kKinematicGroup, kDynamicGroup | kTriggerGroup);
    else
        World().addRigidBody(&body, kDynamicGroup, btBroadphaseProxy::AllFilter);
    if (!rb.useGravity) body.setGravity(btVector3(0, 0, 0));
    // The component carries the velocity across a rebuild, so changing the mass of a moving body
    // does not stop it.
    if (!kinematic) {
        body.setLinearVelocity(ToBt(rb.velocity));
        body.setAngularVelocity(ToBt(rb.angularVelocity));
    }
    // Keeps the mass as given, not as clamped. Otherwise a mass of 0 would differ from the 0.001
    // in use and the body would be rebuilt on each Sync.
    b.builtMass = rb.mass;
    b.builtKinematic = kinematic;
    b.builtGravity = rb.useGravity;
    b.builtFreeze = rb.freezeRotation;
    b.lastPos = b.stepStartPos = pos;
    b.lastRot = rot;
    b.lastVelocity = rb.velocity;
    b.lastAngular = rb.angularVelocity;
    for (Attachment* a : Access::Attachments(rb))
        a->Attach(World(), body);
}

// Undoes BuildBody in reverse: attachments let go while the body is still in the world, then the
// body leaves it, and its shapes go last. Pairs are not touched, as they are keyed by collider: a
// body rebuilt by the next step and still touching goes on with stay calls.
void WorldImpl::DropBody(BodyRec& b) {
    if (!b.body) return;
    for (Attachment* a : Access::Attachments(*b.rb))
        a->Detach(World());
    World().removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    b.empty.reset();
    b.dirty = true;
}

// With a dt of 0, as from BodyOf, it only brings the world up to date; damping and kinematic
// speeds are left to a real step. The structure comes before the bodies because it drops and marks
// the ones that the second loop then builds.
void WorldImpl::Sync(float dt) {
    btDiscreteDynamicsWorld& w = World();
    if (appliedGravity != Physics::gravity) {
        appliedGravity = Physics::gravity;
        w.setGravity(ToBt(appliedGravity));
        // Bullet's own setGravity passes over sleeping bodies, so each body that uses gravity is
        // set here too.
        for (auto& b : bodies)
            if (b->body && b->rb->useGravity && !b->rb->isKinematic)
                b->body->setGravity(ToBt(appliedGravity));
    }
    if (structureDirty) {
        structureDirty = false;
        for (auto& rec : colliders) {
            Collider& c = *rec->collider;
            Home want = c.isTrigger ? Home::Trigger : Home::Static;
            // The nearest rigidbody at or above the collider that has a record. One without a
            // record is passed by and the search goes on upwards. Triggers never join a body.
            BodyRec* owner = nullptr;
            if (!c.isTrigger)
                for (const Transform* t = &c.transform(); t && !owner; t = t->parent())
                    if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) owner = Access::Rec(*rb);
            if (owner) want = Home::Member;
            // Nothing to do when the home, the owner and the shape are all in place. A collider
            // without a shape does not pass, so it is tried again whenever the structure changes,
            // for instance once its mesh is there.
            if (rec->home == want && rec->body == owner && (rec->shape || want == Home::None)) continue;
            Detach(*rec);
            rec->home = want;
            if (want == Home::Member) {
                rec->shape = MakeShape(c.Shape(), c.transform().lossyScale(), rec->triangles);
                if (!rec->shape) {
                    rec->home = Home::None;
                    continue;
                }
                rec->body = owner;
                owner->members.push_back(rec.get());
                owner->dirty = true;
                // The body is dropped now and built in the loop further down, once all its members
                // have been gathered.
                DropBody(*owner);
            } else {
                BuildStandalone(*rec);
            }
        }
        // Built afresh, as records may have come, gone or changed home. Members of a body have no
        // object of their own and are not watched.
        watches.clear();
        for (auto& rec : colliders)
            if (rec->object) {
                Watch& watch = watches.emplace_back();
                watch.rec = rec.get();
                watch.t = &rec->collider->transform();
                Watched(watch);
            }
    }
    for (auto& b : bodies) {
        const Rigidbody& rb = *b->rb;
        // These settings are fixed when a body is built, so a change to one of them means building
        // it again.
        if (b->body && (rb.mass != b->builtMass || rb.isKinematic != b->builtKinematic ||
                        rb.useGravity != b->builtGravity || rb.freezeRotation != b->builtFreeze))
            b->dirty = true;
        if (b->dirty) BuildBody(*b);
        SyncBody(*b, dt);
    }
    for (Watch& watch : watches) {
        const Transform& t = *watch.t;
        // Triggers may ride on moving objects: they follow the whole chain below.
        if (!watch.trigger && t.localPosition == watch.localPos && t.localRotation == watch.localRot &&
            t.localScale == watch.localScale && t.parent() == watch.parent)
            continue;
        ColliderRec* rec = watch.rec;
        if (!rec->object) continue;
        const bool moved = rec->home == Home::Trigger
                               ? Moved(t.position(), rec->lastWorldPos, t.rotation(), rec->lastWorldRot)
                               : true;
        if (!moved) continue;
        if (t.localScale != rec->lastLocalScale) {
            // A new scale needs a new shape.
            const Home home = rec->home;
            // Detach clears the home, yet BuildStandalone needs it, hence the copy.
            Detach(*rec);
            rec->home = home;
            BuildStandalone(*rec);
        } else {
            rec->object->setWorldTransform(ColliderFrame(*rec->collider, rec->collider->Shape()));
            // The world does not refresh the bounds of sleeping objects, static geometry among
            // them, so a ray would otherwise look for this one in its old place.
            w.updateSingleAabb(rec->object.get());
            Remember(*rec);
        }
        Watched(watch);
    }
}

void WorldImpl::Watched(Watch& watch) {
    const ColliderRec& rec = *watch.rec;
    watch.localPos = rec.lastLocalPos;
    watch.localRot = rec.lastLocalRot;
    watch.localScale = rec.lastLocalScale;
    watch.parent = rec.lastParent;
    watch.trigger = rec.home == Home::Trigger;
}

void WorldImpl::SyncBody(BodyRec& b, float dt) {
    if (!b.body) return;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const Transform& t = rb.transform();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    if (rb.isKinematic) {
        if (dt > 0) {
            // The speed is the way gone since the last placement over the step: 0.1 units in 0.02
            // seconds give 5 units a second. The old place is kept in stepStartPos so that
            // WriteBack can report the same speed on the component.
            body.setLinearVelocity(ToBt((pos - b.lastPos) / dt));
            b.stepStartPos = b.lastPos;
        }
        // During a step even a move too small for Moved is taken over, so a very slow platform
        // does not lag behind its transform.
        if (Moved(pos, b.lastPos, rot, b.lastRot) || dt > 0) {
            body.setWorldTransform(Frame(pos, rot));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            b.lastPos = pos;
            b.lastRot = rot;
        }
        return;
    }
    if (Moved(pos, b.lastPos, rot, b.lastRot)) {
        // Moved from outside: the body goes where the transform now is.
        body.setWorldTransform(Frame(pos, rot));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.activate(true);
        World().updateSingleAabb(&body);
        // Taken over at once, so that WriteBack measures from the new place and does not report
        // the jump as a huge velocity.
        b.lastPos = pos;
        b.lastRot = rot;
    }
    // WriteBack sets both values alike, so a difference here means that other code has written the
    // component's velocity since. The angular velocity below works the same way.
    if (rb.velocity != b.lastVelocity) {
        body.setLinearVelocity(ToBt(rb.velocity));
        body.activate(true);
        b.lastVelocity = rb.velocity;
    }
    if (rb.angularVelocity != b.lastAngular) {
        body.setAngularVelocity(ToBt(rb.angularVelocity));
        body.activate(true);
        b.lastAngular = rb.angularVelocity;
    }
    glm::vec3& force = Access::PendingForce(rb);
    glm::vec3& torque = Access::PendingTorque(rb);
    if (force != glm::vec3(0.0f) || torque != glm::vec3(0.0f)) {
        body.applyCentralForce(ToBt(force));
        body.applyTorque(ToBt(torque));
        body.activate(true);
        // Handed over once and then cleared. Bullet keeps the sum until its next step, so passing
        // it on in a Sync between steps loses nothing.
        force = torque = glm::vec3(0.0f);
    }
    if (dt > 0 && body.isActive()) {
        // Dividing by 1 + damping * dt slows the body but never turns it round, however large the
        // damping: 0.5 over a step of 0.02 scales the velocity by 1 / 1.01, about 0.99. Negative
        // damping counts as none.
        body.setLinearVelocity(body.getLinearVelocity() *
                               (1.0f / (1.0f + std::max(0.0f, rb.linearDamping) * dt)));
        body.setAngularVelocity(body.getAngularVelocity() *
                                (1.0f / (1.0f + std::max(0.0f, rb.angularDamping) * dt)));
    }
}

void WorldImpl::WriteBack(float dt) {
    for (auto& b : bodies) {
        if (!b->body) continue;
        Rigidbody& rb = *b->rb;
        if (rb.isKinematic) {
            rb.velocity = dt > 0 ? (b->lastPos - b->stepStartPos) / dt : glm::vec3(0.0f);
            b->lastVelocity = rb.velocity;
            continue;
        }
        btRigidBody& body = *b->body;
        // A sleeping body has not moved, so its transform is left alone and just the velocities
        // are zeroed.
        if (!body.isActive()) {
            rb.velocity = b->lastVelocity = rb.angularVelocity = b->lastAngular = glm::vec3(0.0f);
            continue;
        }
        const glm::vec3 before = b->lastPos;
        const glm::quat beforeRot = b->lastRot;
        {
            const btTransform& tr = body.getWorldTransform();
            Transform& t = rb.transform();
            t.SetPosition(ToGlm(tr.getOrigin()));
            t.SetRotation(glm::normalize(ToGlm(tr.getRotation())));
            // Read back from the transform, not taken from Bullet: going through a parent's local
            // space rounds a little, and the next Sync compares against what the transform really
            // returns.
            b->lastPos = t.position();
            b->lastRot = t.rotation();
        }
        // Velocities as the step moved the body. Bullet's own can differ: actions such as the car's springs
        // push after the move, for the next step.
        glm::vec3 linear(0.0f), angular(0.0f);
        if (dt > 0) {
            linear = (b->lastPos - before) / dt;
            // The world-space rotation that leads from the old orientation to the new one.
            // Negating it when w is below zero picks the shorter way round.
            glm::quat turn = b->lastRot * glm::inverse(beforeRot);
            if (turn.w < 0) turn = -turn;
            const float half = std::acos(std::clamp(turn.w, -1.0f, 1.0f));
            // The vector part is the axis times sin(half), so dividing leaves the axis, which is
            // then scaled by angle over time. A turn of 0.02 radians in 0.02 seconds has a half of
            // 0.01 and gives 1 radian a second. The limit avoids dividing by zero when there was
            // no turn.
            if (half > 1e-7f) angular = glm::vec3(turn.x, turn.y, turn.z) / std::sin(half) * (2 * half / dt);
        }
        // Setting both copies keeps SyncBody from taking this for an outside change and writing it
        // over the velocity Bullet holds.
        rb.velocity = b->lastVelocity = linear;
        rb.angularVelocity = b->lastAngular = angular;
    }
}

ColliderRec* WorldImpl::Resolve(const btCollisionObject* object, int index) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderRec) return static_cast<ColliderRec*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyRec) return nullptr;
    auto* b = static_cast<BodyRec*>(object->getUserPointer());
    if (b->members.empty()) return nullptr;
    // The index counts children only when there is a compound; for a single shape it may be a
    // triangle number, so it is ignored and the one member answers.
    if (b->compound && index >= 0 && index < static_cast<int>(b->members.size())) return b->members[index];
    return b->members[0];
}

// Marks each pair touching in this step with the new stamp and refreshes its contact. Step then
// tells new, lasting and ended pairs apart by that stamp, so this has to run after Bullet and
// before the sorting.
void WorldImpl::CollectPairs() {
    ++stamp;
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (m->getNumContacts() == 0) continue;
        // Only a compound body's points can belong to different colliders; the rest resolve once.
        auto compound = [](const btCollisionObject* o) {
            return o->getUserIndex() == kBodyRec &&
                   static_cast<const BodyRec*>(o->getUserPointer())->compound;
        };
        const bool perPoint0 = compound(o0), perPoint1 = compound(o1);
        ColliderRec* fixed0 = perPoint0 ? nullptr : Resolve(o0, 0);
        ColliderRec* fixed1 = perPoint1 ? nullptr : Resolve(o1, 0);
        // Neighbouring points mostly fall on the same two colliders, so the pair is looked up in
        // the map only when they change.
        ColliderRec *last0 = nullptr, *last1 = nullptr;
        PairState* p = nullptr;
        bool aIsC0 = true;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderRec* c0 = perPoint0 ? Resolve(o0, pt.m_index0) : fixed0;
            ColliderRec* c1 = perPoint1 ? Resolve(o1, pt.m_index1) : fixed1;
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->home == Home::Trigger || c1->home == Home::Trigger;
            // A positive distance is a gap. At 0.003 two solid colliders count as touching, while
            // a trigger counts only from 0 down.
            if (pt.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
            if (c0 != last0 || c1 != last1) {
                last0 = c0;
                last1 = c1;
                auto [it, inserted] = pairs.try_emplace(PairKey(c0->id, c1->id));
                p = &it->second;
                aIsC0 = c0->id < c1->id;
                if (inserted) {
                    p->a = aIsC0 ? c0->ref : c1->ref;
                    p->b = aIsC0 ? c1->ref : c0->ref;
                    p->trigger = trigger;
                    p->fresh = true;
                }
            }
            // The first counted point of the step supplies the point, normal and velocity. Later
            // ones, even from another manifold of the same two colliders, only raise the count.
            if (p->seen != stamp) {
                p->seen = stamp;
                p->contacts = 0;
                p->point = ToGlm(pt.getPositionWorldOnB());
                // Bullet's normal points from the second object towards the first.
                p->normal = ToGlm(pt.m_normalWorldOnB) * (aIsC0 ? 1.0f : -1.0f);
                const btRigidBody* r0 = btRigidBody::upcast(o0);
                const btRigidBody* r1 = btRigidBody::upcast(o1);
                const btVector3 at = pt.getPositionWorldOnB();
                // The speed at the contact point, spin included, which is why the offset from the
                // centre of mass is passed. Objects that are not rigid bodies count as standing
                // still.
                const btVector3 v0 =
                    r0 ? r0->getVelocityInLocalPoint(at - r0->getCenterOfMassPosition()) : btVector3(0, 0, 0);
                const btVector3 v1 =
                    r1 ? r1->getVelocityInLocalPoint(at - r1->getCenterOfMassPosition()) : btVector3(0, 0, 0);
                // Velocity of b minus that of a: with a at rest and b falling at 3 units a second
                // it is (0, -3, 0).
                p->relativeVelocity = ToGlm(aIsC0 ? v1 - v0 : v0 - v1);
            }
            p->contacts++;
        }
    }
}

void WorldImpl::Step(float dt) {
    // Leaves before Sync, which would otherwise build a world for nothing.
    if (colliders.empty() && bodies.empty()) return;
    Sync(dt);
    for (auto& b : bodies)
        if (b->body)
            for (Attachment* a : Access::Attachments(*b->rb))
                a->PreStep(dt);
    // Raised before Bullet runs, so that the first wheel ray cast within this step finds its
    // leaves out of date and gathers new ones.
    ++steps;
    // With zero substeps Bullet makes one step of exactly dt, without saving up time or
    // interpolating.
    world->stepSimulation(dt, 0);
    WriteBack(dt);
    for (auto& b : bodies)
        if (b->body)
            for (Attachment* a : Access::Attachments(*b->rb))
                a->PostStep();
    CollectPairs();
    // Pairs that go on are named by key, as calls may end other pairs meanwhile; ended pairs are kept whole.
    std::vector<uint64_t> enters, stays;
    std::vector<PairState> exits;
    // A pair touching for one step, lasting a second and gone in the third gets enter, stay and
    // exit. Clearing `fresh` here is what turns the next step's call into a stay.
    for (auto it = pairs.begin(); it != pairs.end();) {
        PairState& p = it->second;
        if (p.seen == stamp && p.fresh) {
            p.fresh = false;
            enters.push_back(it->first);
        } else if (p.seen == stamp) {
            stays.push_back(it->first);
        } else {
            exits.push_back(std::move(p));
            it = pairs.erase(it);
            continue;
        }
        ++it;
    }
    // Exits go first, so an object passing from one trigger straight into another hears that it
    // left before it hears that it entered.
    for (auto& p : exits)
        SendExit(p);
    for (uint64_t key : enters)
        SendOngoing(pairs, key, Phase::Enter);
    for (uint64_t key : stays)
        SendOngoing(pairs, key, Phase::Stay);
}

btRigidBody* BodyOf(Rigidbody& rb) {
    WorldImpl& w = PhysicsWorld::Get().Impl();
    if (!Access::Rec(rb)) return nullptr;
    // May build or replace the body. Callers should ask again instead of keeping the result, since
    // a later change of mass or colliders frees it.
    w.Sync(0);
    BodyRec* b = Access::Rec(rb);
    return b ? b->body.get() : nullptr;
}

void AddAttachment(Rigidbody& rb, Attachment* a) {
    auto& list = Access::Attachments(rb);
    if (std::find(list.begin(), list.end(), a) != list.end()) return;
    // Only the pointer is kept, so the attachment must be removed before it is destroyed. Without
    // a body yet, BuildBody attaches it later.
    list.push_back(a);
    if (BodyRec* b = Access::Rec(rb); b && b->body) a->Attach(PhysicsWorld::Get().Impl().World(), *b->body);
}

void RemoveAttachment(Rigidbody& rb, Attachment* a) {
    auto& list = Access::Attachments(rb);
    if (std::find(list.begin(), list.end(), a) == list.end()) return;
    // With no body at this point there is nothing to undo, as DropBody has already detached it.
    if (BodyRec* b = Access::Rec(rb); b && b->body) a->Detach(PhysicsWorld::Get().Impl().World());
    std::erase(list, a);
}

namespace {
// Stands in for static geometry under a wheel: no mass, no motion.
btRigidBody& FixedGround() {
    // One object shared by all hits on static geometry. It is never added to a world, so it needs
    // no shape.
    static btRigidBody fixed(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr));
    return fixed;
}
} // namespace

namespace {
constexpr float kWheelReach = 3.5f; // metres round the first wheel's ray that the others fall within
} // namespace

// Whether the leaves round a ray from `from` to `to` are at hand, gathering them when this step has none
// that hold it. False when the world is not the one stepping (the rays then walk the broadphase).
bool WheelRaycaster::Gathered(const btVector3& from, const btVector3& to) {
    WorldImpl& impl = PhysicsWorld::Get().Impl();
    auto* broadphase = impl.world.get() == &world ? impl.broadphase.get() : nullptr;
    if (!broadphase) return false;
    const btVector3 lo(std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::min(from.z(), to.z())),
        hi(std::max(from.x(), to.x()), std::max(from.y(), to.y()), std::max(from.z(), to.z()));
    // The kept leaves serve only within the step they were gathered in, and only if the whole ray
    // lies inside the gathered box. After a first ray from (0, 1, 0) to (0, 0, 0) the box spans
    // -3.5 to 3.5 in x and z and -1 to 2 in y, so a wheel 2.7 to the side reuses them.
    if (gatheredAt == impl.steps && lo.x() >= gatheredMin.x() && lo.y() >= gatheredMin.y() &&
        lo.z() >= gatheredMin.z() && hi.x() <= gatheredMax.x() && hi.y() <= gatheredMax.y() &&
        hi.z() <= gatheredMax.z())
        return true;
    struct Gather : btDbvt::ICollide {
        std::vector<const btDbvtNode*>& out;
        explicit Gather(std::vector<const btDbvtNode*>& o) : out(o) {}
        void Process(const btDbvtNode* leaf) override { out.push_back(leaf); }
    } gather(leaves);
    leaves.clear();
    gatheredAt = impl.steps;
    gatheredMin = lo - btVector3(kWheelReach, 1, kWheelReach);
    gatheredMax = hi + btVector3(kWheelReach, 1, kWheelReach);
    const btDbvtVolume box = btDbvtVolume::FromMM(gatheredMin, gatheredMax);
    // The moving set first, then the fixed one, each depth first: the order the broadphase's ray walk visits.
    for (btDbvt& set : broadphase->m_sets)
        set.collideTV(set.m_root, box, gather);
    return true;
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        const btCollisionObject* self;
        Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
            : ClosestRayResultCallback(a, b), self(s) {
            // The ray passes as a dynamic body, which static, kinematic and dynamic objects all
            // accept; the mask below leaves triggers out.
            m_collisionFilterGroup = kDynamicGroup;
            m_collisionFilterMask = kSolidGroups;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
        }
    } cb(from, to, chassis);
    ++casts;
    if (!Gathered(from, to)) {
        world.rayTest(from, to, cb);
    } else {
        // The broadphase's ray walk, over the gathered leaves: a leaf whose box the ray crosses is tested.
        btVector3 dir = to - from;
        dir.normalize();
        // Set up for the box test, which multiplies by the inverse direction; a zero component
        // becomes a very large number so nothing is divided by zero. For a ray straight down the
        // signs are 0, 1, 0, picking the upper y bound as the near one.
        const btVector3 inverse(dir[0] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[0],
                                dir[1] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[1],
                                dir[2] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[2]);
        unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
        // The direction has unit length, so this is the length of the ray, beyond which boxes are
        // not considered.
        const btScalar lambdaMax = dir.dot(to - from);
        btTransform fromFrame, toFrame;
        fromFrame.setIdentity();
        fromFrame.setOrigin(from);
        toFrame.setIdentity();
        toFrame.setOrigin(to);
        for (const btDbvtNode* leaf : leaves) {
            // A hit at the very start of the ray cannot be beaten.
            if (cb.m_closestHitFraction == 0) break;
            const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
            btScalar tmin = 1;
            if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
            auto* object =
                static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
            if (!cb.needsCollision(object->getBroadphaseHandle())) continue;
            // Tests the real shape; the callback keeps a hit only if it is nearer than the one it
            // has, so the leaves need not be sorted by distance.
            btCollisionWorld::rayTestSingle(fromFrame, toFrame, object, object->getCollisionShape(),
                                            object->getWorldTransform(), cb);
        }
    }
    // Null tells the vehicle that the wheel touches nothing, so a real hit must always return a
    // body. Static geometry is not a rigid body to Bullet, the upcast gives null for it, and the
    // fixed body is returned in its place.
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
    return body ? body : &FixedGround();
}

} // namespace physics
} // namespace dp
