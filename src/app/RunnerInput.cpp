// Runner commands of the player's own input: key taps and screen taps.
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "platform/engine/Input.h"

namespace dp {

namespace {

bool TapKey(RunnerArgs& a) {
    Input::QueueKeyTap(a[0]);
    return true;
}

bool TapScreen(RunnerArgs& a) {
    double x = 0, y = 0;
    if (!a.Real(0, x) || !a.Real(1, y)) return a.Fail("touch wants two pixel coordinates");
    Input::QueueTap({static_cast<float>(x), static_cast<float>(y)});
    return true;
}

[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"key", "NAME", "a key tap", TapKey},
    {"touch", "X Y", "a tap at screen pixel (X, Y) of the 1920×1080 screen, origin bottom left", TapScreen},
});

} // namespace

} // namespace dp
