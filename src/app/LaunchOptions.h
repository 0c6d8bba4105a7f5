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
    bool offline = false;
    bool helpScenario = false;

    // False with `why` for an unknown option or an option's missing or malformed value.
    bool Read(int argc, const char* const* argv, std::string& why);
    static const char* Usage();
};

} // namespace dp
