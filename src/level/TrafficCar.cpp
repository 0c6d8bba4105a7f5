#include "level/TrafficCar.h"
#include <algorithm>
#include <cmath>
#include "level/Pedestrian.h"
#include "level/RoadGraph.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/packages/CarController.h"
#include "platform/packages/OnFootCharacter.h"
#include "platform/physics/Physics.h"

namespace dp {

namespace {
std::vector<TrafficCar*>& Enabled() {
    static std::vector<TrafficCar*> cars;
    return cars;
}

constexpr float kWheelBase = 2.65f;
constexpr float kTurnSpeed = 5.5f;   // metres per second through a turn at a junction
constexpr float kCarReach = 2.4f;    // from a car's centre to its bumper
constexpr float kPersonReach = 0.6f; // a person's half width, and some
constexpr float kSampleStep = 1.5f;  // metres between the points of its way it looks at

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

// Where a lane's end and the next lane's start meet when both run on straight: the bend's control point.
glm::vec3 Corner(const glm::vec3& end, const glm::vec3& endDir, const glm::vec3& start, const glm::vec3& startDir) {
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
}

void TrafficCar::OnDisable() {
    std::erase(Enabled(), this);
}

CarController* TrafficCar::Car() const {
    return GetComponent<CarController>();
}

void TrafficCar::Begin(RoadGraph& g, int l, float at) {
    graph = Ref<RoadGraph>(&g);
    lane = l;
    distance = at;
    done = false;
    ChooseNext();
}

void TrafficCar::ChooseNext() {
    nextLane = -1;
    if (!graph || lane < 0) return;
    std::vector<int> ways;
    for (int l : graph->LanesAfter(lane))
        if (graph->ToNode(l) != graph->FromNode(lane)) ways.push_back(l); // no U-turns while there is a way on
    if (ways.empty()) ways = graph->LanesAfter(lane);
    if (!ways.empty()) nextLane = ways[Random::Range(0, static_cast<int>(ways.size()))];
}

float TrafficCar::ConnectorLength() const {
    if (nextLane < 0) return 0;
    const glm::vec3 a = graph->PointAt(lane, graph->LaneLength(lane)), b = graph->PointAt(nextLane, 0);
    const glm::vec3 c = Corner(a, graph->DirectionAt(lane, graph->LaneLength(lane)), b,
                               graph->DirectionAt(nextLane, 0));
    return (glm::length(c - a) + glm::length(b - c) + glm::length(b - a)) * 0.5f;
}

glm::vec3 TrafficCar::Along(float ahead) const {
    const float length = graph->LaneLength(lane);
    float d = distance + ahead;
    if (d <= length || nextLane < 0) return graph->PointAt(lane, d);
    d -= length;
    const float bend = ConnectorLength();
    if (d >= bend) return graph->PointAt(nextLane, d - bend);
    const glm::vec3 a = graph->PointAt(lane, length), b = graph->PointAt(nextLane, 0);
    const glm::vec3 c = Corner(a, graph->DirectionAt(lane, length), b, graph->DirectionAt(nextLane, 0));
    return Bend(a, c, b, d / bend);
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
    lane = nextLane;
    ChooseNext();
}

// The distance to the nearest thing on its way within `range`, between bumpers; `player` says whether that
// is the player's car or the hero.
float TrafficCar::ObstacleAhead(float range, bool& player) const {
    struct Thing {
        glm::vec3 at;
        float reach;
        bool player;
    };
    std::vector<Thing> things;
    const glm::vec3 self = transform().position();
    auto consider = [&](const glm::vec3& p, float reach, bool isPlayer) {
        if (glm::length(Flat(p - self)) < range + 6.0f) things.push_back({p, reach, isPlayer});
    };
    for (const TrafficCar* other : Enabled())
        if (other != this) consider(other->transform().position(), kCarReach, false);
    if (const CarController* car = CarController::Live()) consider(car->transform().position(), kCarReach, true);
    if (const OnFootCharacter* hero = OnFootCharacter::Live())
        consider(hero->transform().position(), kPersonReach, true);
    for (const Pedestrian* p : Pedestrian::All())
        consider(p->transform().position(), kPersonReach, false);
    float nearest = range;
    player = false;
    if (things.empty()) return nearest;
    const float halfLane = 1.1f;
    for (float ahead = kSampleStep; ahead <= range + kCarReach; ahead += kSampleStep) {
        const glm::vec2 p = Flat(Along(ahead));
        for (const Thing& t : things) {
            if (glm::length(Flat(t.at) - p) > halfLane + t.reach * 0.5f) continue;
            const float between = ahead - kCarReach - t.reach;
            if (between < nearest) nearest = std::max(0.0f, between), player = t.player;
        }
        if (ahead - kCarReach > nearest) break;
    }
    return nearest;
}

void TrafficCar::OnPhysicsStep() {
    CarController* car = Car();
    if (!car || !graph || lane < 0 || lane >= graph->LaneCount()) return;
    Advance();
    const float speed = car->Speed();
    const float length = graph->LaneLength(lane);
    const float limit = graph->lanes[lane].speedLimit;

    // Steering: aim at a point on the way ahead, further the faster it goes.
    const float lookAhead = std::clamp(3.0f + 0.6f * speed, 4.5f, 12.0f);
    const glm::vec3 target = transform().InverseTransformPoint(Along(lookAhead));
    const float alpha = std::atan2(target.x, target.z);
    const float wheels = glm::degrees(std::atan(2.0f * kWheelBase * std::sin(alpha) / lookAhead));
    const float lock =
        glm::mix(car->maxSteerAngle, car->highSpeedSteerAngle, std::clamp(std::abs(speed) / car->maxSpeed, 0.0f, 1.0f));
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
    if (nextLane < 0) {
        stopWithin(toLine - 0.5f);
        if (toLine < 1.0f && std::abs(speed) < 0.5f) done = true;
    } else if (beforeLine && !graph->IsGreen(lane, Time::time)) {
        // At amber: a car that cannot stop at the line any more goes on.
        const float stopping = speed * speed / (2 * braking * 1.6f);
        if (toLine > stopping - 0.5f) stopWithin(toLine - 1.0f);
    }
    bool forPlayer = false;
    const float range = std::max(12.0f, speed * speed / (2 * braking) + gap + 6.0f);
    const float clear = ObstacleAhead(range, forPlayer);
    if (clear < range) stopWithin(clear - gap * 0.5f);
    if (Time::time < hornUntil) want = 0;
    targetSpeed = want;
    stuckForPlayer = forPlayer && want < 0.1f && std::abs(speed) < 0.5f ? stuckForPlayer + Time::fixedDeltaTime : 0;

    float throttle = std::clamp((want - speed) * 0.4f, -1.0f, 1.0f);
    if (want < 0.1f && speed < 0.6f) throttle = 0; // stands on its hold brake; a pull back would reverse
    else if (throttle < 0 && speed < 0.6f) throttle = 0;
    car->SetExternalInput(throttle, steer);
}

void TrafficCar::OnContactEnter(Collision& contact) {
    if (!contact.rigidbody || glm::length(contact.relativeVelocity) < 1.5f) return;
    if (Time::time < hornUntil) return;
    hornUntil = Time::time + hornPause;
    Log::Info(gameObject()->name + " is struck by " +
              (contact.gameObject ? contact.gameObject->name : std::string("something")) + ": it stops and honks");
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
