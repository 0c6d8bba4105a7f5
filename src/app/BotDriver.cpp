#include "app/BotDriver.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <queue>
#include "level/RoadGraph.h"
#include "level/TrafficCar.h"
#include "app/BotFind.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/packages/CarController.h"
#include "platform/packages/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace dp {

namespace {

constexpr float kCruise = 11.0f;       // metres per second on a straight
constexpr float kTurnSpeed = 5.0f;     // into a corner that turns
constexpr float kCornerReached = 3.0f; // metres: steer for the corner after it
constexpr float kClearance = 2.2f;     // metres kept off the inside of a turn
constexpr float kFeel = 4.0f;          // metres felt for walls either side ahead
constexpr float kShyness = 0.8f;       // steer away from a wall touching the car
constexpr double kNoHeadway = 3.0;     // seconds without a metre of headway before backing up
constexpr double kBackUp = 2.0;        // seconds of reversing
constexpr int kBackUps = 3;            // tries before the car counts as stuck
constexpr double kTurnRoundFor = 20.0; // seconds a turn in the road may take before the headway counts
constexpr int64_t kFeelEvery = 8;      // frames between two feels for the walls

constexpr int kRoads = 1 << static_cast<int>(NavArea::Road);

const MinimapRoute* Route() {
    return BotFind<MinimapRoute>::First(true);
}

// Signed angle, in radians on the ground, from heading `from` to heading `to`; positive turns right.
float TurnAngle(glm::vec3 from, glm::vec3 to) {
    const float a = std::atan2(to.x, to.z) - std::atan2(from.x, from.z);
    return std::remainder(a, 2.0f * static_cast<float>(M_PI));
}

glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

// Where to steer for corner i: the route hugs what it turns round as closely as a walker can, so the car
// keeps its width off the inside of each turn.
glm::vec3 Aim(const std::vector<glm::vec3>& corners, size_t i) {
    if (i == 0 || i + 1 >= corners.size()) return corners[i];
    const glm::vec3 in = Flat(corners[i] - corners[i - 1]), out = Flat(corners[i + 1] - corners[i]);
    if (glm::length(in) < 0.01f || glm::length(out) < 0.01f) return corners[i];
    const glm::vec3 outside = glm::normalize(in) - glm::normalize(out);
    if (glm::length(outside) < 0.3f) return corners[i];
    return corners[i] + glm::normalize(outside) * kClearance;
}

// How far to steer away from what is close ahead on either side, as a driver keeps off a wall.
float Shy(const CarController& car) {
    const GameObject* go = car.gameObject();
    const glm::vec3 from = go->transform.position() + glm::vec3(0, 0.6f, 0);
    const glm::vec3 f = go->transform.forward();
    const float heading = std::atan2(f.x, f.z);
    float bias = 0;
    for (const float side : {0.5f, 1.0f, -0.5f, -1.0f}) {
        const glm::vec3 way(std::sin(heading + side), 0.0f, std::cos(heading + side));
        RaycastHit hit;
        if (Physics::Raycast(from, way, hit, kFeel, kAllLayers, go))
            bias -= (side > 0 ? 1.0f : -1.0f) * (1.0f - glm::length(hit.point - from) / kFeel);
    }
    return bias * kShyness;
}

} // namespace

void BotDriver::Begin(double now) {
    nextWay = now;
    lastProgress = now;
    bestLeft = 1e9f;
    backingUntil = -1;
    backUps = 0;
    turning = 0;
}

float BotDriver::RouteLeft() {
    const MinimapRoute* route = Route();
    if (!route || !route->destinationPoint || route->Path().corners.size() < 2) return -1;
    return route->Path().Length();
}

