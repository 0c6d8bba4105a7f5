/*
 * Keeps traffic around a focus point by taking away spent cars and trying random lane spots for
 * new ones. TryPlace() draws a lane and a distance along it, rejects spots outside the ring, in
 * view or held by the player, and hands the rest to Spawn(). Spawn() checks clearance, loads a
 * random body, moves its parts onto a new inactive object, adds physics, controller and driver,
 * and wakes it last. The random draws share the ambient state seeded in OnCreate(), so an added or
 * reordered draw changes the traffic that follows.
 */
#include "level/TrafficSpawner.h"
#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include "level/AmbientView.h"
#include "level/Pedestrian.h"
#include "level/RoadGraph.h"
#include "level/TrafficCar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Renderers.h"
#include "platform/packages/CarController.h"
#include "platform/packages/OnFootCharacter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace dp {

namespace {
// The order matters: the first path fills wheelPositions[0] of the controller, the last
// wheelPositions[3].
constexpr const char* kWheels[] = {"Wheels/FrontLeft", "Wheels/FrontRight", "Wheels/RearLeft",
                                   "Wheels/RearRight"};
constexpr float kRideHeight = 0.6f; // the car's origin above the road, on its wheels
constexpr int kTries = 6;           // spots tried a look

GameObject* Part(const GameObject& root, const char* path) {
    Transform* t = root.transform.Find(path);
    return t ? t->gameObject() : nullptr;
}
} // namespace

// A graph without lanes counts as none, so a lane is never drawn from an empty range. TryPlace()
// uses the result unchecked and relies on Ready() holding.
RoadGraph* TrafficSpawner::Graph() const {
    RoadGraph* g = roadGraph ? roadGraph.get() : RoadGraph::instance.get();
    return g && g->IsValid() && g->LaneCount() > 0 ? g : nullptr;
}

int TrafficSpawner::CarCount() const {
    return static_cast<int>(TrafficCar::All().size());
}

int TrafficSpawner::CarsInView() const {
    return NearerThan(TrafficCar::All(), viewDistance);
}

void TrafficSpawner::OnCreate() {
    instance = Ref<TrafficSpawner>(this);
    ambient::Seed(seed);
}

void TrafficSpawner::OnDestroy() {
    // A newer spawner may have taken the slot; it keeps it.
    if (instance.get() == this) instance = Ref<TrafficSpawner>();
}

bool TrafficSpawner::IsClear(const glm::vec3& at, const glm::vec3& along) const {
    for (const TrafficCar* car : TrafficCar::All())
        if (ambient::FlatDistance(car->transform().position(), at) < spacing) return false;
    if (const CarController* car = CarController::Live())
        if (ambient::FlatDistance(car->transform().position(), at) < playerClearance) return false;
    if (const OnFootCharacter* hero = OnFootCharacter::Live())
        if (ambient::FlatDistance(hero->transform().position(), at) < playerClearance) return false;
    for (const Pedestrian* p : Pedestrian::All())
        if (ambient::FlatDistance(p->transform().position(), at) < 4.0f) return false;
    // Anything else standing there (a parked car, a passenger, a crate): sweep the car's box along the lane.
    RaycastHit hit;
    // With `along` of length 1, the capsule reaches from 3.25 m behind the spot to 3.25 m ahead of
    // it (-1.5 + 4 + 0.75). Its underside is 0.95 - 0.75 = 0.2 m up, which keeps it off a level
    // road.
    const glm::vec3 up(0, 0.95f, 0);
    return !Physics::CapsuleCast(at + up - along * 2.5f, at + up - along * 1.5f, 0.75f, along, 4.0f, hit);
}

int TrafficSpawner::TakeAway(const glm::vec3& focus) {
    return Thin(TrafficCar::All(), focus, viewDistance,
                [&](const TrafficCar& car, const glm::vec3& at, float d) {
                    // Whether it is seen is asked only where it decides: it is the dearest question.
                    const auto unseen = [&] { return !ambient::InView(at, 3.0f, viewDistance); };
                    // A car that is done or blocks the player goes even in plain sight; a distant
                    // or jammed one waits until it is unseen.
                    return car.IsDone() || (d > removeDistance && unseen()) ||
                           car.StuckForPlayer() > yieldTime || (car.Stuck() > jamTime && unseen());
                });
}

int TrafficSpawner::Tries() const {
    return kTries;
}

bool TrafficSpawner::TryPlace(const glm::vec3& focus) {
    RoadGraph* graph = Graph();
    const int lane = ambient::Range(0, graph->LaneCount());
    const float at = ambient::Range(0.0f, graph->LaneLength(lane));
    const glm::vec3 p = graph->PointAt(lane, at);
    const float d = ambient::FlatDistance(p, focus);
    // By default a spot 20 m off is refused and one 60 m off passes if unseen. The view test comes
    // after the distances, so most misses cost little.
    if (d < spawnDistanceMin || d > spawnDistanceMax || ambient::InView(p, 3.0f, viewDistance) ||
        TrafficCar::PlayerHolds(*graph, lane))
        return false;
    return Spawn(lane, at) != nullptr;
}

