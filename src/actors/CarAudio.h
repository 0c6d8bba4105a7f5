#pragma once
#include <glm/glm.hpp>
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class CarController;
class Rigidbody;

// A car's sounds, on the car: its engine (one looping player whose pitch and volume follow the revs and the
// throttle, in steps so the backend keeps few resampled copies), its tyres squealing on a slide or a locked
// brake, thumps by how hard it hits, its door and its horn (H, or the horn button, while it is driven).
class CarAudio : public Component {
public:
    float idlePitch = 0.8f; // the engine's pitch at idle, and at the red line
    float topPitch = 1.9f;
    float pitchStep = 0.05f;
    float idleVolume = 0.35f;      // rising with the throttle and the revs to 1
    float squealSlip = 2.5f;       // metres per second sideways before the tyres squeal
    float squealBrakeSpeed = 9.0f; // braking hard above this forward speed squeals too
    // Closing speeds (metres per second, along the contact) of a bump, a dent and a smash.
    float crashLight = 2.5f;
    float crashMedium = 7.0f;
    float crashHeavy = 13.0f;

    // The engine's revs, 0 (idle) to 1 (the red line), through a five-speed box.
    float Revs() const { return revs; }
    // The strength a hit closing at `speed` sounds at: 0 none, 1 a bump, 2 a dent, 3 a smash.
    int CrashStrength(float speed) const;
    void Horn();
    void Door();
    static void Describe(TypeInfo<CarAudio>& t);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnContactEnter(Collision& contact) override;

private:
    void MakePlayers();
    void StopAll();
    // Where the gearbox puts the revs at this speed, with the throttle's say at a standstill.
    float RevsAt(float speed, float throttle) const;
    Ref<CarController> car;
    Ref<Rigidbody> body;
    Ref<AudioSource> engine, tyres, door, horn;
    Ref<AudioSource> crash[3];
    float revs = 0;
    glm::vec3 stepVelocity{0.0f}; // before the step's contacts: what a hit closes at
    double lastCrash = -1;
};

} // namespace dp
