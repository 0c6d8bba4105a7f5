// Scenario commands for the home scene's gestures: a pointer drag over time, and the screen's size.
#include <charconv>
#include <cmath>
#include "app/Session.h"
#include "platform/engine/Input.h"

namespace dp {

namespace {

bool ParseNumber(const std::string& s, double& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

// Pressed at the first point, moved evenly to the second over SECONDS of real time, then released there.
bool Drag(Session& s, const std::vector<std::string>& w, const Session::Answerer&, std::string& error) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, seconds = 0;
    if (w.size() != 6) return error = "usage: drag X1 Y1 X2 Y2 SECONDS", false;
    if (!ParseNumber(w[1], x1) || !ParseNumber(w[2], y1) || !ParseNumber(w[3], x2) || !ParseNumber(w[4], y2))
        return error = "drag wants two points in screen pixels", false;
    if (!ParseNumber(w[5], seconds) || seconds < 0)
        return error = "'" + w[5] + "' is not a number of seconds", false;
    const glm::vec2 from(x1, y1), to(x2, y2);
    const int64_t frames = std::llround(seconds * 60.0);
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

bool Screen(Session&, const std::vector<std::string>& w, const Session::Answerer&, std::string& error) {
    double width = 0, height = 0;
    if (w.size() != 3) return error = "usage: screen W H", false;
    if (!ParseNumber(w[1], width) || !ParseNumber(w[2], height) || width < 1 || height < 1 || width > 16384 ||
        height > 16384 || width != std::floor(width) || height != std::floor(height))
        return error = "screen wants a width and a height in whole pixels, 1 to 16384", false;
    Input::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    return true;
}

[[maybe_unused]] const bool registered = [] {
    Session::AddCommand("drag", Drag);
    Session::AddCommand("screen", Screen);
    return true;
}();

} // namespace

} // namespace dp