bool BotDriver::Steer(double now, Controls& controls, std::string& why, bool toKerb) {
    const CarController* car = CarController::Live();
    if (!car) return why = "no car is being driven", false;
    const MinimapRoute* route = Route();
    if (!route || !route->destinationPoint || route->Path().corners.size() < 2) {
        Stop(controls);
        return true; // the route is being worked out again
    }
    const glm::vec3 at = car->gameObject()->transform.position();
    // A new end (a parcel taken, a stop made) is a new drive: its headway counts from here.
    const glm::vec3 goal = route->destinationPoint->transform.position();
    if (glm::length(goal - lastGoal) > 1.0f) {
        lastGoal = goal;
        Begin(now);
    }
    const NavMeshPath& way = Way(*route, at, now, toKerb);
    const std::vector<glm::vec3>& corners = way.corners;
    // A bay a few metres behind (a possessed man stops the car past his bay): straight back along the lane,
    // as turning in the road would put the car on the kerb.
    const glm::vec3 end = Flat(corners.back() - at);
    const glm::vec3 nose = Flat(car->gameObject()->transform.forward());
    if (glm::length(end) < 15.0f && glm::dot(end, nose) < -0.9f * glm::length(end) &&
        glm::length(end) > 0.5f) {
        controls = {car->Speed() > 0.5f ? -1.0f : -0.4f, 0.0f};
        return Headway(*car, now, way.Length(), controls, why);
    }
    size_t next = 1;
    while (next + 1 < corners.size() && glm::length(Flat(Aim(corners, next) - at)) < kCornerReached)
        ++next;
    const bool last = next + 1 == corners.size();
    const glm::vec3 after = last ? glm::vec3(0.0f) : Aim(corners, next + 1);
    if (TurnRound(*car, Aim(corners, next), now, controls)) return true;
    // Walls are felt a few times a second, as a driver glances: every ray first brings the whole physics
    // world up to date.
    if (Time::frameCount - feltAt >= kFeelEvery || Time::frameCount < feltAt)
        shy = Shy(*car), feltAt = Time::frameCount;
    controls = Toward(*car, Aim(corners, next), last ? nullptr : &after, last);
    // Waiting behind a car (at a light, for one turning) is no lack of headway.
    if (TrafficAllows(*car) < 1.0f && now >= backingUntil) lastProgress = now;
    return Headway(*car, now, way.Length(), controls, why);
}

// The route is a walker's: it cuts over pavements and through alleys a car cannot pass. The driver keeps to
// the roads on the way to the route's end, as a player reads the map, and follows the route itself only
// where no road leads there.
// The way along the traffic's lanes, as a player drives by the map: from the lane the car is on, going its
// way, through the junctions to the lane nearest the end, then to the end itself. False without lanes there.
namespace {

constexpr float kTurnRound = 30.0f; // metres a turn in the road is worth: cheaper than most blocks round
constexpr float kCrossOver = 12.0f; // metres worth pulling over the road to an end on its far side

// Metres along the lane nearest to p, by its points.
float Along(const RoadGraph& graph, int lane, const glm::vec3& p) {
    float best = 1e9f, metres = 0, run = 0;
    const std::vector<glm::vec3>& pts = graph.lanes[lane].points;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const glm::vec3 a = Flat(pts[i]), b = Flat(pts[i + 1]), q = Flat(p);
        const float len = glm::length(b - a);
        const float t = len > 0 ? std::clamp(glm::dot(q - a, b - a) / (len * len), 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(a + (b - a) * t - q);
        if (d < best) best = d, metres = run + t * len;
        run += len;
    }
    return metres;
}

} // namespace