// Callable directly: it checks graph, lane and clearance itself, but neither the ring nor the
// camera's view.
GameObject* TrafficSpawner::Spawn(int lane, float at) {
    RoadGraph* graph = Graph();
    if (!graph || lane < 0 || lane >= graph->LaneCount()) return nullptr;
    const glm::vec3 p = graph->PointAt(lane, at), dir = graph->DirectionAt(lane, at);
    if (!IsClear(p, dir) || bodies.empty()) return nullptr;

    std::string error;
    // A reference into `bodies`, so messages must use it before the erase. Once every body has
    // failed, the empty check above ends further attempts.
    const std::string& body = bodies[ambient::Range(0, static_cast<int>(bodies.size()))];
    GameObject* model = InstantiatePrefab(body, gameObject()->scene(), error);
    if (!model) {
        Log::Error("TrafficSpawner: " + error);
        bodies.erase(std::find(bodies.begin(), bodies.end(), body)); // not tried again every look
        return nullptr;
    }
    GameObject* shell = Part(*model, "Body");
    std::vector<GameObject*> wheels;
    for (const char* w : kWheels)
        if (GameObject* wheel = Part(*model, w)) wheels.push_back(wheel);
    if (!shell || wheels.size() != std::size(kWheels)) {
        Log::Error("TrafficSpawner: the car body " + body + " lacks its Body or one of its four Wheels");
        Engine::Get().DestroyImmediate(model);
        bodies.erase(std::find(bodies.begin(), bodies.end(), body));
        return nullptr;
    }

    // Built asleep and woken whole, so that the body and its vehicle read their final shape once.
    GameObject* go = GameObject::Create("Traffic" + std::to_string(++made), gameObject()->scene());
    go->SetActive(false);
    go->tag = "Traffic";
    go->transform.SetPosition(p + glm::vec3(0, kRideHeight, 0));
    go->transform.SetRotation(glm::quatLookAtLH(dir, glm::vec3(0, 1, 0)));
    // Iterates over a copy, because reparenting changes the model's own child list. The parts must
    // move before the model is destroyed, as `shell` and `wheels` point into them.
    for (Transform* t : std::vector<Transform*>(model->transform.children()))
        t->SetParent(&go->transform, false);
    Engine::Get().DestroyImmediate(model);
    if (auto* paint = shell->GetComponent<MeshRenderer>(); paint && !colours.empty())
        paint->material.color = colours[ambient::Range(0, static_cast<int>(colours.size()))];

    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = 1100;
    rb->linearDamping = 0.01f;
    auto* box = go->AddComponent<BoxCollider>();
    box->center = shell->transform.localPosition;
    // The shell's scale serves as the box size in metres, so it must be a unit mesh directly below
    // the model's root.
    box->size = shell->transform.localScale;
    auto* car = go->AddComponent<CarController>();
    car->selfDriven = true;
    car->maxSpeed = carMaxSpeed;
    for (size_t i = 0; i < wheels.size(); ++i) {
        car->wheelModels.emplace_back(wheels[i]);
        glm::vec3 place = wheels[i]->transform.localPosition;
        // Lifts the wheel's position one parent at a time into the car's space. A wheel at x 0.8
        // under an unrotated parent at x 0 with scale 2 ends at 0 + 2 * 0.8 = 1.6.
        for (const Transform* t = wheels[i]->transform.parent(); t && t != &go->transform; t = t->parent())
            place = t->localPosition + t->localRotation * (t->localScale * place);
        car->wheelPositions[i].x = place.x; // the springs keep their height
        car->wheelPositions[i].z = place.z;
    }
    car->StartEngine();
    auto* driver = go->AddComponent<TrafficCar>();
    driver->Begin(*graph, lane, at);
    // Cars are not children of the spawner and can outlive it, hence the test of the Ref.
    driver->onHorn.AddListener([self = Ref<TrafficSpawner>(this)] {
        if (self) self->onHorn.Invoke();
    });
    go->SetActive(true);
    return go;
}

void TrafficSpawner::Describe(TypeInfo<TrafficSpawner>& t) {
    t.Field("roadGraph", &TrafficSpawner::roadGraph);
    t.Field("carsInView", &TrafficSpawner::carsInView);
    t.Field("seed", &TrafficSpawner::seed);
    t.Field("viewDistance", &TrafficSpawner::viewDistance);
    t.Field("spawnDistanceMin", &TrafficSpawner::spawnDistanceMin);
    t.Field("spawnDistanceMax", &TrafficSpawner::spawnDistanceMax);
    t.Field("removeDistance", &TrafficSpawner::removeDistance);
    t.Field("spacing", &TrafficSpawner::spacing);
    t.Field("playerClearance", &TrafficSpawner::playerClearance);
    t.Field("yieldTime", &TrafficSpawner::yieldTime);
    t.Field("jamTime", &TrafficSpawner::jamTime);
    // The field is inherited, so its member pointer has the base's type; the cast makes it match
    // TrafficSpawner, as for Refresh below.
    t.Field("checkInterval", static_cast<float TrafficSpawner::*>(&TrafficSpawner::checkInterval));
    t.Field("carMaxSpeed", &TrafficSpawner::carMaxSpeed);
    t.Field("bodies", &TrafficSpawner::bodies);
    t.Field("colours", &TrafficSpawner::colours);
    t.Field("onHorn", &TrafficSpawner::onHorn);
    t.Method("Refresh", static_cast<void (TrafficSpawner::*)()>(&TrafficSpawner::Refresh));
}

DP_COMPONENT(TrafficSpawner);

} // namespace dp
