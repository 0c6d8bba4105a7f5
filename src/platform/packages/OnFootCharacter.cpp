/*
 * Moves a walking character, holds a camera behind it and turns fingers into input for both. The
 * overlay passes the stick to the character and drags to the rig's yaw; each physics step the
 * character turns its input by that yaw, sweeps its capsule along, settles on the ground and
 * reports its velocity to the animator. In late update the rig places the eye, asking `clearance`
 * how far out it may stand. Walking reads `yaw` but not the extra `swing`, so the camera can move
 * round an obstacle without bending the hero's path. A cutscene that owns the camera holds back
 * both movement and drags.
 */
#include "platform/packages/OnFootCharacter.h"
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Animator.h"
#include "platform/graphics/Camera.h"
#include "platform/packages/Cutscene.h"
#include "platform/packages/Fingers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectLayout.h"

namespace dp {

namespace {

// Gap in metres kept to walls. The cast shapes are thinner by this much and moves stop short by
// it, so the next cast does not begin in contact: a wall hit at 0.10 allows a move of 0.07.
constexpr float kSkin = 0.03f;

std::vector<OnFootCharacter*>& Enabled() {
    static std::vector<OnFootCharacter*> list;
    return list;
}

// Only shortens: two keys held give (1, 1) and become (0.71, 0.71), while a half-pushed stick
// keeps its smaller length and so its slower pace.
glm::vec2 ClampLength(glm::vec2 v) {
    return glm::length(v) > 1.0f ? glm::normalize(v) : v;
}

// The capsule as the collider gives it: radius, and the heights of its two cap centres above the feet.
struct Capsule {
    float radius = 0.35f, low = 0.35f, high = 1.45f;
};
Capsule CapsuleOf(const GameObject& go) {
    Capsule c;
    if (auto* col = go.GetComponent<CapsuleCollider>()) {
        const float s = go.transform.lossyScale().y;
        c.radius = col->radius * std::max(go.transform.lossyScale().x, go.transform.lossyScale().z);
        // A height below two radii leaves no straight part, and the capsule becomes a sphere.
        const float half = std::max(col->height * s * 0.5f - c.radius, 0.0f);
        c.low = col->center.y * s - half;
        c.high = col->center.y * s + half;
    }
    return c;
}

} // namespace

// The one enabled longest ago of those still enabled, or null when there is none.
OnFootCharacter* OnFootCharacter::Live() {
    return Enabled().empty() ? nullptr : Enabled().front();
}

glm::vec2 OnFootCharacter::MoveInput() const {
    // While a cutscene has the screen the hero stands where he is.
    if (Cutscene::OwnsCamera()) return glm::vec2(0.0f);
    const glm::vec2 keys(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    // Clamped after adding, so keys and stick together are no faster than either at full.
    return ClampLength(keys + overlayMove + externalMove);
}

void OnFootCharacter::OnEnable() {
    Enabled().push_back(this);
    // Starts as if falling from rest; the first physics step finds the ground.
    verticalSpeed = 0;
    isGrounded = false;
}

void OnFootCharacter::OnDisable() {
    std::erase(Enabled(), this);
    velocity = glm::vec3(0.0f);
}

void OnFootCharacter::OnPhysicsStep() {
    const float dt = Time::deltaTime;
    // Also guards the division by `dt` that gives the velocity.
    if (dt <= 0) return;
    const GameObject* self = gameObject();
    const Capsule cap = CapsuleOf(*self);
    const float r = std::max(cap.radius - kSkin, 0.05f);
    glm::vec3 pos = transform().position();
    const glm::vec3 start = pos;

    // Which way: the input turned by the view's heading.
    const glm::vec2 input = MoveInput();
    const float viewYaw = cameraRig ? glm::radians(cameraRig->yaw) : 0.0f;
    // Yaw 0 looks along +z with +x to the right; yaw 90 looks along +x with -z to the right.
    const glm::vec3 forward(std::sin(viewYaw), 0, std::cos(viewYaw)),
        right(std::cos(viewYaw), 0, -std::sin(viewYaw));
    const glm::vec3 wish = right * input.x + forward * input.y;
    const float strength = glm::length(input);
    // `wish` keeps the input's length, so 0.4 on the stick walks at 0.4 of walkSpeed; past
    // runThreshold the same scaling applies to runSpeed.
    const glm::vec3 horizontal = wish * (strength > runThreshold ? runSpeed : walkSpeed);

    // A very light push still moves the hero but does not turn him.
    if (strength > 0.1f) {
        const float want = std::atan2(wish.x, wish.z);
        const glm::vec3 f = transform().forward();
        const float have = std::atan2(f.x, f.z);
        // Takes the short way round: from 170 to -170 degrees the plain difference is -340, which
        // becomes 20.
        const float turn = std::remainder(want - have, glm::two_pi<float>());
        const float most = glm::radians(turnSpeed) * dt;
        const float yaw = have + std::clamp(turn, -most, most);
        transform().SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    }

    // Across: sweep the capsule (lifted by the step height, so kerbs do not stop it) and slide along walls.
    glm::vec3 delta = horizontal * dt;
    // Up to three passes, so a slide along one wall can meet another; whatever movement is left
    // after that is dropped.
    for (int i = 0; i < 3; ++i) {
        const float len = glm::length(delta);
        if (len < 1e-5f) break;
        const glm::vec3 dir = delta / len;
        const glm::vec3 lift(0, stepHeight, 0);
        RaycastHit hit;
        // Only the lower cap is lifted, so the head keeps its height. Taking the larger of cap
        // height and radius keeps the capsule from reaching below the feet, and the cast below
        // never lets the upper end sink under the lower.
        const glm::vec3 p1 = pos + glm::vec3(0, std::max(cap.low, cap.radius), 0) + lift;
        const glm::vec3 p2 = pos + glm::vec3(0, std::max(cap.high, cap.radius), 0);
        if (!Physics::CapsuleCast(p1, glm::max(p2, p1), r, dir, len + kSkin, hit, self)) {
            pos += delta;
            break;
        }
        // A wall already closer than the skin allows no travel, but does not push the hero back.
        const float travel = std::max(0.0f, hit.distance - kSkin);
        pos += dir * travel;
        // Flattened so that sliding never adds height. A nearly vertical normal has no sideways
        // direction to slide by, so the move ends there.
        glm::vec3 n(hit.normal.x, 0, hit.normal.z);
        if (glm::length(n) < 1e-4f) break;
        n = glm::normalize(n);
        delta -= dir * travel;
        // Takes out the part that runs into the wall: with (0.1, 0, 0.1) left and a normal of (-1,
        // 0, 0), (0, 0, 0.1) remains.
        delta -= n * glm::dot(delta, n);
    }

    // Down: find the ground under the feet; land on it, or fall.
    verticalSpeed = isGrounded ? 0.0f : verticalSpeed - gravity * dt;
    // The probe starts stepHeight up, so that much only brings it back to the feet. On the ground,
    // groundSnap is added to keep contact going downhill; in the air, this step's fall is added,
    // so 10 metres per second over 0.02 seconds looks 0.2 further and does not pass through a
    // floor.
    const float reach = stepHeight + (isGrounded ? groundSnap : 0.0f) + std::max(0.0f, -verticalSpeed * dt);
    const glm::vec3 probe = pos + glm::vec3(0, cap.radius + stepHeight, 0);
    RaycastHit ground;
    if (verticalSpeed <= 0 &&
        Physics::SphereCast(probe, r, glm::vec3(0, -1, 0), reach + kSkin, ground, self) &&
        ground.normal.y > 0.6f) {
        // The bottom of the sphere where it stopped. The test above takes only ground whose normal
        // rises past 0.6, a slope of up to about 53 degrees; on anything steeper he goes on
        // falling.
        pos.y = probe.y - ground.distance - r;
        isGrounded = true;
        verticalSpeed = 0;
    } else {
        pos.y += verticalSpeed * dt;
        isGrounded = false;
    }
    transform().SetPosition(pos);
    // Measured from the movement made, not the movement asked for, so a hero pressed against a
    // wall reports almost no speed to the animator.
    velocity = (pos - start) / dt;
    if (animator) {
        if (animator->HasParameter("speed"))
            animator->SetFloat("speed", glm::length(glm::vec2(velocity.x, velocity.z)));
        if (animator->HasParameter("grounded")) animator->SetBool("grounded", isGrounded);
    }
}

void OnFootCharacter::Describe(TypeInfo<OnFootCharacter>& t) {
    t.Field("walkSpeed", &OnFootCharacter::walkSpeed);
    t.Field("runSpeed", &OnFootCharacter::runSpeed);
    t.Field("runThreshold", &OnFootCharacter::runThreshold);
    t.Field("turnSpeed", &OnFootCharacter::turnSpeed);
    t.Field("gravity", &OnFootCharacter::gravity);
    t.Field("stepHeight", &OnFootCharacter::stepHeight);
    t.Field("groundSnap", &OnFootCharacter::groundSnap);
    t.Field("cameraRig", &OnFootCharacter::cameraRig);
    t.Field("animator", &OnFootCharacter::animator);
    t.Field("isGrounded", &OnFootCharacter::isGrounded);
    t.Field("velocity", &OnFootCharacter::velocity);
}

// ---------------------------------------------------------------- camera rig

void CharacterCameraRig::AddLook(float dx, float dy) {
    // Wrapped to within half a turn either way, so the angle does not grow with endless dragging.
    yaw = std::remainder(yaw + dx * lookSensitivity, 360.0f);
    pitch = std::clamp(pitch - dy * lookSensitivity, minPitch, maxPitch);
}

void CharacterCameraRig::SnapBehindTarget() {
    if (!target) return;
    const glm::vec3 f = target->transform.forward();
    yaw = glm::degrees(std::atan2(f.x, f.z));
    // The next late update then takes its swing and distance without easing.
    snap = true;
}

namespace {
// Yaw is applied outside pitch, so it turns about the world's up axis and the horizon stays level.
// Positive pitch looks down.
glm::quat ViewOf(float yawDegrees, float pitchDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
}
} // namespace

float CharacterCameraRig::WantedSwing(const glm::vec3& head) const {
    // A rig set closer than comfortDistance needs only its own distance clear.
    const float comfortable = std::min(distance, comfortDistance);
    auto freeAt = [&](float offset) {
        return clearance.Free(head, -(ViewOf(yaw + offset, pitch) * glm::vec3(0, 0, 1)), distance,
                              target.get());
    };
    if (freeAt(0) >= comfortable) return 0;
    // Keeps the present swing while it still serves, so the view does not flick between two sides
    // that are equally good.
    if (swingTarget != 0 && freeAt(swingTarget) >= comfortable) return swingTarget;
    float best = 0, bestFree = -1;
    // Smallest turns first, both sides at each size, so the first angle with enough room is also
    // the least disturbing.
    for (float offset : {30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 120.0f, -120.0f}) {
        const float free = freeAt(offset);
        if (free >= comfortable) return offset;
        // A wider turn must beat the best so far by more than 0.25 metres to replace it.
        if (free > bestFree + 0.25f) best = offset, bestFree = free;
    }
    // Swinging must gain over half a metre: with 1.0 free behind, 1.4 elsewhere leaves the view
    // there and 1.6 moves it.
    return bestFree > freeAt(0) + 0.5f ? best : 0.0f;
}

void CharacterCameraRig::OnLateUpdate() {
    if (!target) return;
    // Unscaled time keeps the view easing while game time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime;
    const glm::vec3 head = target->transform.position() + glm::vec3(0, height, 0);
    clearance.radius = eyeRadius;
    clearance.easeOutSharpness = easeOutSharpness;
    // Backed up against a wall, the view swings round the hero to where it can stand back and show him;
    // the way he walks stays with `yaw`, so a held direction never changes under the player's thumb.
    swingTarget = WantedSwing(head);
    // The eased share depends on elapsed time, so the pace is the same at different frame rates: a
    // sharpness of 6 over 1/60 second closes about 9.5% of the gap.
    if (snap)
        swing = swingTarget;
    else
        swing += (swingTarget - swing) * (1.0f - std::exp(-swingSharpness * dt));
    const glm::quat view = ViewOf(yaw + swing, pitch);
    const glm::vec3 back = -(view * glm::vec3(0, 0, 1));
    const glm::vec3 right = view * glm::vec3(1, 0, 0);
    // The view looks past the hero's right shoulder, so he stands to the left of the middle and never
    // hides what is ahead; against a wall on that side the shoulder point comes in to his head.
    const glm::vec3 pivot = clearance.Reach(head, head + right * shoulderOffset, target.get());
    if (snap) clearance.Reset();
    const float reach = clearance.Allowed(pivot, back, distance, target.get(), dt);
    Transform& self = transform();
    if (snap)
        orbit = reach;
    else
        orbit = glm::mix(orbit, reach, 1.0f - std::exp(-followSharpness * dt));
    // Easing may lag behind a wall that just came between: the eye is never further out than is clear.
    self.SetPosition(pivot + back * std::min(orbit, reach));
    // Eye, pivot and this point lie on one line, so drawing the eye in does not change the view's
    // direction.
    self.LookAt(pivot - back * lookAhead);
    if (Camera* eye = GetComponent<Camera>()) clearance.FitNearPlane(*eye);
    // Cleared last, since the swing, the clearance and the orbit each read it above.
    snap = false;
}

void CharacterCameraRig::Describe(TypeInfo<CharacterCameraRig>& t) {
    t.Field("target", &CharacterCameraRig::target);
    t.Field("distance", &CharacterCameraRig::distance);
    t.Field("height", &CharacterCameraRig::height);
    t.Field("pitch", &CharacterCameraRig::pitch);
    t.Field("yaw", &CharacterCameraRig::yaw);
    t.Field("followSharpness", &CharacterCameraRig::followSharpness);
    t.Field("lookSensitivity", &CharacterCameraRig::lookSensitivity);
    t.Field("minPitch", &CharacterCameraRig::minPitch);
    t.Field("maxPitch", &CharacterCameraRig::maxPitch);
    t.Field("shoulderOffset", &CharacterCameraRig::shoulderOffset);
    t.Field("lookAhead", &CharacterCameraRig::lookAhead);
    t.Field("eyeRadius", &CharacterCameraRig::eyeRadius);
    t.Field("easeOutSharpness", &CharacterCameraRig::easeOutSharpness);
    t.Field("comfortDistance", &CharacterCameraRig::comfortDistance);
    t.Field("swingSharpness", &CharacterCameraRig::swingSharpness);
    t.Method("SnapBehindTarget", &CharacterCameraRig::SnapBehindTarget);
}

// ---------------------------------------------------------------- overlay

bool CharacterControlOverlay::OnButton(const glm::vec2& point) {
    // A press that lands on a button presses it; only the free part of the screen turns the view.
    for (const PointerHit& hit : EventSystem::RaycastAll(point))
        if (hit.gameObject->GetComponentInParent<Selectable>()) return true;
    return false;
}

OnFootCharacter* CharacterControlOverlay::Character() const {
    return character ? character.get() : OnFootCharacter::Live();
}

void CharacterControlOverlay::OnUpdate() {
    const std::vector<Finger> fingers = CurrentFingers();
    auto find = [&](int id) -> const Finger* {
        for (auto& f : fingers)
            if (f.id == id) return &f;
        return nullptr;
    };
    const Finger* stick = find(stickFinger);
    const Finger* look = find(lookFinger);
    // -2 means no finger, because -1 is already the mouse. A finger that has gone gives up its
    // role here, so a new press can take it in the same frame.
    if (!stick) stickFinger = -2;
    if (!look) lookFinger = -2;
    for (auto& f : fingers) {
        if (!f.began) continue;
        // The joystick is tried first, and a finger that holds it cannot also turn the view.
        if (!stick && OnControl(joystick.get(), f.position)) {
            stickFinger = f.id;
            stick = &f;
        } else if (!look && f.id != stickFinger &&
                   (lookArea ? OnControl(lookArea.get(), f.position) : true) && !OnButton(f.position)) {
            lookFinger = f.id;
            look = &f;
            // Starting from the press position makes the first drag zero instead of a jump.
            lookLast = f.position;
        }
    }
    move = glm::vec2(0.0f);
    if (stick && joystick) {
        const Rect r = joystick->ScreenRect();
        // Half the joystick's width is a full push: on one 200 pixels wide, a finger 50 to the
        // right gives 0.5, and beyond the rim the length stays 1.
        move = ClampLength((stick->position - r.center()) / std::max(r.size.x * 0.5f, 1.0f));
    }
    if (joystickKnob && joystick) joystickKnob->anchoredPosition = move * joystick->sizeDelta * 0.5f;
    if (look && cameraRig) {
        // The view the hero walks by stays put while a cutscene has the screen.
        if (!Cutscene::OwnsCamera())
            cameraRig->AddLook(look->position.x - lookLast.x, look->position.y - lookLast.y);
        // Followed during a cutscene too, so the view does not leap by the whole drag when it
        // ends.
        lookLast = look->position;
    }
    // Sent even when zero, which is what stops the hero once the stick is let go.
    if (OnFootCharacter* c = Character()) c->SetMoveInput(move);
}

void CharacterControlOverlay::OnDisable() {
    move = glm::vec2(0.0f);
    stickFinger = lookFinger = -2;
    // Without this the hero would keep the last push while the overlay is off.
    if (OnFootCharacter* c = Character()) c->SetMoveInput(move);
}

void CharacterControlOverlay::Describe(TypeInfo<CharacterControlOverlay>& t) {
    t.Field("character", &CharacterControlOverlay::character);
    t.Field("cameraRig", &CharacterControlOverlay::cameraRig);
    t.Field("joystick", &CharacterControlOverlay::joystick);
    t.Field("joystickKnob", &CharacterControlOverlay::joystickKnob);
    t.Field("lookArea", &CharacterControlOverlay::lookArea);
}

DP_COMPONENT(OnFootCharacter);
DP_COMPONENT(CharacterCameraRig);
DP_COMPONENT(CharacterControlOverlay);

} // namespace dp
