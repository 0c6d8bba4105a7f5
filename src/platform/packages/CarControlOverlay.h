#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class CarController;
class GameObject;
class RectLayout;

// The car's on-screen controls. Which of them show follows the vehicle settings' mobile controller mode:
// buttons (left, right, gas, brake), tilt (gas and brake, steering by tilting the phone; the arrows stand in
// on a device without a motion sensor), a steering wheel (with gas and brake) or a joystick; the handbrake is
// always there. Nothing shows while the mobile
// controller is off. Each frame the fingers on the controls become the car's mobile input.
class CarControlOverlay : public Component {
public:
    Ref<CarController> carController; // the car driven; the live car when unset
    Ref<RectLayout> gasButton;
    Ref<RectLayout> brakeButton;
    Ref<RectLayout> leftButton;
    Ref<RectLayout> rightButton;
    Ref<RectLayout> handbrakeButton;
    Ref<RectLayout> steeringWheel;
    Ref<RectLayout> joystick;
    Ref<RectLayout> joystickKnob;
    // Groups shown per mode.
    Ref<GameObject> pedals;       // gas and brake
    Ref<GameObject> steerButtons; // left and right
    Ref<GameObject> wheelGroup;
    Ref<GameObject> joystickGroup;

    float Throttle() const { return throttle; }
    float Steer() const { return steer; }
    bool Handbrake() const { return handbrake; }
    float WheelAngle() const { return wheelAngle; } // degrees the on-screen wheel is turned, right positive
    static void Describe(TypeInfo<CarControlOverlay>& t);

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    CarController* Car() const;
    void ShowGroups(int mode, bool on);
    float throttle = 0, steer = 0;
    bool handbrake = false;
    int wheelFinger = -2, stickFinger = -2; // -2: none
    float wheelAngle = 0, wheelGrabAngle = 0;
};

} // namespace dp
