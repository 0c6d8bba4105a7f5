// Runner commands of what the device tells the app: its connection, pause, focus and quit, and the screen.
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "app/Session.h"
#include "platform/engine/Engine.h"

namespace dp {

namespace {

bool SetOnline(RunnerArgs& a) {
    bool on = false;
    if (!a.Bool(0, on)) return false;
    // "on" is reported as a local network connection, so a scenario cannot tell the app that it is
    // on a carrier network.
    a.session.Services().reachability = on ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
    return true;
}

bool Notify(RunnerArgs& a) {
    Engine& engine = Engine::Get();
    // The case numbers are positions in the usage
    // "background|foreground|focus-lost|focus-gained|quit", so reordering that text means
    // renumbering the cases. "focus-lost", for example, is 2 and sends focus false.
    switch (a.Choice(0)) {
    case 0:
        engine.SendAppPause(true);
        return true;
    case 1:
        engine.SendAppPause(false);
        return true;
    case 2:
        engine.SendAppFocus(false);
        return true;
    case 3:
        engine.SendAppFocus(true);
        return true;
    case 4:
        a.session.Quit();
        return true;
    // Choice returned -1 and has already set the usage as the error.
    default:
        return false;
    }
}

bool Screenshot(RunnerArgs& a) {
    std::string error;
    // Fail returns false, so the right side both stores the reason and gives the line's result.
    return a.session.Screenshot(a[0], error) || a.Fail(error);
}

[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"online", "on|off", "the device's internet reachability", SetOnline},
    {"app", "background|foreground|focus-lost|focus-gained|quit",
     "the app's pause, focus and quit notifications", Notify},
    {"screenshot", "FILE.png", "write the frame the player sees (drawn runs only)", Screenshot},
});

} // namespace

} // namespace dp