// The way along the traffic's lanes, as a player drives by the map: from the lane the car is on, through the
// junctions, to a lane by the end, then to the end itself. The car may turn round in the road first, and may
// pull over the road to an end on the far kerb, where either costs less than going round a block. False
// without lanes there.
bool BotDriver::LaneWay(const glm::vec3& at, const glm::vec3& heading, const glm::vec3& end,
                        NavMeshPath& way) {
    const RoadGraph* graph = RoadGraph::instance.get();
    if (!graph || !graph->IsValid() || graph->LaneCount() == 0) return false;
    const int count = graph->LaneCount();
    // The nearest lane each way: along the car's heading, and against it (after a turn in the road).
    int ahead = -1, back = -1;
    float aheadD = 12.0f, backD = 12.0f, goalD = 1e9f;
    std::vector<float> endD(count), fromM(count, 0.0f), toM(count, 0.0f);
    for (int i = 0; i < count; ++i) {
        endD[i] = graph->DistanceTo(i, end);
        goalD = std::min(goalD, endD[i]);
        const float d = graph->DistanceTo(i, at);
        if (d >= std::max(aheadD, backD)) continue;
        const float along = glm::dot(Flat(graph->DirectionAt(i, Along(*graph, i, at))), heading);
        if (along >= 0 && d < aheadD) aheadD = d, ahead = i;
        if (along < 0 && d < backD) backD = d, back = i;
    }
    if (ahead < 0 && back < 0) return false;
    // The lanes an end can be reached from, and what pulling over from each costs.
    std::vector<float> extra(count, -1.0f);
    for (int i = 0; i < count; ++i)
        if (endD[i] < goalD + 7.0f)
            extra[i] = endD[i] <= goalD + 0.5f ? 0.0f : kCrossOver, toM[i] = Along(*graph, i, end);
    // Fewest metres over the lanes, never straight back the way a lane came. cost: at a lane's start.
    std::vector<float> cost(count, 1e9f);
    std::vector<int> prev(count, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    float best = 1e9f;
    int bestGoal = -1, bestStart = -1; // bestGoal == bestStart with no junction between
    for (const int start : {ahead, back}) {
        if (start < 0) continue;
        const float turn = start == back ? kTurnRound : 0.0f;
        fromM[start] = Along(*graph, start, at);
        if (extra[start] >= 0 && toM[start] >= fromM[start]) {
            const float direct = turn + toM[start] - fromM[start] + extra[start];
            if (direct < best) best = direct, bestGoal = bestStart = start;
        }
        const float out = turn + graph->LaneLength(start) - fromM[start];
        for (const int next : graph->LanesAfter(start)) {
            if (graph->ToNode(next) == graph->FromNode(start)) continue;
            if (out < cost[next]) cost[next] = out, prev[next] = start, open.push({out, next});
        }
    }
    while (!open.empty()) {
        const auto [c, lane] = open.top();
        open.pop();
        if (c > cost[lane]) continue;
        if (c >= best) break;
        if (extra[lane] >= 0 && c + toM[lane] + extra[lane] < best)
            best = c + toM[lane] + extra[lane], bestGoal = lane, bestStart = -1;
        const float out = c + graph->LaneLength(lane);
        for (const int next : graph->LanesAfter(lane)) {
            if (graph->ToNode(next) == graph->FromNode(lane)) continue;
            if (out < cost[next]) cost[next] = out, prev[next] = lane, open.push({out, next});
        }
    }
    if (bestGoal < 0) return false;
    std::vector<int> lanes = {bestGoal};
    if (bestStart < 0)
        for (int lane = prev[bestGoal]; lane >= 0 && lanes.size() <= static_cast<size_t>(count);
             lane = lane == ahead || lane == back ? -1 : prev[lane])
            lanes.insert(lanes.begin(), lane);
    const float from = fromM[lanes.front()], to = toM[bestGoal];
    way.Clear();
    way.corners.push_back(at);
    for (size_t k = 0; k < lanes.size(); ++k) {
        const std::vector<glm::vec3>& pts = graph->lanes[lanes[k]].points;
        float run = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            if (i > 0) run += glm::length(Flat(pts[i] - pts[i - 1]));
            if (k == 0 && run <= from + 2.0f) continue;
            if (k + 1 == lanes.size() && run >= to - 2.0f) break;
            way.corners.push_back(pts[i]);
        }
    }
    way.corners.push_back(end);
    way.status = NavMeshPathStatus::Complete;
    return true;
}

const NavMeshPath& BotDriver::Way(const MinimapRoute& route, const glm::vec3& at, double now, bool toKerb) {
    if (now >= nextWay) {
        nextWay = now + route.updateInterval;
        const glm::vec3 end = route.destinationPoint->transform.position();
        const CarController* car = CarController::Live();
        if (car && LaneWay(at, Flat(car->gameObject()->transform.forward()), end, roads)) return roads;
        if (!NavMesh::CalculatePath(at, end, kRoads, roads) ||
            (roads.status != NavMeshPathStatus::Complete &&
             !(toKerb && roads.status == NavMeshPathStatus::Partial)))
            roads.Clear();
    }
    return roads.corners.size() >= 2 ? roads : route.Path();
}

// The way on is behind, or too sharp a turn to make: a turn in the road, forward on full lock and back on
// the other, slowly, until the way on is ahead. True while it lasts.
bool BotDriver::TurnRound(const CarController& car, const glm::vec3& target, double now, Controls& c) {
    const glm::vec3 to = Flat(target - car.gameObject()->transform.position());
    const float angle = TurnAngle(Flat(car.gameObject()->transform.forward()), to);
    const float speed = car.Speed();
    if (turning == 0) {
        if (!(std::abs(angle) > 2.0f || (std::abs(angle) > 1.2f && glm::length(to) < 6.0f))) return false;
        turning = 1, turnBegan = phaseBegan = now;
    }
    if (std::abs(angle) < 0.45f || now - turnBegan > kTurnRoundFor) {
        turning = 0;
        return false;
    }
    // The way left grows over a turn: headway counts afresh from its end.
    lastProgress = now, bestLeft = 1e9f;
    const float side = angle > 0 ? 1.0f : -1.0f;
    const double phase = now - phaseBegan;
    if (turning == 1) {
        c = {speed < 2.0f ? 0.5f : (speed > 3.0f ? -1.0f : 0.0f), side};
        if (phase > 0.8 && (speed < 0.3f || phase > 4.0 || Blocked(car, 1.0f))) turning = 2, phaseBegan = now;
    } else {
        c = {speed > -2.0f ? -0.6f : 0.0f, -side};
        if (phase > 0.8 && (speed > -0.3f || phase > 2.0 || Blocked(car, -1.0f)))
            turning = 1, phaseBegan = now;
    }
    return true;
}

