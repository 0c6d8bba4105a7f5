#include "app/BotWalker.h"
#include <cmath>
#include <cstdio>
#include "platform/engine/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/packages/OnFootCharacter.h"

namespace dp {

namespace {

constexpr double kNoHeadway = 5.0; // seconds without half a metre nearer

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

bool BotWalker::Toward(const glm::vec3& target, double now, glm::vec2& move, std::string& why) {
    glm::vec3 at;
    if (!Where(at)) return why = "nobody is on foot", false;
    // Round what stands in the way, over the walkable ground, to the next corner of the way there.
    glm::vec3 toward = target;
    if (now >= nextWay) {
        nextWay = now + 0.5;
        if (!NavMesh::CalculatePath(at, target, kAllAreas, way)) way.Clear();
    }
    for (size_t i = 1; i < way.corners.size(); ++i)
        if (glm::length(glm::vec2(way.corners[i].x - at.x, way.corners[i].z - at.z)) > 0.6f) {
            toward = way.corners[i];
            break;
        }
    const float distance = glm::length(glm::vec2(target.x - at.x, target.z - at.z));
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
    const auto* rig = Engine::Get().FindFirst<CharacterCameraRig>();
    const float yaw = rig ? glm::radians(rig->yaw) : 0.0f;
    const glm::vec2 u = glm::length(to) > 0.01f ? to / glm::length(to) : glm::vec2(0.0f);
    const float pace = distance > 2.0f ? 1.0f : 0.5f;
    move = pace *
           glm::vec2(u.x * std::cos(yaw) - u.y * std::sin(yaw), u.x * std::sin(yaw) + u.y * std::cos(yaw));
    return true;
}

} // namespace dp
