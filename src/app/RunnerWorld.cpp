// Runner commands for the world: holding the car's and the character's controls, reading places, speeds and
// the gameplay scene's car.
#include "actors/ChosenCar.h"
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "platform/engine/Serialize.h"
#include "platform/packages/CarController.h"
#include "platform/packages/OnFootCharacter.h"
#include "platform/packages/TiltSensor.h"
#include "platform/physics/Rigidbody.h"

namespace dp {

namespace {

// Writes the components in x, y, z order with single spaces, shared by the position and velocity
// answers.
std::string Vec3Text(const glm::vec3& v) {
    return FloatText(v.x) + " " + FloatText(v.y) + " " + FloatText(v.z);
}

// The numbers are checked before the car is looked up, so a badly written line gets the error
// about its values even when no car is being driven.
bool Drive(RunnerArgs& a) {
    float throttle = 0, steer = 0;
    if (!a.Real(0, throttle, -1, 1) || !a.Real(1, steer, -1, 1))
        return a.Fail("drive wants a throttle and a steer, each from -1 to 1");
    CarController* car = CarController::Live();
    if (!car) return a.Fail("no car is being driven (none has its engine running)");
    car->SetExternalInput(throttle, steer);
    return true;
}

// Takes the same ranges and the same live car as Drive, but goes through SetDriverInput instead of
// SetExternalInput. Keep the two calls apart: this command stands for a player's ramped input, the
// other for controls held directly.
bool Pedals(RunnerArgs& a) {
    float throttle = 0, steer = 0;
    if (!a.Real(0, throttle, -1, 1) || !a.Real(1, steer, -1, 1))
        return a.Fail("pedals wants a throttle and a steer, each from -1 to 1");
    CarController* car = CarController::Live();
    if (!car) return a.Fail("no car is being driven (none has its engine running)");
    car->SetDriverInput(throttle, steer);
    return true;
}

// The second component of the move vector carries z, the forward direction, and not a height.
bool Walk(RunnerArgs& a) {
    float x = 0, z = 0;
    if (!a.Real(0, x, -1, 1) || !a.Real(1, z, -1, 1)) return a.Fail("walk wants X and Z, each from -1 to 1");
    OnFootCharacter* hero = OnFootCharacter::Live();
    if (!hero) return a.Fail("no character is on foot");
    hero->SetExternalMove({x, z});
    return true;
}

// The word "none" has to be tested before the number is read, since Real would refuse it. Both
// branches set all three sensor fields, so nothing is left over from an earlier tilt line.
bool Tilt(RunnerArgs& a) {
    if (a.Count() == 1 && a[0] == "none") {
        // The angle goes back to 0 along with the sensor's presence, so a reader of degrees alone
        // finds no old tilt.
        TiltSensor::present = false, TiltSensor::degrees = 0, TiltSensor::scripted = true;
        return true;
    }
    float degrees = 0;
    // Both limits are accepted, and a refused value returns before the sensor's state is touched.
    if (!a.Real(0, degrees, -180, 180))
        return a.Fail("tilt wants the phone's sideways tilt in degrees (-180 to 180) or none");
    TiltSensor::present = true, TiltSensor::degrees = degrees, TiltSensor::scripted = true;
    return true;
}

// Reads the transform, so it works for an object with or without a body.
bool PrintPosition(RunnerArgs& a) {
    GameObject* go = a.Object(0);
    if (!go) return false;
    a.Answer(Vec3Text(go->transform.position()));
    return true;
}

bool PrintVelocity(RunnerArgs& a) {
    GameObject* go = a.Object(0);
    if (!go) return false;
    // The body must sit on the named object itself as far as this lookup goes; a null result
    // becomes an error, not a zero velocity.
    auto* rb = go->GetComponent<Rigidbody>();
    if (!rb) return a.Fail(a.Quoted(0) + " has no Rigidbody");
    a.Answer(Vec3Text(rb->velocity));
    return true;
}

// Having no car is a normal answer here, not an error: "none" covers both a missing ChosenCar and
// one whose object has no CarController.
bool PrintCar(RunnerArgs& a) {
    ChosenCar* chosen = ChosenCar::instance.get();
    const CarController* car = chosen ? chosen->GetComponent<CarController>() : nullptr;
    if (!car) {
        a.Answer("none");
        return true;
    }
    // An empty name is replaced by "unknown" so that the health figures do not move into the
    // name's place.
    a.Answer((chosen->carName.empty() ? "unknown" : chosen->carName) + " " + FloatText(car->health) + " " +
             FloatText(car->maxHealth));
    return true;
}

// "DEGREES|none" has no spaces, so the table counts it as one required argument. The ranges in the
// help texts are enforced by the handlers and have to be changed together with them.
[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"drive", "THROTTLE STEER", "hold the controls of the car being driven (each -1..1) until changed",
     Drive},
    {"pedals", "THROTTLE STEER",
     "hold the car's pedal and wheel as a player does (each -1..1) until changed: ramped in and out as the "
     "keys and the on-screen controls are",
     Pedals},
    {"walk", "X Z",
     "hold the on-foot hero's move input (each -1..1, X right, Z forward from the camera) until changed",
     Walk},
    {"tilt", "DEGREES|none",
     "the phone's motion sensor reads a sideways tilt of DEGREES (right positive) from now on; `none`: the "
     "device has no motion sensor",
     Tilt},
    {"print position", "PATH", "an object's world position, as `= X Y Z`", PrintPosition},
    {"print velocity", "PATH", "the velocity of an object's body, as `= X Y Z`", PrintVelocity},
    {"print car", "",
     "the gameplay scene's car as `= NAME HEALTH MAX_HEALTH`, NAME as the garage shows it (`= none` outside "
     "gameplay)",
     PrintCar},
});

} // namespace

} // namespace dp
