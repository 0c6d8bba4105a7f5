#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "app/BotStep.h"

namespace dp {

class Session;
class RectLayout;

// The bot's fingers on a phone's screen: taps with the first finger (the one the buttons answer to), the
// hero's stick and the car's pedals and steering held by fingers of their own, each put down, moved and
// lifted where the control shows, as the window reports a finger. Nothing goes through keys, the mouse or
// the runner's control shortcuts.
class BotTouch {
public:
    // How the car steers, as the settings' control dropdown offers it (its option index). Tilt steers by the
    // phone's motion sensor, which no finger can give; on a device without one its arrows stand in, and those
    // the fingers press.
    enum class Steering { Arrows = 0, Wheel = 1, Tilt = 2 };
    // "arrows", "wheel" or "tilt"; false with `why` for anything else.
    static bool Parse(const std::string& name, Steering& steering, std::string& why);
    static const char* Name(Steering steering);

    // The phone: 2340×1080 with a cut-out on the left and the rounded corner room on the right.
    static constexpr int kWidth = 2340, kHeight = 1080;
    static constexpr int kSafeX = 96, kSafeWidth = 2148;

    BotTouch(Session& session, Steering steering) : session(session), steering(steering) {}
    Steering Mode() const { return steering; }
    // Switches the session's screen to the phone's.
    bool UsePhoneScreen(std::string& error);

    // Down this frame, up the next: the first finger is the pointer the buttons see.
    bool Tap(glm::vec2 pixel, std::string& error);
    // The wanted pedal and steer (-1..1) become fingers on the on-screen pedals and on the arrows (pressed
    // in pulses so the car's own easing of a held button lands near the wanted value) or the wheel (turned
    // to the wanted angle by dragging round its centre).
    bool Drive(float throttle, float steer, std::string& error);
    // The hero's stick held at the wanted offset from its centre; let go at rest.
    bool Walk(glm::vec2 move, std::string& error);
    // Every held finger lifted (a new car or hero, or the bot's run ends).
    bool LiftAll(std::string& error);
    // Where the fingers held down are now.
    std::vector<glm::vec2> Held() const;

    // The settings as a player opens them from the main menu: the control dropdown set to `steering`.
    static std::vector<BotStep> ChooseSteering(Steering steering);
    // The plan with those steps put in where home first shows (after the first start's last step).
    static std::vector<BotStep> WithSteering(std::vector<BotStep> plan, Steering steering);

private:
    struct Finger {
        int id;
        bool down = false;
        glm::vec2 at{0.0f};
    };
    // Puts the finger down at `at`, moves it there or lifts it (down false).
    bool Place(Finger& f, bool down, glm::vec2 at, std::string& error);
    // Whether a finger put at `at` lands on `control` as it shows, nothing of the game's over it.
    static bool Lands(const RectLayout* control, glm::vec2 at);
    // Pulses one of two on/off buttons so the eased value follows `want`; `model` keeps the eased value.
    bool Pulse(Finger& plus, const RectLayout* plusControl, Finger& minus, const RectLayout* minusControl,
               float want, float& model, float rampTime, float releaseTime, std::string& error);
    bool Wheel(const RectLayout* wheel, float steer, float wheelAngleNow, std::string& error);
    bool LiftCar(std::string& error);
    // A player's hands leave the screen while a scene loads: what was held is let go when a new one shows.
    bool HandsOffOnNewScene(std::string& error);

    Session& session;
    Steering steering;
    // Each control has a finger of its own; `steer` holds the right arrow or the wheel.
    Finger stick{1}, steer{2}, gas{3}, brake{4}, left{5};
    float throttleModel = 0, steerModel = 0;
    // The wheel: the angle it had when the finger took hold, the angle the finger has turned it to since.
    float wheelFrom = 0, wheelTurned = 0;
    int64_t lastDriveFrame = -1;
    const void* sceneSeen = nullptr;
};

} // namespace dp
