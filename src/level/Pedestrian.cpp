#include "level/Pedestrian.h"
#include <algorithm>
#include <cmath>
#include "level/AmbientView.h"
#include "level/RoadGraph.h"
#include "level/TrafficCar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Animator.h"
#include "platform/nav/NavMesh.h"
#include "platform/packages/CarController.h"
#include "platform/physics/Rigidbody.h"

namespace dp {

namespace {
std::vector<Pedestrian*>& Enabled() {
    static std::vector<Pedestrian*> people;
    return people;
}
constexpr int kPavement = 1 << static_cast<int>(NavArea::Walkable);
constexpr float kCorner = 6.5f;    // from a junction's centre to the pavement's corner, along each road
constexpr float kAsideTime = 1.0f; // seconds a step aside takes
constexpr float kCarHalfWidth = 1.8f;
} // namespace

const std::vector<Pedestrian*>& Pedestrian::All() {
    return Enabled();
}

void Pedestrian::OnEnable() {
    Enabled().push_back(this);
}

void Pedestrian::OnDisable() {
    std::erase(Enabled(), this);
}

// A car moving towards it whose path it stands in: `away` is the way out of it, square to the car's way.
bool Pedestrian::CarComing(glm::vec3& away) const {
    const glm::vec3 me = transform().position();
    auto coming = [&](const CarController& car) {
        const auto* rb = car.GetComponent<Rigidbody>();
        if (!rb) return false;
        const glm::vec3 v(rb->velocity.x, 0, rb->velocity.z);
        const float speed = glm::length(v);
        if (speed < 1.5f) return false;
        const glm::vec3 way = v / speed, to = me - car.transform().position();
        const float ahead = glm::dot(to, way);
        const glm::vec3 side(way.z, 0, -way.x);
        const float off = glm::dot(to, side);
        if (ahead < 0 || ahead > carWatch + speed || std::abs(off) > kCarHalfWidth) return false;
        away = off >= 0 ? side : -side;
        return true;
    };
    if (const CarController* car = CarController::Live(); car && coming(*car)) return true;
    for (const TrafficCar* t : TrafficCar::All())
        if (const CarController* car = t->Car(); car && coming(*car)) return true;
    return false;
}

void Pedestrian::NextPlace(NavMeshAgent& agent) {
    const glm::vec3 me = transform().position();
    if (plan.empty()) {
        const RoadGraph* graph = RoadGraph::instance.get();
        const RoadNode* junction = nullptr;
        float nearest = 40.0f;
        if (graph && ambient::Range(0.0f, 1.0f) < crossChance)
            for (const RoadNode& n : graph->nodes)
                if (float d = glm::length(n.position - me); d < nearest) nearest = d, junction = &n;
        if (junction) {
            // To its own corner of the junction, then over one of the two roads to the next corner.
            const float sx = me.x >= junction->position.x ? 1.0f : -1.0f;
            const float sz = me.z >= junction->position.z ? 1.0f : -1.0f;
            const glm::vec3 corner = junction->position + glm::vec3(sx * kCorner, 0, sz * kCorner);
            const bool overX = ambient::Range(0.0f, 1.0f) < 0.5f;
            const glm::vec3 across =
                junction->position + glm::vec3((overX ? -sx : sx) * kCorner, 0, (overX ? sz : -sz) * kCorner);
            // Only between two real corners: at the city's edge a junction has pavement on fewer sides.
            glm::vec3 from, to;
            if (ambient::OnPavement(corner, 1.0f, from) && ambient::OnPavement(across, 1.0f, to))
                plan = {from, to};
        }
        if (plan.empty()) {
            const float a = ambient::Range(0.0f, 6.2831853f),
                        r = ambient::Range(roamDistance * 0.3f, roamDistance);
            plan = {me + glm::vec3(std::sin(a) * r, 0, std::cos(a) * r)};
        }
        crossingNext = plan.size() == 2;
    }
    const glm::vec3 to = plan.front();
    plan.erase(plan.begin());
    const bool crossing = plan.empty() && crossingNext;
    agent.areaMask = crossing ? kAllAreas : kPavement;
    if (!agent.SetDestination(to) || agent.Path().status != NavMeshPathStatus::Complete) {
        plan.clear(); // somewhere it cannot walk to: it picks again next frame
        agent.ResetPath();
    }
}

void Pedestrian::OnUpdate() {
    auto* agent = GetComponent<NavMeshAgent>();
    if (!agent) return;
    const double now = Time::time;
    if (asideUntil > 0) {
        if (now < asideUntil) {
            transform().Translate(aside * (sideStep * Time::deltaTime));
            return;
        }
        asideUntil = 0;
        plan.clear();
    }
    glm::vec3 away;
    // A look round for cars ten times a second is soon enough to step aside at a walk.
    if (now >= nextLook && (nextLook = now + 0.1, CarComing(away))) {
        agent->ResetPath();
        aside = away;
        asideUntil = now + kAsideTime;
        ++stepsAside;
        return;
    }
    agent->speed = walkSpeed;
    if (!agent->hasPath() || agent->remainingDistance() < 0.3f) NextPlace(*agent);
    if (auto* animator = GetComponent<Animator>())
        animator->SetFloat("speed", agent->hasPath() ? walkSpeed : 0.0f);
}

void Pedestrian::Describe(TypeInfo<Pedestrian>& t) {
    t.Field("walkSpeed", &Pedestrian::walkSpeed);
    t.Field("roamDistance", &Pedestrian::roamDistance);
    t.Field("crossChance", &Pedestrian::crossChance);
    t.Field("carWatch", &Pedestrian::carWatch);
    t.Field("sideStep", &Pedestrian::sideStep);
}

DP_COMPONENT(Pedestrian);

} // namespace dp
