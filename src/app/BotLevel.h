#pragma once
#include <string>
#include "app/BotStep.h"

namespace dp {

// A whole level as a player plays it from the first frame to the pass panel, reading what the screen asks
// for each time: the dialogue read and tapped on, the car walked to and driven along the route through
// parcels and up to a possessed man, the door opened in each bay, and a gate keypad walked to and its code
// (as the dialogue said it) tapped in.
class BotLevel {
public:
    static BotStep Play(std::string name, double limit);
    // One open-world fare, the same way: done once the passenger has left at the drop and the route leads on
    // to the next.
    static BotStep Fare(std::string name, double limit);
    // The digits a line gives after "code", written as digits or as words; empty when it gives none.
    static std::string CodeIn(const std::string& text);
};

} // namespace dp
