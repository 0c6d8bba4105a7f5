#include "level/ArrowRotation.h"
#include <glm/gtc/quaternion.hpp>
#include "core/Panel.h"

namespace dp {

void ArrowRotation::OnStart() {
    instance = Ref<ArrowRotation>(this);
}

void ArrowRotation::OnUpdate() {
    if (!target) {
        SetPanel(arrowContent, false);
        return;
    }
    SetPanel(arrowContent, true);
    const glm::vec3 direction = target->transform.position() - transform().position();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Straight above or below, or on top of it: no heading to take, keep the last one.
    if (glm::length(glm::cross(direction, up)) < 1e-5f) return;
    transform().SetRotation(glm::quatLookAtLH(glm::normalize(direction), up));
}

void ArrowRotation::Describe(TypeInfo<ArrowRotation>& t) {
    t.Field("target", &ArrowRotation::target);
    t.Field("arrowContent", &ArrowRotation::arrowContent);
    t.Method("SetTarget", &ArrowRotation::SetTarget);
    t.Method("RemoveTarget", &ArrowRotation::RemoveTarget);
}

DP_COMPONENT(ArrowRotation);

} // namespace dp
