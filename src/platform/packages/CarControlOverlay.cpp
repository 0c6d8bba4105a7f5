/*
 * Turns touches on the controls, or the device's tilt, into throttle, steering and handbrake for
 * one car. Every update reads the mode from the vehicle settings, shows that mode's groups, works
 * the three values out from zero and hands them to the car in a single call at the end. Buttons
 * are tested afresh against where the fingers are now, while the wheel and the joystick remember
 * the id of the finger that took hold, so a drag keeps working after it slides off them. Disabling
 * lets go of both and sends the car zeros.
 */
#include "platform/packages/CarControlOverlay.h"
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/packages/CarController.h"
#include "platform/packages/Fingers.h"
#include "platform/packages/TiltSensor.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/ui/RectLayout.h"

namespace dp {

using Mode = VehicleSettings::MobileController;

namespace {
// The result points into `fingers`, so it is good only as long as that vector is.
const Finger* FindFinger(const std::vector<Finger>& fingers, int id) {
    for (auto& f : fingers)
        if (f.id == id) return &f;
    return nullptr;
}
// Degrees from -180 to 180, with 0 to the right of the control's centre and 90 straight above it.
float AngleAround(const RectLayout& r, glm::vec2 p) {
    const glm::vec2 d = p - r.ScreenRect().center();
    return glm::degrees(std::atan2(d.y, d.x));
}

// The arrows show for buttons, and for tilt on a device that cannot tell its tilt.
bool ArrowsSteer(int mode) {
    return mode == int(Mode::TouchScreen) || (mode == int(Mode::Gyro) && !TiltSensor::Steers());
}
} // namespace

// A car set on the component wins over the live one. It may be null, so callers check.
CarController* CarControlOverlay::Car() const {
    return carController ? carController.get() : CarController::Live();
}

void CarControlOverlay::ShowGroups(int mode, bool on) {
    auto show = [](const Ref<GameObject>& g, bool v) {
        if (g) g->SetActive(v);
    };
    // The joystick's vertical axis gives the throttle, so that mode needs no pedals.
    show(pedals, on && mode != int(Mode::Joystick));
    show(steerButtons, on && ArrowsSteer(mode));
    show(wheelGroup, on && mode == int(Mode::SteeringWheel));
    show(joystickGroup, on && mode == int(Mode::Joystick));
}

// Shown mid-frame (getting in by a button), the overlay may be drawn before its next update: only the
// chosen mode's controls are up from the start.
void CarControlOverlay::OnEnable() {
    const VehicleSettings& settings = VehicleSettings::Instance();
    ShowGroups(static_cast<int>(settings.mobileController), settings.useMobileController);
}

void CarControlOverlay::OnUpdate() {
    const VehicleSettings& settings = VehicleSettings::Instance();
    const int mode = static_cast<int>(settings.mobileController);
    ShowGroups(mode, settings.useMobileController);
    throttle = steer = 0;
    handbrake = false;
    // With touch control off the list is empty: no button counts as held, and a turned wheel still
    // finds its way back to the middle.
    const std::vector<Finger> fingers =
        settings.useMobileController ? CurrentFingers() : std::vector<Finger>{};
    auto held = [&](const Ref<RectLayout>& control) {
        for (auto& f : fingers)
            if (OnControl(control.get(), f.position)) return true;
        return false;
    };
    // Gas and brake held together cancel to 0, as do the two arrows below.
    throttle = (held(gasButton) ? 1.0f : 0.0f) - (held(brakeButton) ? 1.0f : 0.0f);
    handbrake = held(handbrakeButton);

    // Tilt steers in proportion: 15 degrees with full lock at 30 gives 0.5.
    if (ArrowsSteer(mode))
        steer = (held(rightButton) ? 1.0f : 0.0f) - (held(leftButton) ? 1.0f : 0.0f);
    else if (mode == int(Mode::Gyro) && settings.useMobileController)
        steer = std::clamp(TiltSensor::degrees / std::max(settings.tiltAngleForFullLock, 1.0f), -1.0f, 1.0f);

    // The wheel follows the finger that took hold of it; let go, it turns back to the middle.
    if (mode == int(Mode::SteeringWheel) && steeringWheel) {
        const Finger* f = FindFinger(fingers, wheelFinger);
        if (!f) {
            // -2 means no finger holds the wheel. Only a touch that begins on it takes hold, not
            // one sliding in from elsewhere.
            wheelFinger = -2;
            for (auto& g : fingers)
                if (g.began && OnControl(steeringWheel.get(), g.position)) {
                    wheelFinger = g.id;
                    // Starting from the touched angle makes the first turn zero, so the wheel does
                    // not jump to the finger.
                    wheelGrabAngle = AngleAround(*steeringWheel, g.position);
                    f = &g;
                }
        }
        if (f) {
            // The difference is wrapped to the short way round: from 179 to -179 is a turn of 2
            // degrees, not -358.
            const float now = AngleAround(*steeringWheel, f->position);
            // Screen angles grow anticlockwise; turning clockwise steers right.
            wheelAngle -= std::remainder(now - wheelGrabAngle, 360.0f);
            // Measuring from the last update lets turns add up beyond half a circle.
            wheelGrabAngle = now;
        } else {
            const float back = settings.steeringWheelReturnSpeed * Time::unscaledDeltaTime;
            // The last step lands on 0 instead of overshooting: with `back` at 8, an angle of -20
            // becomes -12, and 5 becomes 0.
            wheelAngle = std::abs(wheelAngle) <= back ? 0.0f : wheelAngle - std::copysign(back, wheelAngle);
        }
        const float most = std::max(settings.steeringWheelMaxAngle, 1.0f);
        // The stored angle itself is limited, so turning back from full lock answers at once.
        wheelAngle = std::clamp(wheelAngle, -most, most);
        steer = wheelAngle / most;
        steeringWheel->transform().localRotation =
            glm::angleAxis(glm::radians(-wheelAngle), glm::vec3(0, 0, 1));
    }

    if (mode == int(Mode::Joystick) && joystick) {
        const Finger* f = FindFinger(fingers, stickFinger);
        if (!f) {
            stickFinger = -2;
            for (auto& g : fingers)
                if (g.began && OnControl(joystick.get(), g.position)) {
                    stickFinger = g.id;
                    f = &g;
                }
        }
        glm::vec2 offset(0.0f);
        if (f) {
            const Rect r = joystick->ScreenRect();
            // Both axes are divided by half the width, so the reach is a circle. Beyond the rim
            // only the direction counts: (3, 4) becomes (0.6, 0.8).
            offset = (f->position - r.center()) / std::max(r.size.x * 0.5f, 1.0f);
            if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
        }
        steer = offset.x;
        // Replaces whatever the pedals gave above; with no finger on the stick both values are 0.
        throttle = offset.y;
        if (joystickKnob) joystickKnob->anchoredPosition = offset * joystick->sizeDelta * 0.5f;
    }

    if (CarController* car = Car()) car->SetMobileInput(throttle, steer, handbrake);
}

void CarControlOverlay::OnDisable() {
    throttle = steer = 0;
    handbrake = false;
    wheelFinger = stickFinger = -2;
    if (CarController* car = Car()) car->SetMobileInput(0, 0, false);
}

void CarControlOverlay::Describe(TypeInfo<CarControlOverlay>& t) {
    // Only the references are registered; input values, finger ids and the wheel's angle are
    // working state.
    t.Field("carController", &CarControlOverlay::carController);
    t.Field("gasButton", &CarControlOverlay::gasButton);
    t.Field("brakeButton", &CarControlOverlay::brakeButton);
    t.Field("leftButton", &CarControlOverlay::leftButton);
    t.Field("rightButton", &CarControlOverlay::rightButton);
    t.Field("handbrakeButton", &CarControlOverlay::handbrakeButton);
    t.Field("steeringWheel", &CarControlOverlay::steeringWheel);
    t.Field("joystick", &CarControlOverlay::joystick);
    t.Field("joystickKnob", &CarControlOverlay::joystickKnob);
    t.Field("pedals", &CarControlOverlay::pedals);
    t.Field("steerButtons", &CarControlOverlay::steerButtons);
    t.Field("wheelGroup", &CarControlOverlay::wheelGroup);
    t.Field("joystickGroup", &CarControlOverlay::joystickGroup);
}

DP_COMPONENT(CarControlOverlay);

} // namespace dp
