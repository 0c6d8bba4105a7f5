/*
 * Picks the place the player is heading for, points the chevron at it and puts the remaining
 * distance on the HUD. Target decides the goal for both components, so arrow and figure agree.
 * TargetDistance finds the arrow through the shared instance, which is set when the arrow starts;
 * until then it counts as having no target.
 */
#include "level/ArrowRotation.h"
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include "core/Panel.h"
#include "platform/engine/Engine.h"
#include "platform/packages/Minimap.h"
#include "platform/ui/Widgets.h"

namespace dp {

void ArrowRotation::OnStart() {
    instance = Ref<ArrowRotation>(this);
}

MinimapRoute* ArrowRotation::Route() const {
    // Looked up on first need and kept; while none is found, the next call searches again.
    if (!route) route = Ref<MinimapRoute>(Engine::Get().FindFirst<MinimapRoute>(true));
    return route.get();
}

GameObject* ArrowRotation::Target() const {
    if (target) return target.get();
    const MinimapRoute* r = Route();
    return r && r->isRouteShown ? r->destinationPoint.get() : nullptr;
}

float ArrowRotation::DistanceToTarget() const {
    const GameObject* goal = Target();
    if (!goal) return 0;
    auto flat = [](glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); };
    const glm::vec3 from = transform().position(), to = goal->transform.position();
    // The route's length counts only when it leads to this goal; a target set by hand elsewhere is
    // measured straight.
    const MinimapRoute* r = Route();
    // The route is worked out every half second from where the player was: its first corner is behind.
    if (r && r->isRouteShown && r->destinationPoint.get() == goal && r->Path().corners.size() >= 2) {
        const auto& c = r->Path().corners;
        // With corners c0, c1, c2 the sum is player to c1, c1 to c2, then c2 to the goal itself.
        float along = flat(from, c[1]);
        for (size_t i = 1; i + 1 < c.size(); ++i)
            along += flat(c[i], c[i + 1]);
        return along + flat(c.back(), to);
    }
    return flat(from, to);
}

void ArrowRotation::OnUpdate() {
    const GameObject* goal = Target();
    // Set before the early return, so the chevron also goes away when the target does.
    SetPanel(arrowContent, goal != nullptr);
    if (!goal) return;
    // Level, so that it reads as a chevron from the camera however near the target is.
    glm::vec3 direction = goal->transform.position() - transform().position();
    direction.y = 0;
    // On top of it: no heading to take, keep the last one.
    if (glm::length(direction) < 1e-4f) return;
    transform().SetRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void ArrowRotation::Describe(TypeInfo<ArrowRotation>& t) {
    t.Field("target", &ArrowRotation::target);
    t.Field("arrowContent", &ArrowRotation::arrowContent);
    t.Method("SetTarget", &ArrowRotation::SetTarget);
    t.Method("RemoveTarget", &ArrowRotation::RemoveTarget);
}

std::string TargetDistance::Text(float metres) {
    const float m = std::max(metres, 0.0f);
    // 99.6 rounds to 100; from there 104 still shows 100 and 236 shows 240.
    const long shown = m < 100.0f ? std::lround(m) : std::lround(m / 10.0f) * 10;
    return std::to_string(shown) + " m";
}

void TargetDistance::OnLateUpdate() {
    const ArrowRotation* arrow = ArrowRotation::instance.get();
    bool has = arrow && arrow->Target();
    for (const Ref<GameObject>& panel : hideWhile)
        if (panel && panel->activeInHierarchy()) has = false;
    Label* text = label ? label.get() : GetComponent<Label>();
    if (has && text) text->text = Text(arrow->DistanceToTarget());
    // Never switches off its own object, which would stop this update from bringing the figure
    // back.
    if (shown && shown.get() != gameObject() && shown->activeSelf() != has) shown->SetActive(has);
}

void TargetDistance::Describe(TypeInfo<TargetDistance>& t) {
    t.Field("label", &TargetDistance::label);
    t.Field("shown", &TargetDistance::shown);
    t.Field("hideWhile", &TargetDistance::hideWhile);
}

DP_COMPONENT(ArrowRotation);
DP_COMPONENT(TargetDistance);

} // namespace dp
