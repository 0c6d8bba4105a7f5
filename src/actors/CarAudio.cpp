/*
 * Turns the car's motion into sound. Each update eases the revs towards what the speed and
 * throttle call for, then sets the engine's pitch and volume from them, and the tyres' volume from
 * a slide or hard braking. Crashes take another path: the physics step keeps a velocity, and the
 * contact handler measures the hit with it. While street sounds are held, nothing new starts and
 * the update stops what is playing.
 */
#include "actors/CarAudio.h"
#include <algorithm>
#include <cmath>
#include "actors/StreetSounds.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/packages/CarController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace dp {

namespace {
// Top speeds of the gears, metres per second; the last runs to the car's top speed.
constexpr float kGearTops[] = {7.0f, 13.0f, 19.0f, 25.0f};
constexpr float kShiftRevs = 0.35f; // where the next gear picks up
constexpr float kRevsRise = 3.0f;   // of the whole range per second
constexpr float kRevsFall = 2.0f;
constexpr double kCrashGap = 0.25; // one hit's several contacts thump once
} // namespace

// Finds the gear whose range holds the speed, then how far through that range it is. At 10 m/s
// second gear runs from 7 to 13, so the revs are 0.35 + 0.65 * 3/6 = 0.675.
float CarAudio::RevsAt(float speed, float throttle) const {
    speed = std::abs(speed);
    // At least 1 m/s above the fourth gear's top, so the fifth gear's range is never empty and the
    // division below never meets zero.
    const float top = car ? std::max(car->maxSpeed, kGearTops[3] + 1.0f) : 30.0f;
    float low = 0, high = kGearTops[0], from = 0;
    for (int gear = 0; gear <= 4; ++gear) {
        high = gear < 4 ? kGearTops[gear] : top;
        if (speed <= high || gear == 4) break;
        low = high;
        from = kShiftRevs;
    }
    const float geared = from + (1.0f - from) * std::clamp((speed - low) / (high - low), 0.0f, 1.0f);
    // In first gear the clutch slips: the throttle holds the revs up while the car gathers speed.
    return speed < kGearTops[0] ? std::max(geared, kShiftRevs * std::abs(throttle)) : geared;
}

// The comparisons are strict: with the default limits 7 m/s is still a bump and 7.1 a dent.
// Written as a negation, the test also gives 0 for a speed that is not a number.
int CarAudio::CrashStrength(float speed) const {
    if (!(speed > crashLight)) return 0;
    return speed > crashHeavy ? 3 : speed > crashMedium ? 2 : 1;
}

void CarAudio::MakePlayers() {
    GameObject& me = *gameObject();
    engine = MakeStreetPlayer(me, "CarEngine", "sfx/engine", true);
    tyres = MakeStreetPlayer(me, "CarTyres", "sfx/tyre_squeal", true);
    // crash[i] sounds strength i + 1; OnContactEnter indexes by that order.
    crash[0] = MakeStreetPlayer(me, "CarCrashLight", "sfx/crash_light", false);
    crash[1] = MakeStreetPlayer(me, "CarCrashMedium", "sfx/crash_medium", false);
    crash[2] = MakeStreetPlayer(me, "CarCrashHeavy", "sfx/crash_heavy", false);
    door = MakeStreetPlayer(me, "CarDoor", "sfx/door", false);
    horn = MakeStreetPlayer(me, "CarHorn", "sfx/horn", false);
}

void CarAudio::OnStart() {
    car = GetComponent<CarController>();
    body = GetComponent<Rigidbody>();
    MakePlayers();
}

// Leaves the revs alone. The engine and tyres start again from OnUpdate when it next finds them
// needed and not playing.
void CarAudio::StopAll() {
    for (AudioSource* s :
         {engine.get(), tyres.get(), door.get(), horn.get(), crash[0].get(), crash[1].get(), crash[2].get()})
        if (s) s->Stop();
}

void CarAudio::OnDisable() {
    StopAll();
}

void CarAudio::OnPhysicsStep() {
    if (body) stepVelocity = body->velocity;
}

