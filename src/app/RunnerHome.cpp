// Runner commands for gestures: a pointer drag over time.
#include <cmath>
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "app/Session.h"
#include "platform/engine/Input.h"

namespace dp {

namespace {

// Pressed at the first point, moved evenly to the second over SECONDS of real time, then released there.
bool Drag(RunnerArgs& a) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, seconds = 0;
    if (!a.Real(0, x1) || !a.Real(1, y1) || !a.Real(2, x2) || !a.Real(3, y2))
        return a.Fail("drag wants two points in screen pixels");
    if (!a.Real(4, seconds, 0, 3600)) return a.NotA(4, "a number of seconds");
    const glm::vec2 from(x1, y1), to(x2, y2);
    const int64_t frames = std::llround(seconds * 60.0);
    Session& s = a.session;
    Input::QueuePointer(from, true);
    s.RunFrames(1);
    for (int64_t i = 1; i <= frames && !s.Quitting(); ++i) {
        Input::QueuePointer(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)), true);
        s.RunFrames(1);
    }
    Input::QueuePointer(to, false);
    s.RunFrames(1);
    return true;
}

[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"drag", "X1 Y1 X2 Y2 SECONDS",
     "a pointer pressed at screen pixel (X1, Y1), moved evenly to (X2, Y2) over SECONDS of real time (the "
     "frames run), then released there",
     Drag},
});

} // namespace

} // namespace dp
