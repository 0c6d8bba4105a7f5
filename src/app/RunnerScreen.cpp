// The runner's screen command: the device's screen size and the part of it clear of cut-outs; and where
// things lie on it.
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "app/Session.h"
#include "platform/engine/Serialize.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/BannerView.h"
#include "platform/ui/RectLayout.h"

namespace dp {

namespace {

// As large as a phone's screen gets, with room to spare: the frame's buffers grow with the square of it.
constexpr int64_t kMaxPixels = 8192;

// The shape lets 2 to 6 arguments through, since its bracket counts as four optional words; 3, 4
// and 5 are refused here.
bool Screen(RunnerArgs& a) {
    if (a.Count() != 2 && a.Count() != 6)
        return a.Fail("screen takes a size W H, and optionally a safe area SAFE_X SAFE_Y SAFE_W SAFE_H");
    int64_t w = 0, h = 0;
    if (!a.Integer(0, w, 1, kMaxPixels) || !a.Integer(1, h, 1, kMaxPixels))
        return a.Fail("screen wants a width and a height of 1 to " + std::to_string(kMaxPixels) + " pixels");
    std::optional<PixelRect> safe;
    if (a.Count() == 6) {
        int64_t v[4] = {};
        // Zero is allowed for all four numbers at this point because an offset may be 0; the sizes
        // are tested for zero afterwards.
        for (size_t i = 0; i < 4; ++i)
            if (!a.Integer(2 + i, v[i], 0, kMaxPixels)) return a.NotA(2 + i, "a whole number of pixels");
        // On a 1000x2000 screen, "0 100 1000 1900" fits exactly, as 100 + 1900 = 2000, while a
        // height of 1901 is refused. Each number is at most 8192, so the sums cannot overflow.
        if (v[2] == 0 || v[3] == 0 || v[0] + v[2] > w || v[1] + v[3] > h)
            return a.Fail("the safe area must be a non-empty part of the " + a[0] + "x" + a[1] + " screen");
        safe = PixelRect{float(v[0]), float(v[1]), float(v[2]), float(v[3])};
    }
    std::string error;
    // The casts to int lose nothing, as both sizes are at most 8192. Fail returns false, so it
    // supplies both the error and the result when SetScreen refuses.
    return a.session.SetScreen(int(w), int(h), safe, error) || a.Fail(error);
}

void AnswerRect(RunnerArgs& a, float x, float y, float w, float h) {
    a.Answer(FloatText(x) + " " + FloatText(y) + " " + FloatText(w) + " " + FloatText(h));
}

// Takes the lower corner and the size from the layout, and fails for an object that has no
// RectLayout.
bool PrintRect(RunnerArgs& a) {
    GameObject* go = a.Object(0);
    if (!go) return false;
    auto* layout = go->GetComponent<RectLayout>();
    if (!layout) return a.Fail(a.Quoted(0) + " has no layout rectangle");
    const Rect r = layout->ScreenRect();
    AnswerRect(a, r.min.x, r.min.y, r.size.x, r.size.y);
    return true;
}

bool PrintAdRect(RunnerArgs& a) {
    sdk::AdFormat format;
    // A name can be a valid ad format and still be refused, because the answer is defined for
    // these two alone.
    if (!sdk::AdFormatFromName(a[0], format) ||
        (format != sdk::AdFormat::Banner && format != sdk::AdFormat::Mrec))
        return a.NotA(0, "banner or mrec");
    // The first view that has the format, is visible and holds an ad gives the answer; a visible
    // view without an ad is passed over.
    for (const auto& view : sdk::AdNetwork::Get().Banners())
        if (view->Format() == format && view->IsVisible() && view->HasAd()) {
            const PixelRect r = view->ScreenRect();
            AnswerRect(a, r.x, r.y, r.width, r.height);
            return true;
        }
    a.Answer("none");
    return true;
}

// The order of the alternatives in "banner|mrec" carries no meaning here, since PrintAdRect looks
// the name up itself instead of calling Choice.
[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"screen", "W H [SAFE_X SAFE_Y SAFE_W SAFE_H]",
     "the device's screen in pixels, with the safe area clear of cut-outs (the whole screen without one)",
     Screen},
    {"print rect", "PATH",
     "`= X Y W H`: the object's rectangle on the screen, in the device's pixels, origin bottom left",
     PrintRect},
    {"print adrect", "banner|mrec",
     "`= X Y W H`: where the banner or the MREC shows on the screen, as `print rect`; `= none` when it does "
     "not",
     PrintAdRect},
});

} // namespace

} // namespace dp
