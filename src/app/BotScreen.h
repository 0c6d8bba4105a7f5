#pragma once
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include "app/BotTouch.h"

namespace dp {

class Session;

// The screen and controls as the bot's player has them: it sees what is shown, taps a button at its centre
// (the event system then finds what is under the finger), holds the car's pedals and wheel and the hero's
// move input. Every input goes through the scenario runner's player commands (`touch`, `pedals`, `walk`),
// or, by touch, through fingers alone on a phone's screen and its on-screen controls.
class BotScreen {
public:
    explicit BotScreen(Session& session) : session(session) {}

    bool Shown(const std::string& path) const;
    // The label's text, empty when it is not shown.
    std::string Text(const std::string& path) const;
    // The first loaded scene's name.
    std::string Scene() const;
    // Why the button at `path` cannot be tapped now ("is not shown", "is covered by ..."); empty when it can.
    std::string Blocker(const std::string& path) const;
    // Where a tap on the button lands: its centre in screen pixels.
    glm::vec2 Centre(const std::string& path) const;
    // A tap at the button's centre; false with `error` when it cannot be tapped now.
    bool Tap(const std::string& path, std::string& error);
    // A tap at a screen pixel (origin bottom left), where no control of the game is involved.
    bool TapAt(glm::vec2 pixel, std::string& error);

    // Held until changed, as a player keeps a pedal down; each -1..1.
    bool Drive(float throttle, float steer, std::string& error);
    bool Walk(glm::vec2 move, std::string& error);
    // A new car or hero starts with nothing held: the next control is sent even when it is the last one.
    void ForgetControls();
    // From now on by fingers only, on the phone's screen, steering the car as `steering` says.
    bool UseTouch(BotTouch::Steering steering, std::string& error);
    const BotTouch* Touch() const { return touch.get(); }

private:
    bool Send(const std::string& line, std::string& error);
    Session& session;
    std::string lastDrive, lastWalk;
    std::unique_ptr<BotTouch> touch;
};

} // namespace dp
