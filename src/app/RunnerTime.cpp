// Runner commands that pass time: frames of real time, the game's time scale, the device's clock.
#include "app/RunLimits.h"
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "app/Session.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Time.h"

namespace dp {

namespace {

// One hour of play in a line is far past any test's need; a bigger figure is a typo, and would run for ever.
constexpr double kMaxRunSeconds = 3600;

bool RunSeconds(RunnerArgs& a) {
    double seconds = 0;
    if (!a.Real(0, seconds, 0)) return a.NotA(0, "a number of seconds");
    if (seconds > kMaxRunSeconds) return a.Fail("run takes at most 3600 seconds a line");
    a.session.RunSeconds(seconds);
    return true;
}

bool RunFrames(RunnerArgs& a) {
    int64_t frames = 0;
    if (!a.Integer(0, frames, 0)) return a.NotA(0, "a number of frames");
    if (frames > kMaxFramesALine) return a.Fail("frames takes at most 216000 frames a line");
    a.session.RunFrames(frames);
    return true;
}

bool SetTimeScale(RunnerArgs& a) {
    double scale = 0;
    if (!a.Real(0, scale, 0)) return a.NotA(0, "a time scale");
    if (scale > kMaxTimeScale) return a.Fail("the time scale goes from 0 to 100");
    Time::timeScale = static_cast<float>(scale);
    return true;
}

bool SetClock(RunnerArgs& a) {
    auto t = DeviceClock::Parse(a[0]);
    if (!t) return a.NotA(0, "a date and time YYYY-MM-DDTHH:MM:SS");
    DeviceClock::Set(*t);
    return true;
}

[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"run", "SECONDS", "advance real time by SECONDS (game time follows the time scale)", RunSeconds},
    {"frames", "N", "advance N frames of 1/60 s", RunFrames},
    {"timescale", "VALUE", "set the time scale", SetTimeScale},
    {"clock", "YYYY-MM-DDTHH:MM:SS", "set the device's local date and time", SetClock},
});

} // namespace

} // namespace dp
