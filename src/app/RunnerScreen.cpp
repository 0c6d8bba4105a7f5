// The runner's screen command: the device's screen size and the part of it clear of cut-outs.
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "app/Session.h"

namespace dp {

namespace {

// As large as a phone's screen gets, with room to spare: the frame's buffers grow with the square of it.
constexpr int64_t kMaxPixels = 8192;

bool Screen(RunnerArgs& a) {
    if (a.Count() != 2 && a.Count() != 6)
        return a.Fail("screen takes a size W H, and optionally a safe area SAFE_X SAFE_Y SAFE_W SAFE_H");
    int64_t w = 0, h = 0;
    if (!a.Integer(0, w, 1, kMaxPixels) || !a.Integer(1, h, 1, kMaxPixels))
        return a.Fail("screen wants a width and a height of 1 to " + std::to_string(kMaxPixels) + " pixels");
    std::optional<PixelRect> safe;
    if (a.Count() == 6) {
        int64_t v[4] = {};
        for (size_t i = 0; i < 4; ++i)
            if (!a.Integer(2 + i, v[i], 0, kMaxPixels)) return a.NotA(2 + i, "a whole number of pixels");
        if (v[2] == 0 || v[3] == 0 || v[0] + v[2] > w || v[1] + v[3] > h)
            return a.Fail("the safe area must be a non-empty part of the " + a[0] + "x" + a[1] + " screen");
        safe = PixelRect{float(v[0]), float(v[1]), float(v[2]), float(v[3])};
    }
    std::string error;
    return a.session.SetScreen(int(w), int(h), safe, error) || a.Fail(error);
}

[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"screen", "W H [SAFE_X SAFE_Y SAFE_W SAFE_H]",
     "the device's screen in pixels, with the safe area clear of cut-outs (the whole screen without one)",
     Screen},
});

} // namespace

} // namespace dp
