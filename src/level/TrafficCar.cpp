#include "level/AmbientView.h"
#include "level/TrafficCar.h"
#include <algorithm>
#include <cmath>
#include "level/Pedestrian.h"
#include "level/RoadGraph.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/packages/CarController.h"
#include "platform/packages/OnFootCharacter.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace dp {

namespace {
std::vector<TrafficCar*>& Enabled() {
    static std::vector<TrafficCar*> cars;
    return cars;
}

constexpr float kWheelBase = 2.65f;
constexpr float kTurnSpeed = 5.5f;   // metres per second through a turn at a junction
constexpr float kCarReach = 2.3f;    // from a car's centre to its bumper
constexpr float kPlayerCrawl = 4.0f; // metres per second: slower, the player's car holds its lane
constexpr float kPlayerRoom = 9.0f;  // metres from a lane's line the player's car holds it within
constexpr float kPlayerBerth = 0.9f; // metres more room it leaves the player than anyone else
constexpr float kNearPlayer = 15.0f; // within this of the player's car it creeps
constexpr float kCreep = 4.0f;
constexpr int kSweepEvery = 4;      // physics steps between its sweeps
constexpr float kSweep = 7.0f;      // metres ahead of its bumper it sweeps for anything in the way
constexpr float kRideHeight = 0.6f; // the car's origin above the lane's line
constexpr glm::vec2 kCarHalf{0.95f, 2.2f}, kPersonHalf{0.35f, 0.35f};
constexpr float kSampleStep = 1.5f;  // metres between the points of its way it looks at
constexpr float kHardBraking = 2.5f; // times the comfortable braking a car can stop with at a line

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

// Where a lane's end and the next lane's start meet when both run on straight: the bend's control point.
glm::vec3 Corner(const glm::vec3& end, const glm::vec3& endDir, const glm::vec3& start,
                 const glm::vec3& startDir) {
    const glm::vec2 p = Flat(end), r = Flat(endDir), q = Flat(start), s = Flat(startDir);
    const float cross = r.x * s.y - r.y * s.x;
    if (std::abs(cross) < 0.05f) return (end + start) * 0.5f; // straight on
    const glm::vec2 qp = q - p;
    const float t = (qp.x * s.y - qp.y * s.x) / cross;
    const glm::vec2 c = p + r * t;
    return {c.x, (end.y + start.y) * 0.5f, c.y};
}

glm::vec3 Bend(const glm::vec3& a, const glm::vec3& c, const glm::vec3& b, float t) {
    const float u = 1 - t;
    return u * u * a + 2 * u * t * c + t * t * b;
}

} // namespace

const std::vector<TrafficCar*>& TrafficCar::All() {
    return Enabled();
}

void TrafficCar::OnEnable() {
    Enabled().push_back(this);
    sweepIn = static_cast<int>(gameObject()->CreationIndex() % kSweepEvery); // not all in one step
}

void TrafficCar::OnDisable() {
    std::erase(Enabled(), this);
}

CarController* TrafficCar::Car() const {
    if (!car) car = Ref<CarController>(GetComponent<CarController>());
    return car.get();
}

void TrafficCar::Begin(RoadGraph& g, int l, float at) {
    graph = Ref<RoadGraph>(&g);
    prevLane = -1;
    cleared = false;
    lane = l;
    distance = at;
    done = false;
    ChooseNext();
}

bool TrafficCar::PlayerHolds(const RoadGraph& g, int l) {
    const CarController* car = CarController::Live();
    return car && std::abs(car->Speed()) < kPlayerCrawl &&
           g.DistanceTo(l, car->transform().position()) < kPlayerRoom;
}

void TrafficCar::ChooseNext() {
    nextLane = -1;
    if (!graph || lane < 0) return;
    std::vector<int> ways, held;
    for (int l : graph->LanesAfter(lane)) {
        if (graph->ToNode(l) == graph->FromNode(lane)) continue; // no U-turns while there is a way on
        (PlayerHolds(*graph, l) ? held : ways).push_back(l);
    }
    if (ways.empty()) ways = held;
    if (ways.empty()) ways = graph->LanesAfter(lane);
    if (!ways.empty()) nextLane = ways[ambient::Range(0, static_cast<int>(ways.size()))];
    ShapeBend();
}

