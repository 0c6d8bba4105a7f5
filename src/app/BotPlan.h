#pragma once
#include <vector>
#include "app/BotStep.h"

namespace dp {

// The whole game as the bot plays it, from a first start to the quit.
class BotPlan {
public:
    static std::vector<BotStep> WholeGame();
    // Every story level in each challenge, then ten open-world fares, then the quit.
    static std::vector<BotStep> Campaign();
    static constexpr int kStoryLevels = 15;
    static constexpr int kFares = 10;

    // Its parts, in order.
    static std::vector<BotStep> FirstStart();
    static std::vector<BotStep> StoryLevel();
    static std::vector<BotStep> OpenWorldRide();
    static std::vector<BotStep> HomeErrands();
    static std::vector<BotStep> Quit();

    // A long play for the soak: rounds at home, each the garage, the settings, a story level and an
    // open-world ride (from the main menu or the mode panel, to the mode panel), until `seconds` of
    // game-clock time have passed since the first began (at most `most` rounds). A round begun is played to
    // its end; the rounds after that are passed over.
    static std::vector<BotStep> Rounds(double seconds, int most);
    static std::vector<BotStep> Round();

private:
    static std::vector<BotStep> StoryChallenge(const char* challenge, const char* button);
    static std::vector<BotStep> OpenWorldFares();
    static std::vector<BotStep> Ride(const char* pickUp, const char* dropOff);
    static std::vector<BotStep> GoHome();
};

} // namespace dp
