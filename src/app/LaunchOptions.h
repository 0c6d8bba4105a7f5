#pragma once
#include <string>
#include "app/Session.h"

namespace dp {

// The droppoint program's command line.
class LaunchOptions {
public:
    Session::Options session;
    std::string scenario; // the scenario file to run; empty to play
    bool headless = false;
    bool autoplay = false;
    bool campaign = false; // the bot plays every level and ten fares (with --autoplay)
    std::string touch;     // the car's steering when the bot plays by touch on a phone (with --autoplay)
    std::string condition; // what the bot plays under (BotCondition); empty for everything as it comes
    bool offline = false;
    bool helpScenario = false;

    // False with `why` for an unknown option, an option's missing or malformed value, a condition without the
    // bot, or a recording that would be written inside the data folder (over the save or the preferences it
    // would replay from).
    bool Read(int argc, const char* const* argv, std::string& why);
    static const char* Usage();
    // The player's own data folder, for play without --data-dir.
    static std::string PlayerDataDir();
};

} // namespace dp
