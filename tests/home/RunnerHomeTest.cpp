/*
 * Checks the scenario commands drag and screen: malformed lines are refused with the line number
 * and the reason, and a new screen size moves both the panels and the place where a touch lands.
 * The layout test takes one running scene through several sizes and sets 1920 by 1080 again at its
 * end.
 */
#include "home/HomeHarness.h"
#include "platform/engine/Input.h"
#include "platform/ui/RectLayout.h"

namespace dp::test {
namespace {

TEST(RunnerHome, BadDragAndScreenLinesSayWhatIsWrong) {
    // A float holds up to about 3.4e38: 1e300 and -1e39 do not fit, while -3e38 and 3e38 do but
    // lie 6e38 apart.
    const Refused cases[] = {
        {"drag 1 2 3 4\n", "scenario:1: usage: drag X1 Y1 X2 Y2 SECONDS"},
        {"drag 1 2 x 4 1\n", "scenario:1: drag wants two points in screen pixels"},
        // Finite as written, but not as the pixels of a point or the way between two.
        {"drag 1e300 700 1300 700 0.25\n", "scenario:1: drag wants two points in screen pixels"},
        {"drag 1200 700 1300 -1e39 0.25\n", "scenario:1: drag wants two points in screen pixels"},
        {"drag -3e38 700 3e38 700 0.25\n", "scenario:1: drag wants two points in screen pixels"},
        {"drag 1 2 3 4 -1\n", "scenario:1: '-1' is not a number of seconds"},
        {"drag 1 2 3 4 nan\n", "scenario:1: 'nan' is not a number of seconds"},
        {"screen 2340\n", "scenario:1: usage: screen W H [SAFE_X SAFE_Y SAFE_W SAFE_H]"},
        {"screen 0 1080\n", "scenario:1: screen wants a width and a height of 1 to 8192 pixels"},
        {"screen 8193 1080\n", "scenario:1: screen wants a width and a height of 1 to 8192 pixels"},
        {"screen 16384 16384\n", "scenario:1: screen wants a width and a height of 1 to 8192 pixels"},
        {"screen 1280.5 720\n", "scenario:1: screen wants a width and a height of 1 to 8192 pixels"},
    };
    ExpectEachRefused(cases);
}

TEST(RunnerHome, TheScreenSizeLaysOutThePanelsAndPlacesTouches) {
    AtHome s;
    s.h.Do("screen 2340 1080");
    EXPECT_EQ(Input::ScreenSize(), glm::vec2(2340, 1080));
    // The settings gear keeps to the right edge of the wider screen, and a tap there presses it.
    auto* gear = Engine::Get().FindPath("Canvas/TopBar/SettingsButton")->GetComponent<RectLayout>();
    const Rect r = gear->ScreenRect();
    // At a height of 1080 the margin of 34 is unscaled, so the edge lies at 2306.
    EXPECT_NEAR(r.max().x, 2340 - 34, 1.0f);
    s.h.Do("touch " + std::to_string(r.center().x) + " " + std::to_string(r.center().y));
    s.h.Do("frames 3");
    EXPECT_EQ(s.Active("Canvas/SettingsPanel"), "true");
    s.h.Do("screen 1280 720");
    // The margin scales with the height: 34 * 720 / 1080 is about 22.7, so the edge lies near
    // 1257.3.
    EXPECT_NEAR(gear->ScreenRect().max().x, 1280 - 34 * 720.0f / 1080.0f, 1.0f);
    s.h.Do("screen 1920 1080");
}

} // namespace
} // namespace dp::test
