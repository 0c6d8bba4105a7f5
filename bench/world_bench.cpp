// Speed goals of the world: a physics step of the city against bare Bullet with the same bodies, a path query
// across the city, the navigation at scene load (its bake), building the city's navigation mesh afresh and
// the cameras' pull-in casts.
// Each is printed beside its goal at the end.

#include <benchmark/benchmark.h>
#include "GoalSummary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/packages/CarVehicle.h"
#include "platform/engine/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/graphics/Camera.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/OnFootCharacter.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace dp;
using Clock = std::chrono::steady_clock;

constexpr int kBodies = 50;
constexpr int kSteps = 300; // six seconds: the boxes fall, tumble and settle while the car circles
constexpr float kStep = 0.02f;

void LoadCity() {
    Engine::Get().Reset();
    std::string error;
    if (!Engine::Get().LoadSceneNow("gameplay", &error)) {
        std::fprintf(stderr, "world_bench: %s\n", error.c_str());
        std::exit(1);
    }
}

// Where the 50 loose boxes start: rows above the avenues, a little apart so they land and knock about.
glm::vec3 CratePlace(int i) {
    return glm::vec3(-38.0f + (i % 25) * 3.1f, 1.5f + (i % 3) * 0.9f, i < 25 ? -41.0f : 41.0f);
}
constexpr float kCrate = 0.8f, kCrateMass = 30.0f;

void AddCrates() {
    for (int i = 0; i < kBodies; ++i) {
        GameObject* go = GameObject::Create("Crate" + std::to_string(i));
        go->transform.localPosition = CratePlace(i);
        go->AddComponent<BoxCollider>()->size = glm::vec3(kCrate);
        go->AddComponent<Rigidbody>()->mass = kCrateMass;
    }
}

// The car drives a wide circle on the mid avenue's junction for the whole run.
void StartCar(CarController& car) {
    car.StartEngine();
    car.SetExternalInput(0.5f, 0.3f);
}

