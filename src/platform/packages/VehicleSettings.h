#pragma once
#include <cstdint>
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

} // namespace dp
