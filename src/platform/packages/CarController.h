#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class GameObject;
struct CarSettings;

// Drives a car over a raycast vehicle: four wheels on springs under the Rigidbody of its object, an engine,
// brakes and steering. Keys (arrows, WASD, space for the handbrake), the mobile control overlay and the
// scenario runner all feed the same controls, which are read only while the engine runs and the component is
// enabled. A killed engine gives no drive: the car rolls to a stop, or with the parking brake on stops within
// a few metres. Standing still with no throttle the car holds itself on its brakes, so it neither creeps nor
// shakes. Parked with its engine off and settled, its body sleeps and casts no wheel rays until it is
// started, struck or moved. Crashes cost it health; with none left it smokes and runs on part of its power.
class CarController : public Component {
public:
    // Engine and brakes.
    float maxEngineForce = 5000.0f; // newtons at full throttle, shared by the four wheels
    float maxBrakeForce = 48.0f;    // brake impulse per wheel and step at a full pedal
    float handbrakeForce = 60.0f;   // rear wheels
    float coastingBrake = 2.0f;     // rolling resistance while no pedal is pressed
    float holdBrake = 20.0f;        // keeps a standing car where it is
    float maxSpeed = 30.0f;         // metres per second forwards
    float maxReverseSpeed = 7.0f;
    // Every wheel's brake impulse per step while the parking brake is on and nobody drives.
    float parkingBrakeForce = 100.0f;
    // Steering: the front wheels turn less the faster the car goes, and at speed no more than asks
    // `cornering` times the tyres' grip of sideways pull (m/s²), so full lock on a key makes a curve the
    // car can hold rather than a spin.
    float maxSteerAngle = 35.0f;       // degrees, at a standstill
    float highSpeedSteerAngle = 10.0f; // degrees, at maxSpeed
    float steerSpeed = 150.0f;         // degrees per second the wheels turn
    float cornering = 4.4f;
    // Every control (keys, the on-screen controls, the runner) is shaped the same way: a held key takes the
    // wheel to full lock over steerRampTime and lets it back faster; the pedals ramp in and let go faster.
    float steerRampTime = 0.25f;   // seconds from the middle to full lock
    float steerReturnTime = 0.18f; // seconds from full lock back to the middle
    float pedalRampTime = 0.3f;    // seconds to a full pedal
    float pedalReleaseTime = 0.12f;
    // Wheels and suspension. Suspension points are in the car's own space: front left, front right, rear
    // left, rear right; +x is the car's right, +z its front.
    std::vector<glm::vec3> wheelPositions{
        {-0.82f, 0, 1.35f}, {0.82f, 0, 1.35f}, {-0.82f, 0, -1.3f}, {0.82f, 0, -1.3f}};
    float wheelRadius = 0.36f;
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 30.0f;  // spring rate per kilogram of car
    float suspensionCompression = 4.4f; // damping while the spring shortens
    float suspensionRelaxation = 3.6f;  // damping while it lengthens
    float maxSuspensionTravel = 0.25f;  // metres
    float frictionSlip = 2.2f;          // tyre grip
    float rollInfluence = 0.1f;         // lower keeps the car from rolling over in turns
    // The body against walls and other cars: a small bounce, and little enough friction that it scrapes
    // along a wall rather than sticking to it.
    float bodyBounce = 0.15f;
    float bodyFriction = 0.2f;
    // The wheels' visible models, in the order of wheelPositions.
    std::vector<Ref<GameObject>> wheelModels;
    // Crashes. A hit closing faster than crashSpeed (metres per second, along the contact) costs crashDamage
    // health for each metre per second over it, times how hard the other side hits: another car's damage,
    // or sceneryDamage for anything else, each against a standard hit of 50. With no health left the car
    // smokes and keeps wreckedPower of its engine force and top speed.
    float maxHealth = 100.0f;
    float health = 100.0f;
    float damage = 50.0f; // how hard this car hits another
    float crashSpeed = 4.0f;
    float crashDamage = 2.0f;
    float sceneryDamage = 50.0f;
    float wreckedPower = 0.4f;
    Ref<GameObject> smoke; // shown once wrecked
    bool engineRunning = false;
    bool parkingBrake = false; // on when its driver got out; starting the engine lets it off

    void StartEngine();
    void KillEngine();
    void SetParkingBrake(bool on) { parkingBrake = on; }
    bool IsEngineRunning() const { return engineRunning; }
    // Controls held by the scenario runner until changed, each -1..1, straight to the pedal and the wheel.
    void SetExternalInput(float throttle, float steer);
    // Controls held until changed as a player holds them: shaped as the keys and the on-screen controls are.
    void SetDriverInput(float throttle, float steer);
    // Controls from the on-screen overlay, each frame.
    void SetMobileInput(float throttle, float steer, bool handbrake);

    // Forward speed in metres per second (negative in reverse).
    float Speed() const;
    float SpeedKmh() const { return Speed() * 3.6f; }
    // The controls as held this step, and as shaped into the pedal and the wheel.
    float ThrottleInput() const { return wantThrottle; }
    float SteerInput() const { return wantSteer; }
    float Throttle() const { return throttle; }
    float Steer() const { return steer; }
    // The pedal as it acts on the car this step, whoever holds it (the runner's straight controls too).
    float AppliedThrottle() const { return appliedThrottle; }
    float SteerAngle() const { return steerAngle; } // degrees the front wheels are turned now
    float SteerLock() const;                        // degrees of full lock at the car's speed now
    int WheelsOnGround() const;
    // Parked and still, its body asleep: it costs no wheel rays until something wakes it.
    bool IsResting() const;
    uint64_t WheelRaysCast() const; // since its body was last built
    // Takes a listed car's handling, health and damage (its body's mass too) and builds its vehicle afresh.
    void Tune(const CarSettings& car);
    // Builds the raycast vehicle afresh from the fields, after its wheels or tuning were changed.
    void Rebuild();
    void TakeDamage(float amount);
    // Told of every hit the car takes harder than a touch: the closing speed in metres per second along the
    // contact (the camera shakes by it, the crash sound plays by it). Answers an id for RemoveImpactListener.
    using ImpactListener = std::function<void(CarController& car, float closingSpeed)>;
    int AddImpactListener(ImpactListener listener);
    void RemoveImpactListener(int id);
    bool IsWrecked() const { return health <= 0; }
    // The car being driven: the first enabled car whose engine runs; null when none.
    static CarController* Live();
    static void Describe(TypeInfo<CarController>& t);

    CarController();
    ~CarController() override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;
    void OnContactEnter(Collision& contact) override;

private:
    struct Vehicle;
    friend struct Vehicle;
    void Control(float dt); // turns the controls into wheel forces, every step
    std::unique_ptr<Vehicle> vehicle;
    float throttle = 0, steer = 0;         // the controls as shaped
    float wantThrottle = 0, wantSteer = 0; // as held this step
    float direct[2] = {0, 0};              // the runner's controls this step, not shaped
    float appliedThrottle = 0;
    bool handbrake = false;
    float external[2] = {0, 0};
    float driver[2] = {0, 0};
    float mobile[2] = {0, 0};
    bool mobileHandbrake = false;
    float steerAngle = 0;
    std::vector<std::pair<int, ImpactListener>> impactListeners;
    int nextImpactListener = 1;
    glm::vec3 stepStartVelocity{0.0f}; // before the step's contacts were solved: what a crash closes at
};

} // namespace dp
