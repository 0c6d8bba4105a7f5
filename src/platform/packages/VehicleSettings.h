#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/engine/Reflect.h"

namespace dp {

// The vehicle package's settings asset, one for the whole game: content/settings/VehicleSettings.json, read
// on first use. The settings panel and the home scene change it at run time.
class VehicleSettings {
public:
    // How the on-screen controls steer when the mobile controller is on.
    enum class MobileController : int32_t { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };

    bool useMobileController = false; // the on-screen car controls are shown and read
    MobileController mobileController = MobileController::TouchScreen;
    float tiltAngleForFullLock = 30.0f;      // degrees of device tilt that turn the wheels all the way (Gyro)
    float steeringWheelMaxAngle = 270.0f;    // degrees the on-screen wheel turns each way (SteeringWheel)
    float steeringWheelReturnSpeed = 540.0f; // degrees per second the released wheel turns back

    static VehicleSettings& Instance();
    // Back to the asset's values (tests, a fresh start).
    void Reload();
    void Describe(Fields& f);
};

// One car of the garage as it drives: content/settings/Cars.json lists them in the garage's order, so the
// garage's stored selection is an index into that list.
struct CarSettings {
    std::string itemName;  // as the garage names it
    int32_t itemPrice = 0; // in coins; a free car is owned without being bought
    std::string model;     // prefab of its body and wheels; empty keeps the car prefab's own
    float health = 0;      // crash damage it takes before it smokes and slows
    float damage = 0;      // how hard it hits another car
    float mass = 0;        // kilograms
    float maxEngineForce = 0;
    float maxSpeed = 0;     // metres per second
    float frictionSlip = 0; // tyre grip
    float maxSteerAngle = 0;
    float highSpeedSteerAngle = 0;
    float steerSpeed = 0;
    void Describe(Fields& f);

    // The list, in order. Empty with `error` naming the file and what is wrong in it: a list that would
    // drive a car on missing or broken figures is not used at all.
    static std::vector<CarSettings> LoadAll(std::string& error);
    static std::vector<CarSettings> Parse(const std::string& text, const std::string& file,
                                          std::string& error);
};

} // namespace dp
