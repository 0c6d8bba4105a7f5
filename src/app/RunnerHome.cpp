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
    glm::vec2 from, to;
    double seconds = 0;
    // The pointer moves by steps of the way between the points: that too has to be a finite distance.
    if (!a.Point(0, from) || !a.Point(2, to) || !std::isfinite(to.x - from.x) ||
        !std::isfinite(to.y - from.y))
        return a.Fail("drag wants two points in screen pixels");
    if (!a.Real(4, seconds, 0, 3600)) return a.NotA(4, "a number of seconds");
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