// The bend across the junction ahead, worked out once a lane: it is asked for many times a step.
void TrafficCar::ShapeBend() {
    bendLength = 0;
    if (nextLane < 0) return;
    const float length = graph->LaneLength(lane);
    bendFrom = graph->PointAt(lane, length);
    bendTo = graph->PointAt(nextLane, 0);
    bendCorner = Corner(bendFrom, graph->DirectionAt(lane, length), bendTo, graph->DirectionAt(nextLane, 0));
    bendLength = (glm::length(bendCorner - bendFrom) + glm::length(bendTo - bendCorner) +
                  glm::length(bendTo - bendFrom)) *
                 0.5f;
}

float TrafficCar::ConnectorLength() const {
    return bendLength;
}

glm::vec3 TrafficCar::Along(float ahead) const {
    const float length = graph->LaneLength(lane);
    float d = distance + ahead;
    if (d <= length || nextLane < 0) return graph->PointAt(lane, d);
    d -= length;
    if (d >= bendLength) return graph->PointAt(nextLane, d - bendLength);
    return Bend(bendFrom, bendCorner, bendTo, d / bendLength);
}

// Finds where along its way the car is now: the nearest of a few points around the last place.
void TrafficCar::Advance() {
    const glm::vec2 at = Flat(transform().position());
    float best = 1e9f, bestAhead = 0;
    for (float ahead = -2.0f; ahead <= 6.0f; ahead += 0.5f) {
        const glm::vec2 d = Flat(Along(ahead)) - at;
        const float dd = glm::dot(d, d);
        if (dd < best) best = dd, bestAhead = ahead;
    }
    distance += std::max(0.0f, bestAhead);
    const float length = graph->LaneLength(lane);
    if (nextLane < 0) {
        distance = std::min(distance, length);
        return;
    }
    const float bend = ConnectorLength();
    if (distance < length + bend) return;
    distance -= length + bend;
    prevLane = lane;
    lane = nextLane;
    cleared = false;
    ChooseNext();
}

bool TrafficCar::Crossing(int node, int& in, int& out) const {
    if (!graph || lane < 0) return false;
    const float length = graph->LaneLength(lane);
    if (nextLane >= 0 && graph->ToNode(lane) == node && (cleared || distance > length))
        return in = lane, out = nextLane, true;
    // Onto its new lane with its back still in the junction.
    if (prevLane >= 0 && graph->FromNode(lane) == node && distance < kCarReach * 0.5f)
        return in = prevLane, out = lane, true;
    return false;
}

// Whether another car is crossing its junction now, or waits at its own line with an older claim.
// Of two cars at their lines with green at once, the older goes first, so they never start together.
bool TrafficCar::JunctionBusy() const {
    const int node = graph->ToNode(lane);
    int in = -1, out = -1;
    for (const TrafficCar* other : Enabled()) {
        if (other == this || other->graph.get() != graph.get()) continue;
        if (!other->Crossing(node, in, out)) {
            const bool waiting = !other->cleared && other->hasRoom && other->nextLane >= 0 &&
                                 graph->ToNode(other->lane) == node &&
                                 graph->LaneLength(other->lane) - other->distance < 3.0f &&
                                 graph->IsGreen(other->lane, Time::time) &&
                                 other->gameObject()->CreationIndex() < gameObject()->CreationIndex();
            if (!waiting) continue;
            in = other->lane, out = other->nextLane;
        }
        if (in != lane || out != nextLane) return true; // one way through a junction at a time
    }
    return false;
}

