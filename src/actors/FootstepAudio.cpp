#include "actors/FootstepAudio.h"
#include <algorithm>
#include "actors/StreetSounds.h"
#include "platform/engine/Time.h"
#include "platform/packages/OnFootCharacter.h"

namespace dp {

namespace {
constexpr float kWalkPace = 2.0f, kRunPace = 5.0f; // metres per second
// The first step of a walk comes this far into a stride: starting off is heard at once.
constexpr float kFirstStep = 0.6f;
} // namespace

float FootstepAudio::StrideAt(float speed) const {
    const float t = std::clamp((speed - kWalkPace) / (kRunPace - kWalkPace), 0.0f, 1.0f);
    return walkStride + (runStride - walkStride) * t;
}

void FootstepAudio::OnStart() {
    character = GetComponent<OnFootCharacter>();
    step = MakeStreetPlayer(*gameObject(), "Footsteps", "sfx/footstep", false);
}

void FootstepAudio::OnDisable() {
    if (step) step->Stop();
    travelled = 0;
}

void FootstepAudio::OnUpdate() {
    if (!character || !step) return;
    if (StreetSoundsHeld()) return step->Stop();
    const glm::vec3 v = character->velocity;
    const float speed = glm::length(glm::vec2(v.x, v.z));
    if (!character->isGrounded || speed < minSpeed) {
        travelled = 0;
        return;
    }
    const float stride = StrideAt(speed);
    if (travelled == 0) travelled = stride * kFirstStep;
    travelled += speed * Time::deltaTime;
    if (travelled < stride) return;
    travelled -= stride;
    leftFoot = !leftFoot;
    // Two pitches only: each is one resampled copy in the backend.
    step->pitch = leftFoot ? 0.94f : 1.06f;
    step->volume = std::clamp(0.35f + 0.1f * speed, 0.0f, 0.85f);
    step->Play();
}

void FootstepAudio::Describe(TypeInfo<FootstepAudio>& t) {
    t.Field("minSpeed", &FootstepAudio::minSpeed);
    t.Field("walkStride", &FootstepAudio::walkStride);
    t.Field("runStride", &FootstepAudio::runStride);
}

DP_COMPONENT(FootstepAudio);

} // namespace dp
