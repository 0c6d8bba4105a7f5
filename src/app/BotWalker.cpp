#include "app/BotWalker.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "app/BotFind.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/packages/OnFootCharacter.h"

namespace dp {

namespace {

constexpr double kNoHeadway = 9.0; // seconds without half a metre nearer
constexpr double kStepAside = 1.5; // seconds held up before stepping round what holds the hero

} // namespace

void BotWalker::Begin(double now) {
    lastProgress = now;
    best = 1e9f;
    nextWay = now;
    way.Clear();
}

bool BotWalker::Where(glm::vec3& at) {
    const OnFootCharacter* hero = OnFootCharacter::Live();
    if (hero) at = hero->gameObject()->transform.position();
    return hero != nullptr;
}

bool BotWalker::Toward(const glm::vec3& target, double now, glm::vec2& move, std::string& why,
                       bool straight) {
    glm::vec3 at;
    if (!Where(at)) return why = "nobody is on foot", false;
    // Round what stands in the way, over the walkable ground, to the next corner of the way there.
    glm::vec3 toward = target;
    // A new point to walk to: headway counts from here.
    if (glm::length(target - headFor) > 0.5f) headFor = target, best = 1e9f, lastProgress = now;
    if (straight) {
        way.Clear();
    } else if (now >= nextWay || glm::length(target - wayTo) > 0.5f) {
        nextWay = now + 0.5;
        wayTo = target;
        if (!NavMesh::CalculatePath(at, target, kAllAreas, way)) way.Clear();
    }
    for (size_t i = 1; i < way.corners.size(); ++i)
        if (glm::length(glm::vec2(way.corners[i].x - at.x, way.corners[i].z - at.z)) > 0.6f) {
            toward = way.corners[i];
            break;
        }
    // Headway is counted along the way there: round a building the straight distance grows a while.
    const float direct = glm::length(glm::vec2(target.x - at.x, target.z - at.z));
    const float distance = way.corners.size() >= 2 ? std::max(direct, way.Length()) : direct;
    glm::vec2 to(toward.x - at.x, toward.z - at.z);
    if (distance < best - 0.5f) {
        best = distance;
        lastProgress = now;
    }
    if (now - lastProgress > kNoHeadway) {
        char text[120];
        std::snprintf(text, sizeof text, "the hero gets no nearer at %.1f %.1f, %.1f m away", at.x, at.z,
                      distance);
        return why = text, false;
    }
    const auto* rig = BotFind<CharacterCameraRig>::First();
    const float yaw = rig ? glm::radians(rig->yaw) : 0.0f;
    glm::vec2 u = glm::length(to) > 0.01f ? to / glm::length(to) : glm::vec2(0.0f);
    // Held up (a car waiting for the hero to pass, someone in the way): a step aside, round it, then on.
    const double held = now - lastProgress;
    if (held > kStepAside && std::fmod(held, 2.0) < 1.2) {
        const float side = static_cast<int>(held / 2.0) % 2 ? 1.0f : -1.0f;
        u = glm::normalize(glm::vec2(u.y, -u.x) * side - u * 0.3f);
    }
    const float pace = distance > 2.0f ? 1.0f : 0.5f;
    move = pace *
           glm::vec2(u.x * std::cos(yaw) - u.y * std::sin(yaw), u.x * std::sin(yaw) + u.y * std::cos(yaw));
    return true;
}

} // namespace dp
