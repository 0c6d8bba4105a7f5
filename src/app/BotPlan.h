#pragma once
#include <vector>
#include "app/BotStep.h"

namespace dp {

// The whole game as the bot plays it, from a first start to the quit.
class BotPlan {
public:
    static std::vector<BotStep> WholeGame();

    // Its parts, in order.
    static std::vector<BotStep> FirstStart();
    static std::vector<BotStep> StoryLevel();
    static std::vector<BotStep> OpenWorldRide();
    static std::vector<BotStep> HomeErrands();
    static std::vector<BotStep> Quit();

private:
    static std::vector<BotStep> Ride(const char* pickUp, const char* dropOff);
    static std::vector<BotStep> GoHome();
};

} // namespace dp
