#include "platform/packages/CameraClearance.h"
#include <algorithm>
#include <cmath>
#include "platform/graphics/Camera.h"
#include "platform/physics/Physics.h"

namespace dp {

namespace {
// The eye stops this short of what it met, so the next sweep does not start touching it (a sweep that
// starts in contact meets it at once, whichever way it goes).
constexpr float kSkin = 0.05f;
} // namespace

float CameraClearance::Free(const glm::vec3& pivot, const glm::vec3& direction, float wanted,
                            const GameObject* ignore) const {
    RaycastHit hit;
    if (wanted > 0 && Physics::SphereCast(pivot, radius, direction, wanted, hit, ignore))
        return std::max(hit.distance - kSkin, 0.0f);
    return wanted;
}

float CameraClearance::Allowed(const glm::vec3& pivot, const glm::vec3& direction, float wanted,
                               const GameObject* ignore, float dt) {
    const float free = Free(pivot, direction, wanted, ignore);
    if (current < 0 || free <= current)
        current = free;
    else
        current += (free - current) * (1.0f - std::exp(-easeOutSharpness * std::max(dt, 0.0f)));
    current = std::min(current, wanted);
    return current;
}

glm::vec3 CameraClearance::Reach(const glm::vec3& from, const glm::vec3& to, const GameObject* ignore) const {
    const glm::vec3 way = to - from;
    const float length = glm::length(way);
    RaycastHit hit;
    if (length < 1e-4f || !Physics::SphereCast(from, radius, way / length, length, hit, ignore)) return to;
    return from + way / length * std::max(hit.distance - kSkin, 0.0f);
}

float NearPlaneReach(float nearClip, float verticalFovDegrees, float aspect) {
    const float t = std::tan(glm::radians(verticalFovDegrees) * 0.5f);
    return nearClip * std::sqrt(1.0f + t * t * (1.0f + aspect * aspect));
}

void CameraClearance::FitNearPlane(Camera& camera) const {
    if (camera.orthographic) return;
    const float reach = NearPlaneReach(1.0f, camera.fieldOfView, camera.Aspect());
    // A little inside the sphere, and never so near that the depth buffer runs out of precision.
    const float fits = std::max(0.9f * radius / reach, 0.05f);
    camera.nearClipPlane = std::min(camera.nearClipPlane, fits);
}

} // namespace dp
