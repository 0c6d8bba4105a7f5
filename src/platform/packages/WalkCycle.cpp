#include "platform/packages/WalkCycle.h"
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Animator.h"
#include "platform/graphics/Renderers.h"
#include "platform/physics/Rigidbody.h"

namespace dp {

namespace {
// How quickly the measured speed follows the real one: steady through uneven frames, quick to stop.
constexpr float kSpeedSharpness = 10.0f;
// A jump further than this in one frame is the figure being put somewhere, not walking.
constexpr float kTeleport = 2.0f;
} // namespace

void WalkCycle::OnEnable() {
    placed = false;
    speed = 0;
    if (rest.empty()) TakeRestPose();
}

void WalkCycle::TakeRestPose() {
    rest.clear();
    // The limbs' meshes, found once: they are dressed every frame the clothes may have changed.
    auto meshes = [](const Ref<GameObject>& a, const Ref<GameObject>& b) {
        std::vector<Ref<MeshRenderer>> out;
        for (const Ref<GameObject>* limb : {&a, &b})
            if (*limb)
                for (MeshRenderer* r : (*limb)->GetComponentsInChildren<MeshRenderer>(true))
                    out.emplace_back(r);
        return out;
    };
    legRenderers = meshes(leftLeg, rightLeg);
    armRenderers = meshes(leftArm, rightArm);
    for (int i = 0; i < transform().childCount(); ++i) {
        Transform* t = transform().GetChild(i);
        rest.push_back({Ref<GameObject>(t->gameObject()), t->localPosition, t->localRotation, t->localScale});
    }
}

const WalkCycle::Rest* WalkCycle::RestOf(const GameObject* part) const {
    for (const Rest& r : rest)
        if (r.part.get() == part) return &r;
    return nullptr;
}

void WalkCycle::Dress(const std::vector<Ref<MeshRenderer>>& limbs, const Ref<MeshRenderer>& like) {
    if (!like) return;
    for (const Ref<MeshRenderer>& r : limbs)
        if (r && r.get() != like.get() && !(r->material == like->material)) r->material = like->material;
}

glm::vec3 WalkCycle::Where() const {
    // Seen from a vehicle carrying her (a body that physics moves, above her), so sitting in a moving car
    // is not walking; the hero's own kinematic body is what walks him, so it does not count.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const auto* body = t->gameObject()->GetComponent<Rigidbody>(); body && !body->isKinematic)
            return t->InverseTransformPoint(transform().position());
    return transform().position();
}

void WalkCycle::OnLateUpdate() {
    const float dt = Time::deltaTime;
    const glm::vec3 at = Where();
    if (!placed) {
        lastPosition = at;
        placed = true;
    }
    if (dt <= 0) return; // paused: hold the pose
    glm::vec3 moved = at - lastPosition;
    lastPosition = at;
    moved.y = 0;
    const float step = glm::length(moved);
    const float measured = step > kTeleport ? 0.0f : step / dt;
    speed += (measured - speed) * (1.0f - std::exp(-kSpeedSharpness * dt));
    if (speed < 0.02f) speed = 0;
    if (animator && animator->HasParameter("speed")) animator->SetFloat("speed", speed);

    clock += dt;
    if (step <= kTeleport)
        phase = std::fmod(phase + step / strideLength * glm::two_pi<float>(), glm::two_pi<float>());
    // How much of a walk: 0 standing, 1 at walking pace, a bit more running.
    const float stride = std::clamp(speed / walkingPace, 0.0f, 1.5f);
    const float still = std::clamp(1.0f - speed / 0.5f, 0.0f, 1.0f);
    const float swing = std::sin(phase);
    // Two bobs a cycle, one each foot: lowest as the feet pass, highest on the stride.
    const float bob = bobHeight * stride * (std::abs(std::cos(phase)) - 0.5f);
    const float breath = std::sin(clock * breathRate * glm::two_pi<float>());

    for (const Rest& r : rest) {
        if (!r.part) continue;
        Transform& t = r.part->transform;
        t.localPosition = r.position + glm::vec3(0, bob + 0.006f * breath * still, 0);
    }
    auto pose = [&](const Ref<GameObject>& limb, float degrees, float sideways) {
        const Rest* r = limb ? RestOf(limb.get()) : nullptr;
        if (!r) return;
        limb->transform.localRotation = r->rotation *
                                        glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)) *
                                        glm::angleAxis(glm::radians(sideways), glm::vec3(0, 0, 1));
    };
    // Legs swing opposite each other, each arm with the other side's leg; standing, the arms hang a touch
    // away from the body and drift with the breath.
    const float legs = legSwing * stride * swing, arms = armSwing * stride * swing;
    const float hang = 4.0f + 1.5f * breath * still;
    pose(leftLeg, legs, 0);
    pose(rightLeg, -legs, 0);
    pose(leftArm, -arms, -hang);
    pose(rightArm, arms, hang);
    if (const Rest* r = chest ? RestOf(chest.get()) : nullptr)
        chest->transform.localScale =
            r->scale * glm::vec3(1.0f + 0.015f * breath * still, 1.0f, 1.0f + 0.03f * breath * still);
    if (const Rest* r = head ? RestOf(head.get()) : nullptr) {
        const float sway = std::sin(clock * 0.37f * glm::two_pi<float>()) * 2.5f * still;
        head->transform.localRotation = r->rotation * glm::angleAxis(glm::radians(sway), glm::vec3(0, 1, 0));
    }
    Dress(legRenderers, legsLike);
    Dress(armRenderers, armsLike);
}

void WalkCycle::Describe(TypeInfo<WalkCycle>& t) {
    t.Field("leftLeg", &WalkCycle::leftLeg);
    t.Field("rightLeg", &WalkCycle::rightLeg);
    t.Field("leftArm", &WalkCycle::leftArm);
    t.Field("rightArm", &WalkCycle::rightArm);
    t.Field("chest", &WalkCycle::chest);
    t.Field("head", &WalkCycle::head);
    t.Field("legsLike", &WalkCycle::legsLike);
    t.Field("armsLike", &WalkCycle::armsLike);
    t.Field("animator", &WalkCycle::animator);
    t.Field("strideLength", &WalkCycle::strideLength);
    t.Field("legSwing", &WalkCycle::legSwing);
    t.Field("armSwing", &WalkCycle::armSwing);
    t.Field("bobHeight", &WalkCycle::bobHeight);
    t.Field("walkingPace", &WalkCycle::walkingPace);
    t.Field("breathRate", &WalkCycle::breathRate);
    t.Field("speed", &WalkCycle::speed);
    t.Field("phase", &WalkCycle::phase);
}

DP_COMPONENT(WalkCycle);

} // namespace dp