// The distance to the nearest thing on its way within `range`, between bumpers; `player` says whether that
// is the player's car or the hero. Things are boxes turned as they stand, so that a car turning off ahead,
// still half in the lane, counts.
float TrafficCar::ObstacleAhead(float range, bool& player) const {
    struct Thing {
        glm::vec2 at;
        glm::vec2 z, x; // its length and width ways, flat
        glm::vec2 half; // half width and half length
        bool player;
    };
    // Kept from call to call: this runs for every car every step.
    thread_local std::vector<Thing> things;
    things.clear();
    const glm::vec3 self = transform().position();
    auto consider = [&](const Transform& t, glm::vec2 half, bool isPlayer) {
        const glm::vec3 at = t.position();
        if (glm::length(Flat(at - self)) < range + 6.0f) {
            const glm::vec2 z = glm::normalize(Flat(t.forward()) + glm::vec2(1e-6f, 0)), x(z.y, -z.x);
            things.push_back({Flat(at), z, x, half, isPlayer});
        }
    };
    for (const TrafficCar* other : Enabled())
        if (other != this) consider(other->transform(), kCarHalf, false);
    if (const CarController* car = CarController::Live()) consider(car->transform(), kCarHalf, true);
    if (const OnFootCharacter* hero = OnFootCharacter::Live()) consider(hero->transform(), kPersonHalf, true);
    for (const Pedestrian* p : Pedestrian::All())
        consider(p->transform(), kPersonHalf, false);
    player = false;
    float nearest = range;
    // Whatever else stands on its way close ahead (a car left in the road, a crate): a ball the car's width
    // swept from its bumper towards where it steers, every few steps (its answer moves with the car between).
    if (--sweepIn <= 0) {
        sweepIn = kSweepEvery;
        sweepHit = -1;
        const glm::vec3 up(0, 0.45f, 0),
            from = transform().position() + up + transform().forward() * (kCarReach - 0.8f);
        const glm::vec3 to = Along(kCarReach + kSweep) + glm::vec3(0, kRideHeight, 0) + up;
        RaycastHit hit;
        if (glm::length(to - from) > 0.1f &&
            Physics::SphereCast(from, 0.8f, glm::normalize(to - from), glm::length(to - from), hit,
                                gameObject()) &&
            hit.rigidbody && !hit.gameObject()->GetComponentInParent<TrafficCar>()) {
            sweepHit = hit.distance + distance;
            sweepPlayer =
                hit.gameObject()->CompareTag("Player"); // the player's car, left standing in the road
        }
    }
    if (sweepHit >= 0 && sweepHit - distance < nearest) {
        nearest = std::max(0.0f, sweepHit - distance);
        player = sweepPlayer;
    }
    if (things.empty()) return nearest;
    for (float ahead = kSampleStep; ahead <= range + kCarReach; ahead += kSampleStep) {
        const glm::vec2 p = Flat(Along(ahead));
        for (const Thing& t : things) {
            const glm::vec2 d = p - t.at;
            const float berth = t.player ? kPlayerBerth : 0.2f;
            if (std::abs(glm::dot(d, t.x)) > t.half.x + kCarHalf.x + berth ||
                std::abs(glm::dot(d, t.z)) > t.half.y + berth)
                continue;
            const float between = std::max(0.0f, ahead - kCarReach);
            if (between < nearest) nearest = between, player = t.player;
            return nearest;
        }
    }
    return nearest;
}