void CarAudio::OnContactEnter(Collision& contact) {
    // lastCrash starts at -1, so a hit at time 0 is already outside the gap.
    if (StreetSoundsHeld() || Time::time - lastCrash < kCrashGap) return;
    const glm::vec3 other = contact.rigidbody ? contact.rigidbody->velocity : glm::vec3(0.0f);
    // The normal points from the other side towards this car: a positive closing speed is a hit.
    const int strength = CrashStrength(glm::dot(other - stepVelocity, contact.normal));
    // A touch too soft to sound leaves lastCrash alone, so it cannot mute a real hit right after
    // it. Driving at 10 m/s into a standing wall closes at 10: strength 2, played from crash[1] at
    // volume 0.8.
    if (strength == 0 || !crash[strength - 1]) return;
    lastCrash = Time::time;
    crash[strength - 1]->volume = 0.6f + 0.2f * static_cast<float>(strength - 1);
    crash[strength - 1]->Play();
}

void CarAudio::Horn() {
    if (!horn || StreetSoundsHeld() || !car || !car->IsEngineRunning()) return;
    horn->volume = 0.9f;
    horn->Play();
}

void CarAudio::Door() {
    if (!door || StreetSoundsHeld()) return;
    door->volume = 0.8f;
    door->Play();
}

void CarAudio::OnUpdate() {
    if (!car) return;
    // Returns before the revs are stepped, so they stay where they were until the hold ends.
    if (StreetSoundsHeld()) return StopAll();
    const bool driven = car->IsEngineRunning() && car->isActiveAndEnabled();
    if (driven && CarController::Live() == car.get() && Input::GetKeyDown("h")) Horn();

    const float speed = car->Speed();
    const float throttle = car->AppliedThrottle();
    const float target = driven ? RevsAt(speed, throttle) : 0.0f;
    const float rate = target > revs ? kRevsRise : kRevsFall;
    // The step is capped by the frame time: idle to red line takes at least a third of a second,
    // and the way back half a second.
    revs += std::clamp(target - revs, -rate * Time::deltaTime, rate * Time::deltaTime);
    if (engine) {
        // The sound stops at once, while the revs go on falling unheard, so a quick restart picks
        // up from where they are.
        if (!driven) {
            engine->Stop();
        } else {
            // Whole steps of pitch: the backend resamples once per step, not once per frame.
            const float step = std::max(pitchStep, 0.01f);
            // With the default settings revs of 0.52 ask for 1.372, which rounds to 27 steps of
            // 0.05 and plays at 1.35. The floor on the step above keeps a setting of zero from
            // dividing here.
            engine->pitch = std::round((idlePitch + (topPitch - idlePitch) * revs) / step) * step;
            // Braking and reversing give a negative throttle, which must not make the engine
            // quieter than idle.
            const float pressed = std::max(throttle, 0.0f);
            engine->volume = std::min(1.0f, idleVolume + 0.4f * pressed + 0.25f * revs);
            if (!engine->isPlaying()) engine->Play();
        }
    }

    if (!tyres) return;
    float slip = 0;
    // With fewer than two wheels down the slip stays 0 and the tyres fall silent, however fast the
    // car moves sideways.
    if (body && car->WheelsOnGround() >= 2) {
        const glm::vec3 right = transform().right();
        slip = std::abs(glm::dot(body->velocity, right)) - squealSlip;
        // The brake held hard going forwards fast locks the wheels.
        if (throttle < -0.5f && speed > squealBrakeSpeed)
            slip = std::max(slip, (speed - squealBrakeSpeed) * 0.5f);
    }
    // Sliding at 4.5 m/s is 2 over the default limit and sounds at 0.55. Braking hard from 15 m/s
    // counts as a slip of 3, giving 0.7.
    if (slip > 0) {
        tyres->volume = std::clamp(0.25f + slip * 0.15f, 0.0f, 0.8f);
        if (!tyres->isPlaying()) tyres->Play();
    } else {
        tyres->Stop();
    }
}

void CarAudio::Describe(TypeInfo<CarAudio>& t) {
    t.Field("idlePitch", &CarAudio::idlePitch);
    t.Field("topPitch", &CarAudio::topPitch);
    t.Field("pitchStep", &CarAudio::pitchStep);
    t.Field("idleVolume", &CarAudio::idleVolume);
    t.Field("squealSlip", &CarAudio::squealSlip);
    t.Field("squealBrakeSpeed", &CarAudio::squealBrakeSpeed);
    t.Field("crashLight", &CarAudio::crashLight);
    t.Field("crashMedium", &CarAudio::crashMedium);
    t.Field("crashHeavy", &CarAudio::crashHeavy);
    t.Method("Horn", &CarAudio::Horn);
    t.Method("Door", &CarAudio::Door);
}

DP_COMPONENT(CarAudio);

} // namespace dp