// The same world built straight on Bullet: the city's colliders as static objects and trigger ghosts, the
// hero's kinematic capsule, the car on a raycast vehicle with the car's tuning, and the 50 boxes.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<physics::WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    float engineForce = 0, steering = 0;

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false); // as the engine's world runs
        Engine::Get().ForEachObject([&](GameObject& go) {
            if (!go.activeInHierarchy()) return;
            for (auto& c : go.Components())
                if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->isActiveAndEnabled())
                    AddCollider(*col);
        });
    }
    ~BareWorld() {
        if (vehicle) world.removeAction(vehicle.get());
        for (auto& o : objects) {
            if (auto* rb = btRigidBody::upcast(o.get()))
                world.removeRigidBody(rb);
            else
                world.removeCollisionObject(o.get());
        }
    }
    btTransform Pose(const Transform& t, glm::vec3 centre = glm::vec3(0.0f)) {
        return btTransform(physics::ToBt(t.rotation()),
                           physics::ToBt(t.position() + t.rotation() * (t.lossyScale() * centre)));
    }
    void AddCollider(Collider& col) {
        const Transform& t = col.transform();
        const glm::vec3 k = t.lossyScale();
        Rigidbody* rb = col.attachedRigidbody();
        if (auto* box = dynamic_cast<BoxCollider*>(&col)) {
            shapes.push_back(std::make_unique<btBoxShape>(physics::ToBt(box->size * k * 0.5f)));
        } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&col)) {
            shapes.push_back(std::make_unique<btCapsuleShape>(cap->radius, cap->height - 2 * cap->radius));
        } else {
            return;
        }
        btCollisionShape* shape = shapes.back().get();
        if (col.isTrigger) {
            auto ghost = std::make_unique<btGhostObject>();
            ghost->setCollisionShape(shape);
            ghost->setWorldTransform(Pose(t, col.center));
            ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            ghost->setActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(ghost.get(), physics::kTriggerGroup,
                                     physics::kDynamicGroup | physics::kKinematicGroup);
            objects.push_back(std::move(ghost));
        } else if (!rb) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(Pose(t, col.center));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get(), physics::kStaticGroup,
                                     physics::kDynamicGroup | physics::kKinematicGroup);
            objects.push_back(std::move(o));
        } else if (rb->isKinematic) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(Pose(t, col.center));
            body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get(), physics::kKinematicGroup,
                               physics::kDynamicGroup | physics::kTriggerGroup);
            objects.push_back(std::move(body));
        } else {
            btCollisionShape* bodyShape = shape;
            if (col.center != glm::vec3(0.0f)) {
                auto compound = std::make_unique<btCompoundShape>();
                compound->addChildShape(btTransform(btQuaternion::getIdentity(), physics::ToBt(col.center)),
                                        shape);
                bodyShape = compound.get();
                shapes.push_back(std::move(compound));
            }
            btVector3 inertia;
            bodyShape->calculateLocalInertia(rb->mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(rb->mass, nullptr, bodyShape, inertia);
            info.m_startWorldTransform = Pose(rb->transform());
            auto body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(body.get());
            if (auto* car = rb->GetComponent<CarController>()) AddVehicle(*car, *body);
            objects.push_back(std::move(body));
        }
    }
    void AddVehicle(const CarController& car, btRigidBody& chassis) {
        raycaster = std::make_unique<physics::WheelRaycaster>(world, &chassis);
        vehicle = BuildCarVehicle(car, chassis, *raycaster);
        world.addAction(vehicle.get());
        engineForce = car.maxEngineForce * 0.5f / 4;
        steering = glm::radians(car.maxSteerAngle * 0.3f);
    }
    void Step() {
        for (int i = 0; vehicle && i < vehicle->getNumWheels(); ++i) {
            vehicle->applyEngineForce(engineForce, i);
            vehicle->setSteeringValue(i < 2 ? steering : 0, i);
        }
        world.stepSimulation(kStep, 0);
    }
};

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// One physics step of the city with the car and 50 loose bodies, through the engine and on bare Bullet.
void BM_CityStepVsBareBullet(benchmark::State& state) {
    double engineTotal = 0, bareTotal = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        LoadCity();
        AddCrates();
        Engine::Get().Frame(kStep); // wakes the new bodies and lets the car read its controls once
        StartCar(*Engine::Get().FindPath("Car")->GetComponent<CarController>());
        Engine::Get().Frame(kStep);
        PhysicsWorld& physics = PhysicsWorld::Get();
        auto t0 = Clock::now();
        for (int i = 0; i < kSteps; ++i)
            physics.PhysicsStep(kStep);
        engineTotal += Micros(Clock::now() - t0);

        LoadCity();
        AddCrates();
        Engine::Get().Frame(kStep);
        {
            BareWorld bare;
            Engine::Get().Reset(); // the engine's own world stays out of the timing
            auto t1 = Clock::now();
            for (int i = 0; i < kSteps; ++i)
                bare.Step();
            bareTotal += Micros(Clock::now() - t1);
        }
        steps += kSteps;
    }
    state.counters["us_per_step"] = engineTotal / steps;
    state.counters["bare_us_per_step"] = bareTotal / steps;
    state.counters["ratio"] = engineTotal / bareTotal;
}
BENCHMARK(BM_CityStepVsBareBullet)
    ->Iterations(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// A path from one corner of the city to the other.
void BM_PathAcrossCity(benchmark::State& state) {
    LoadCity();
    NavMeshPath path;
    const glm::vec3 from(-42, 0, -42), to(42, 0, 42);
    if (!NavMesh::CalculatePath(from, to, kAllAreas, path)) {
        state.SkipWithError("no path across the city");
        return;
    }
    const auto t0 = Clock::now();
    for (auto _ : state) {
        NavMesh::CalculatePath(from, to, kAllAreas, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["us_per_query"] = Micros(Clock::now() - t0) / double(state.iterations());
    state.counters["corners"] = double(path.corners.size());
}
BENCHMARK(BM_PathAcrossCity)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// What the gameplay scene's activation spends on navigation: its bake checked against the loaded ground and
// taken.
void BM_NavAtSceneLoad(benchmark::State& state) {
    LoadCity();
    const auto t0 = Clock::now();
    for (auto _ : state)
        if (!NavMesh::Prepare("gameplay")) {
            state.SkipWithError("the gameplay scene's bake was not used: bake it again (target bake_nav)");
            return;
        }
    state.counters["ms_per_load"] = Micros(Clock::now() - t0) / 1000.0 / double(state.iterations());
    state.counters["polygons"] = double(NavMesh::PolygonCount());
}
BENCHMARK(BM_NavAtSceneLoad)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Building the navigation mesh from the city's ground, as the bake does (and a scene without one at load).
void BM_NavMeshBuild(benchmark::State& state) {
    LoadCity();
    const auto t0 = Clock::now();
    for (auto _ : state) {
        std::string error;
        if (!NavMesh::Build(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["ms_per_build"] = Micros(Clock::now() - t0) / 1000.0 / double(state.iterations());
    state.counters["polygons"] = double(NavMesh::PolygonCount());
}
BENCHMARK(BM_NavMeshBuild)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The cameras' pull-in casts, a frame's worth: the on-foot view with the hero where the level starts him (his
// back to a tower, so the view also searches round him for a clear place: its dearest case) and the chase
// view behind the parked taxi.
struct RigProbe : CharacterCameraRig {
    void Frame() { OnLateUpdate(); }
};
struct ChaseProbe : CarCamera {
    void Frame() { OnLateUpdate(); }
};
void BM_CameraCasts(benchmark::State& state) {
    LoadCity();
    Engine::Get().Frame(1.0 / 60.0);
    GameObject* hero = Engine::Get().FindPath("Players/Player");
    GameObject* car = Engine::Get().FindPath("Car");
    if (!hero || !car) {
        state.SkipWithError("no hero or car in the gameplay scene");
        return;
    }
    GameObject* eye = GameObject::Create("BenchEye");
    eye->AddComponent<Camera>();
    auto* rig = eye->AddComponent<RigProbe>();
    rig->target = Ref<GameObject>(hero);
    GameObject* chaseEye = GameObject::Create("BenchChaseEye");
    chaseEye->AddComponent<Camera>();
    auto* chase = chaseEye->AddComponent<ChaseProbe>();
    chase->SetTarget(car->GetComponent<CarController>());
    Engine::Get().Frame(1.0 / 60.0);
    const auto t0 = Clock::now();
    for (auto _ : state) {
        rig->Frame();
        chase->Frame();
        benchmark::DoNotOptimize(eye->transform.position());
    }
    state.counters["us_per_frame"] = Micros(Clock::now() - t0) / double(state.iterations());
}
BENCHMARK(BM_CameraCasts)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

const dp::bench::Goal kGoals[] = {
    {"BM_CityStepVsBareBullet", "ratio", "city physics step / bare Bullet", "x", 1.3},
    {"BM_CityStepVsBareBullet", "us_per_step", "  city physics step", "us", 0},
    {"BM_PathAcrossCity", "us_per_query", "path query across the city", "us", 50},
    {"BM_NavAtSceneLoad", "ms_per_load", "navigation at scene load (baked)", "ms", 5},
    {"BM_NavMeshBuild", "ms_per_build", "  navigation mesh built afresh", "ms", 0},
    {"BM_CameraCasts", "us_per_frame", "camera pull-in casts a frame (worst: back to a wall)", "us", 25},
};

} // namespace

int main(int argc, char** argv) {
    return dp::bench::Main(
        argc, argv, kGoals, "(medians of 5 samples)",
        [] {
            dp::Log::SetConsoleOutput(false);
            return true;
        },
        [](bool) { dp::Engine::Get().Reset(); });
}