void TrafficCar::OnPhysicsStep() {
    CarController* car = Car();
    if (!car || !graph || lane < 0 || lane >= graph->LaneCount()) return;
    if (const auto* rb = GetComponent<Rigidbody>()) lastVelocity = rb->velocity;
    Advance();
    const float speed = car->Speed();
    const float length = graph->LaneLength(lane);
    const float limit = graph->lanes[lane].speedLimit;

    // Steering: aim at a point on the way ahead, further the faster it goes.
    const float lookAhead = std::clamp(3.0f + 0.6f * speed, 4.5f, 12.0f);
    const glm::vec3 target = transform().InverseTransformPoint(Along(lookAhead));
    const float alpha = std::atan2(target.x, target.z);
    const float wheels = glm::degrees(std::atan(2.0f * kWheelBase * std::sin(alpha) / lookAhead));
    const float lock = glm::mix(car->maxSteerAngle, car->highSpeedSteerAngle,
                                std::clamp(std::abs(speed) / car->maxSpeed, 0.0f, 1.0f));
    const float steer = std::clamp(wheels / std::max(lock, 1.0f), -1.0f, 1.0f);

    // Speed: the limit, slower into a turn, and a stop short of a red light, a dead end or whatever is ahead.
    float want = limit;
    const float toLine = length - distance;
    if (nextLane >= 0) {
        const glm::vec3 in = graph->DirectionAt(lane, length), out = graph->DirectionAt(nextLane, 0);
        if (glm::dot(in, out) < 0.7f && toLine < 25.0f)
            want = std::min(want, std::sqrt(kTurnSpeed * kTurnSpeed + 2 * braking * std::max(0.0f, toLine)));
    }
    auto stopWithin = [&](float metres) {
        want = std::min(want, std::sqrt(2 * braking * std::max(0.0f, metres)));
        if (metres < 0.3f) want = 0;
    };
    const bool beforeLine = toLine > 0;
    bool redAhead = false;
    // What is ahead, looked for far enough to know whether the lane past the junction has room for it.
    bool forPlayer = false;
    const float across =
        nextLane >= 0 && beforeLine && !cleared ? toLine + ConnectorLength() + gap + 2 * kCarReach : 0;
    const float range = std::max({12.0f, speed * speed / (2 * braking) + gap + 9.0f, across + 1.0f});
    const float clear = ObstacleAhead(range, forPlayer);
    hasRoom = clear > across;
    if (nextLane < 0) {
        stopWithin(toLine - 0.5f);
        if (toLine < 1.0f && std::abs(speed) < 0.5f) done = true;
    } else if (beforeLine && !cleared) {
        if (PlayerHolds(*graph, nextLane)) ChooseNext();
        if (graph->IsGreen(lane, Time::time) && hasRoom && !JunctionBusy()) {
            cleared = toLine < 4.0f; // near enough to claim the junction
        } else {
            redAhead = toLine < 2.0f;
            // At amber: a car that cannot stop at the line any more goes on.
            const float stopping = speed * speed / (2 * braking * kHardBraking);
            if (toLine > stopping - 0.5f)
                stopWithin(toLine - 1.0f);
            else
                cleared = true;
        }
    }
    if (clear < range) stopWithin(clear - gap);
    if (Time::time < hornUntil) want = 0;
    const CarController* live = CarController::Live();
    const float toPlayer =
        live ? glm::length(Flat(live->transform().position() - transform().position())) : 1e9f;
    if (toPlayer < kNearPlayer) want = std::min(want, kCreep); // the player may do anything: no surprises
    targetSpeed = want;
    // Standing still, held back or pinned against something it cannot see past.
    const bool standing = std::abs(speed) < 0.5f;
    // In the player's way, or the player's car up against it: it gives way, its spawner takes it off.
    const bool byPlayer = toPlayer < 7.0f;
    stuckForPlayer = (forPlayer || byPlayer) && standing ? stuckForPlayer + Time::fixedDeltaTime : 0;
    // Standing with no red light to wait for: a jam of its own making (or someone's car left in the road).
    stuck = standing && !redAhead ? stuck + Time::fixedDeltaTime : 0;

    float throttle = std::clamp((want - speed) * 0.4f, -1.0f, 1.0f);
    if (want < 0.1f && speed < 0.6f)
        throttle = 0; // stands on its hold brake; a pull back would reverse
    else if (throttle < 0 && speed < 0.6f)
        throttle = 0;
    car->SetExternalInput(throttle, steer);
}

void TrafficCar::OnContactEnter(Collision& contact) {
    // Contacts are read after the step has solved them, so a knock shows as the jolt it gave the car.
    const auto* rb = GetComponent<Rigidbody>();
    const float jolt = rb ? glm::length(rb->velocity - lastVelocity) : 0.0f;
    if (!contact.rigidbody || (glm::length(contact.relativeVelocity) < 1.5f && jolt < 0.8f)) return;
    if (Time::time < hornUntil) return;
    hornUntil = Time::time + hornPause;
    Log::Info(gameObject()->name + " is struck by " +
              (contact.gameObject ? contact.gameObject->name : std::string("something")) +
              ": it stops and honks");
    onHorn.Invoke();
}

void TrafficCar::Describe(TypeInfo<TrafficCar>& t) {
    t.Field("lane", &TrafficCar::lane);
    t.Field("distance", &TrafficCar::distance);
    t.Field("nextLane", &TrafficCar::nextLane);
    t.Field("gap", &TrafficCar::gap);
    t.Field("braking", &TrafficCar::braking);
    t.Field("hornPause", &TrafficCar::hornPause);
    t.Field("onHorn", &TrafficCar::onHorn);
}

DP_COMPONENT(TrafficCar);

} // namespace dp