// Something solid within a couple of metres off the car's nose (way 1) or its tail (way -1).
bool BotDriver::Blocked(const CarController& car, float way) {
    const GameObject* go = car.gameObject();
    RaycastHit hit;
    const glm::vec3 from = go->transform.position() + glm::vec3(0, 0.4f, 0);
    return Physics::Raycast(from, go->transform.forward() * way, hit, 3.3f, kAllLayers, go);
}

BotDriver::Controls BotDriver::Toward(const CarController& car, const glm::vec3& target,
                                      const glm::vec3* after, bool last) const {
    const glm::vec3 at = car.gameObject()->transform.position();
    const glm::vec3 to = Flat(target - at);
    const float distance = glm::length(to);
    const float angle = TurnAngle(Flat(car.gameObject()->transform.forward()), to);
    const float speed = car.Speed();
    float want = kCruise;
    if (after && std::abs(TurnAngle(to, Flat(*after - target))) > 0.5f && distance < 18.0f) want = kTurnSpeed;
    if (last) want = std::min(want, std::max(2.5f, distance * 0.5f));
    if (std::abs(angle) > 0.6f) want = std::min(want, 4.0f);
    want = std::min(want, TrafficAllows(car));
    Controls c;
    const bool behind = std::abs(angle) > 2.0f || (std::abs(angle) > 1.2f && distance < 6.0f);
    if (behind && speed < 3.0f) {
        // The way on is behind, or too sharp a turn to make: back round until it is ahead.
        c.throttle = -0.6f;
        c.steer = angle > 0 ? -1.0f : 1.0f;
        return c;
    }
    c.throttle = std::clamp(0.25f * (want - speed), -1.0f, 1.0f);
    if (c.throttle < 0 && speed < 1.0f) c.throttle = 0;
    c.steer = std::clamp(angle * 1.8f + shy, -1.0f, 1.0f);
    return c;
}

// Backs up a few times when the car gets no nearer; after that the car is stuck and the drive fails.
bool BotDriver::Headway(const CarController& car, double now, float left, Controls& controls,
                        std::string& why) {
    if (left < bestLeft - 1.0f) {
        // Ten metres won since the last back-up: the tries start again.
        if (backUps > 0 && left < backedAt - 10.0f) backUps = 0;
        bestLeft = left;
        lastProgress = now;
    }
    if (now < backingUntil) {
        controls = {-0.8f, backingSteer};
        return true;
    }
    if (now - lastProgress < kNoHeadway) return true;
    if (backUps == kBackUps) {
        const glm::vec3 at = car.gameObject()->transform.position();
        char text[128];
        std::snprintf(text, sizeof text, "the car is stuck at %.1f %.1f with %.0f m of the route left", at.x,
                      at.z, left);
        return why = text + WhatBlocks(car), false;
    }
    ++backUps;
    backedAt = left;
    const glm::vec3 at = car.gameObject()->transform.position();
    char text[96];
    std::snprintf(text, sizeof text, "no headway at %.1f %.1f: backing up", at.x, at.z);
    note = text;
    backingSteer = -controls.steer;
    backingUntil = now + kBackUp;
    lastProgress = now + kBackUp;
    controls = {-0.8f, backingSteer};
    return true;
}

// What is in front of the car, as ": blocked by PATH" (empty when nothing is).
std::string BotDriver::WhatBlocks(const CarController& car) {
    const GameObject* go = car.gameObject();
    RaycastHit hit;
    const glm::vec3 from = go->transform.position() + glm::vec3(0, 0.6f, 0);
    if (!Physics::Raycast(from, go->transform.forward(), hit, 6.0f, kAllLayers, go) || !hit.collider)
        return {};
    return ": blocked by " + hit.collider->gameObject()->Path();
}

float BotDriver::TrafficAllows(const CarController& car) {
    const glm::vec3 at = car.gameObject()->transform.position();
    const glm::vec3 f = glm::normalize(Flat(car.gameObject()->transform.forward()) + glm::vec3(0, 0, 1e-6f));
    float allowed = 99.0f;
    for (const TrafficCar* other : TrafficCar::All()) {
        const glm::vec3 d = Flat(other->gameObject()->transform.position() - at);
        const float ahead = glm::dot(d, f);
        const float side = std::abs(d.x * f.z - d.z * f.x);
        if (ahead > 0 && ahead < 16.0f && side < 2.6f)
            allowed = std::min(allowed, std::max(0.0f, (ahead - 6.5f) * 0.9f));
    }
    return allowed;
}

bool BotDriver::Stop(Controls& controls) {
    const CarController* car = BotFind<CarController>::First();
    const float speed = car ? car->Speed() : 0.0f;
    controls = {speed > 0.3f ? -1.0f : (speed < -0.3f ? 1.0f : 0.0f), 0.0f};
    return std::abs(speed) <= 0.3f;
}

} // namespace dp
