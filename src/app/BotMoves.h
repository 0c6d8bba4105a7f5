#pragma once
#include <functional>
#include <string>
#include "app/BotStep.h"

namespace dp {

// The kinds of step a player takes: tapping a button, waiting for something to show, reading a dialogue,
// walking to the car, driving into a bay.
class BotMoves {
public:
    using Ready = std::function<bool(Bot& bot)>;

    // Taps the button at `path` once it has been tappable and still for `settle` seconds.
    static BotStep Tap(std::string name, std::string path, double settle = 0.4);
    // Waits until `ready`; `what` names it when the time runs out.
    static BotStep Wait(std::string name, std::string what, Ready ready, double limit = 30);
    // Reads each line of the dialogue once it is typed, then taps Next, until the dialogue closes.
    static BotStep Talk(std::string name);
    // Walks the hero to the car until its get-in button shows.
    static BotStep WalkToCar();
    // Drives along the route until the car stands in a bay with its door button showing.
    static BotStep DriveToBay(std::string name, double limit = 120);
    // Waits while a passenger gets in or out: the busy panel comes and goes, and the route leads on.
    static BotStep Board(std::string name);
};

} // namespace dp
