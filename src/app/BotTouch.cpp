#include "app/BotTouch.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <glm/gtc/constants.hpp>
#include "app/Bot.h"
#include "app/BotFind.h"
#include "app/BotMoves.h"
#include "app/BotPaths.h"
#include "app/BotPlan.h"
#include "app/Session.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/packages/CarControlOverlay.h"
#include "platform/packages/CarController.h"
#include "platform/packages/OnFootCharacter.h"
#include "platform/packages/TiltSensor.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Widgets.h"

namespace dp {

namespace {

constexpr const char* kControlType = "Canvas/SettingsPanel/Window/controlType";
constexpr int kTapFinger = 0; // the pointer the buttons answer to

// The car's easing of a held control toward what is held, as a player learns its feel: out at one pace, back
// to the middle (or across it) faster.
float Eased(float now, float want, float rampTime, float releaseTime, float dt) {
    const bool returning = now * want < 0 || std::abs(want) < std::abs(now);
    const float goal = now * want < 0 ? 0.0f : want;
    const float step = dt / std::max(returning ? releaseTime : rampTime, 1e-3f);
    return now + std::clamp(goal - now, -step, step);
}

bool Within(const GameObject* go, const GameObject* root) {
    for (const Transform* t = &go->transform; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

template <class T>
T* Shown() {
    T* found = BotFind<T>::First();
    return found && found->isActiveAndEnabled() ? found : nullptr;
}

} // namespace

bool BotTouch::Parse(const std::string& name, Steering& steering, std::string& why) {
    if (name == "arrows") return steering = Steering::Arrows, true;
    if (name == "wheel") return steering = Steering::Wheel, true;
    if (name == "tilt") return steering = Steering::Tilt, true;
    why = "--touch needs arrows, wheel or tilt";
    return false;
}

const char* BotTouch::Name(Steering steering) {
    return steering == Steering::Wheel ? "wheel" : steering == Steering::Tilt ? "tilt" : "arrows";
}

bool BotTouch::UsePhoneScreen(std::string& error) {
    char line[80];
    std::snprintf(line, sizeof line, "screen %d %d %d 0 %d %d", kWidth, kHeight, kSafeX, kSafeWidth, kHeight);
    return session.Execute(line, error);
}

bool BotTouch::Place(Finger& f, bool down, glm::vec2 at, std::string& error) {
    const char* phase = nullptr;
    if (down && !f.down) phase = "began";
    if (down && f.down && at != f.at) phase = "moved";
    if (!down && f.down) phase = "ended", at = f.at;
    if (!phase) return true;
    char line[96];
    std::snprintf(line, sizeof line, "finger %d %.1f %.1f %s", f.id, at.x, at.y, phase);
    f.down = down, f.at = at;
    return session.Execute(line, error);
}

bool BotTouch::Lands(const RectLayout* control, glm::vec2 at) {
    if (!control || !control->gameObject()->activeInHierarchy() || !control->ScreenRect().Contains(at))
        return false;
    // The topmost thing drawn there that takes a touch must be the control or a part of it.
    const auto hits = EventSystem::RaycastAll(at);
    return !hits.empty() && Within(hits.front().gameObject, control->gameObject());
}

bool BotTouch::HandsOffOnNewScene(std::string& error) {
    const auto scenes = Engine::Get().LoadedScenes();
    const void* shown = scenes.empty() ? nullptr : scenes.front();
    if (shown == sceneSeen) return true;
    sceneSeen = shown;
    return LiftAll(error);
}

bool BotTouch::Tap(glm::vec2 pixel, std::string& error) {
    if (!HandsOffOnNewScene(error)) return false;
    // Two reports of the first finger in one frame: the window's input keeps the lift for the next frame.
    Finger tap{kTapFinger};
    return Place(tap, true, pixel, error) && Place(tap, false, pixel, error);
}

bool BotTouch::Pulse(Finger& plus, const RectLayout* plusControl, Finger& minus,
                     const RectLayout* minusControl, float want, float& model, float rampTime,
                     float releaseTime, std::string& error) {
    const float dt = Time::deltaTime > 0 ? Time::deltaTime : 1.0f / 60.0f;
    const bool forward = want > 0;
    Finger& on = forward ? plus : minus;
    Finger& off = forward ? minus : plus;
    const RectLayout* control = forward ? plusControl : minusControl;
    const glm::vec2 at = control ? control->ScreenRect().center() : glm::vec2(0.0f);
    const float held = Eased(model, forward ? 1.0f : -1.0f, rampTime, releaseTime, dt);
    const float let = Eased(model, 0.0f, rampTime, releaseTime, dt);
    // Press for this frame when that brings the eased value nearer what is wanted.
    const bool press =
        std::abs(want) > 0.02f && std::abs(held - want) < std::abs(let - want) && Lands(control, at);
    model = press ? held : let;
    return Place(off, false, off.at, error) && Place(on, press, at, error);
}

bool BotTouch::Wheel(const RectLayout* wheel, float want, float wheelAngleNow, std::string& error) {
    const float most = std::max(VehicleSettings::Instance().steeringWheelMaxAngle, 1.0f);
    const Rect r = wheel ? wheel->ScreenRect() : Rect{};
    const float radius = 0.43f * std::min(r.size.x, r.size.y); // on the rim, where a hand grips it
    const auto onRim = [&](float degrees) {
        const float a = glm::radians(degrees);
        return r.center() + radius * glm::vec2(std::cos(a), std::sin(a));
    };
    // The finger takes hold at the top of the rim; turning the rim clockwise turns the wheel right.
    if (!steer.down) {
        if (!Lands(wheel, onRim(90.0f))) return Place(steer, false, steer.at, error);
        wheelFrom = wheelTurned = wheelAngleNow;
        return Place(steer, true, onRim(90.0f), error);
    }
    // A hand turns the wheel only so fast.
    constexpr float kMostPerFrame = 30.0f;
    wheelTurned +=
        std::clamp(std::clamp(want, -1.0f, 1.0f) * most - wheelTurned, -kMostPerFrame, kMostPerFrame);
    return Place(steer, true, onRim(90.0f - (wheelTurned - wheelFrom)), error);
}

bool BotTouch::LiftCar(std::string& error) {
    throttleModel = steerModel = 0;
    return Place(gas, false, gas.at, error) && Place(brake, false, brake.at, error) &&
           Place(steer, false, steer.at, error) && Place(left, false, left.at, error);
}

bool BotTouch::Drive(float throttle, float steerWant, std::string& error) {
    // A finger is put down or lifted once a frame, so each press is seen.
    if (Time::frameCount == lastDriveFrame) return true;
    lastDriveFrame = Time::frameCount;
    if (!HandsOffOnNewScene(error)) return false;
    const CarControlOverlay* overlay = Shown<CarControlOverlay>();
    const CarController* car = CarController::Live();
    // Nothing to put a finger on while the car's controls are away (a cutscene, a panel over the play).
    if (!overlay || !car) return LiftCar(error);
    // Each pulse starts from where the car has the controls now, as a driver feels the pedal and sees the
    // front wheels.
    // The car takes up a finger a frame after it lands: what was pressed last is still to come.
    const float dt = Time::deltaTime > 0 ? Time::deltaTime : 1.0f / 60.0f;
    const auto pressed = [](const Finger& plus, const Finger& minus) {
        return plus.down ? 1.0f : minus.down ? -1.0f : 0.0f;
    };
    throttleModel =
        Eased(car->Throttle(), pressed(gas, brake), car->pedalRampTime, car->pedalReleaseTime, dt);
    if (steering == Steering::Tilt && TiltSensor::Steers())
        return error = "tilt steers by this device's motion sensor, which no finger can turn", false;
    steerModel = Eased(car->Steer(), steering != Steering::Wheel ? pressed(steer, left) : 0.0f,
                       car->steerRampTime, car->steerReturnTime, dt);
    if (!Pulse(gas, overlay->gasButton.get(), brake, overlay->brakeButton.get(), throttle, throttleModel,
               car->pedalRampTime, car->pedalReleaseTime, error))
        return false;
    if (steering == Steering::Wheel)
        return Wheel(overlay->steeringWheel.get(), steerWant, overlay->WheelAngle(), error);
    return Pulse(steer, overlay->rightButton.get(), left, overlay->leftButton.get(), steerWant, steerModel,
                 car->steerRampTime, car->steerReturnTime, error);
}

bool BotTouch::Walk(glm::vec2 move, std::string& error) {
    if (!HandsOffOnNewScene(error)) return false;
    const CharacterControlOverlay* overlay = Shown<CharacterControlOverlay>();
    const RectLayout* pad = overlay ? overlay->joystick.get() : nullptr;
    if (!pad || glm::length(move) < 0.05f) return Place(stick, false, stick.at, error);
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    const Rect r = pad->ScreenRect();
    const glm::vec2 at = r.center() + move * r.size.x * 0.5f;
    // The finger goes down on the stick; once it holds it, it may slide anywhere.
    if (!stick.down && !Lands(pad, at)) return true;
    return Place(stick, true, at, error);
}

bool BotTouch::LiftAll(std::string& error) {
    return LiftCar(error) && Place(stick, false, stick.at, error);
}

std::vector<glm::vec2> BotTouch::Held() const {
    std::vector<glm::vec2> out;
    for (const Finger* f : {&stick, &steer, &gas, &brake, &left})
        if (f->down) out.push_back(f->at);
    return out;
}

std::vector<BotStep> BotTouch::ChooseSteering(Steering steering) {
    using M = BotMoves;
    const int option = static_cast<int>(steering);
    const auto dropdown = [] {
        GameObject* go = Engine::Get().FindPath(kControlType);
        return go && go->activeInHierarchy() ? go->GetComponent<Dropdown>() : nullptr;
    };
    auto picked = std::make_shared<int>(-1);
    BotStep pick{"pick the " + std::string(Name(steering)) + " steering", 10, [=](Bot& bot) {
                     Dropdown* d = dropdown();
                     bot.Await(std::string(kControlType) + "'s list to open");
                     if (!d) return false;
                     if (*picked >= 0) return bot.StepFrames() - *picked >= 2 && !d->expanded;
                     if (!d->expanded || option >= static_cast<int>(d->options.size())) return false;
                     std::string error;
                     if (!bot.screen.TapAt(d->OptionRect(option).center(), error)) return bot.Fail(error);
                     *picked = bot.StepFrames();
                     return false;
                 }};
    return {
        M::Tap("open the settings", BotPaths::kSettings),
        M::Tap("open the control choice", kControlType),
        std::move(pick),
        M::Wait("see the steering chosen", "the control choice to read as picked",
                [=](Bot& bot) {
                    Dropdown* d = dropdown();
                    if (!d || d->value != option || !d->captionText) return false;
                    bot.Note("steering: " + d->captionText->text);
                    return true;
                }),
        M::Tap("close the settings", BotPaths::kSettingsBack),
    };
}

std::vector<BotStep> BotTouch::WithSteering(std::vector<BotStep> plan, Steering steering) {
    const std::string homeShown = BotPlan::FirstStart().back().name;
    auto at = std::find_if(plan.begin(), plan.end(), [&](const BotStep& s) { return s.name == homeShown; });
    if (at != plan.end()) ++at;
    std::vector<BotStep> steps = ChooseSteering(steering);
    plan.insert(at, std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    return plan;
}

} // namespace dp
