#include <SDL.h>
#include <algorithm>
#include <climits>
#include <set>
#include <gtest/gtest.h>
#include "DrawnFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Window.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Widgets.h"

namespace dp::test {
namespace {

class Drawn : public DrawnSuite {
protected:
    // RGBA of one pixel of the last frame, from the bottom-left origin.
    static glm::u8vec4 Pixel(int x, int y) { return window->ReadPixel(x, y); }
    static void Click(int x, int y) { ClickWindow(x, y); }
    glm::vec2 CenterOnScreen(const std::string& path) {
        GameObject* go = Engine::Get().FindPath(path);
        EXPECT_TRUE(go) << path;
        return go ? go->GetComponent<RectLayout>()->ScreenRect().center() : glm::vec2(0);
    }
};

TEST_F(Drawn, TheCompanyScreenIsDrawn) {
    h->Do("frames 2");
    Shot("company");
    // The studio name is white across the middle; the clear colour is navy.
    int bright = 0;
    for (int x = 300; x < 980; x += 4) {
        const glm::u8vec4 p = Pixel(x, 385);
        bright += p.r > 200 && p.g > 200 && p.b > 200;
    }
    EXPECT_GT(bright, 20);
    const glm::u8vec4 corner = Pixel(5, 5);
    EXPECT_LT(corner.r, 30);
}

TEST_F(Drawn, AMouseClickOnAcceptAcceptsTheTerms) {
    h->Do("run 2.1");
    Shot("privacy");
    const glm::vec2 c = CenterOnScreen("Canvas/PrivacyPanel/Window/AcceptButton");
    const glm::u8vec4 green = Pixel(static_cast<int>(c.x), static_cast<int>(c.y) - 30);
    EXPECT_GT(green.g, green.r) << "the accept button is drawn where the event system thinks it is";
    Click(static_cast<int>(c.x), static_cast<int>(720 - c.y));
    h->Do("frames 2");
    EXPECT_EQ(h->Ask("print pref privacyAccepted"), "1");
}

// A centred label that wraps centres each of its lines: the consent error's message takes two lines, and its
// shorter second line has as much room left of it as right of it.
TEST_F(Drawn, AWrappedCentredTextCentresEachLine) {
    Prefs::SetInt("privacyAccepted", 1); // advertising, and so consent, starts at once on a later start
    h->Do("consent fail on");
    h->Do("run 1");
    ASSERT_EQ(h->Ask("print active Ads/AdsCanvas/ConsentErrorPopup"), "true");
    h->Do("frames 1");
    Shot("consent_error");
    const Rect r = Engine::Get()
                       .FindPath("Ads/AdsCanvas/ConsentErrorPopup/Window/Message")
                       ->GetComponent<RectLayout>()
                       ->ScreenRect();
    // The ink of the lower line: the white pixels below the rect's middle.
    int left = INT32_MAX, right = -1;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.center().y); ++y)
        for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max().x); ++x) {
            const glm::u8vec4 p = Pixel(x, y);
            if (p.r > 180 && p.g > 180 && p.b > 180) left = std::min(left, x), right = std::max(right, x);
        }
    ASSERT_GE(right, 0) << "no second line drawn";
    const float before = left - r.min.x, after = r.max().x - right;
    EXPECT_GT(before, 60) << "the line starts at the rect's left edge";
    EXPECT_NEAR(before, after, 12);
}

TEST_F(Drawn, TheLoadingBarGrowsFrameByFrame) {
    h->Do("run 2.1");
    h->Do("click Canvas/PrivacyPanel/Window/AcceptButton");
    h->Do("run 1.5");
    // Measure the orange run along the bar's middle line; it must lengthen as frames pass.
    auto filled = [&] {
        const Rect bar =
            Engine::Get().FindPath("Canvas/LoadingPanel/Bar")->GetComponent<RectLayout>()->ScreenRect();
        const int y = static_cast<int>(bar.center().y);
        int n = 0;
        for (int x = static_cast<int>(bar.min.x); x < static_cast<int>(bar.max().x); ++x) {
            const glm::u8vec4 p = Pixel(x, y);
            n += p.r > 200 && p.g > 100 && p.g < 180 && p.b < 80;
        }
        return n;
    };
    const int first = filled();
    h->Do("run 0.5");
    const int second = filled();
    h->Do("run 0.5");
    const int third = filled();
    Shot("loading");
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_GT(third, second);
}

TEST_F(Drawn, AGameplayFrameShowsTheCity) {
    h->Do("run 2.1");
    h->Do("click Canvas/PrivacyPanel/Window/AcceptButton");
    h->Do("run 7");
    h->SeenHowToPlay();
    h->Do("load gameplay");
    h->Do("run 7");
    ASSERT_EQ(h->Ask("print scene"), "gameplay");
    Shot("gameplay");
    // The world is drawn, not the loading screen: many different colours across the frame, sky among them.
    std::set<uint32_t> colours;
    int sky = 0;
    for (int y = 10; y < 720; y += 40)
        for (int x = 10; x < 1280; x += 40) {
            const glm::u8vec4 p = Pixel(x, y);
            colours.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
            sky += p.b > 180 && p.b > p.r + 40;
        }
    EXPECT_GT(colours.size(), 25u);
    EXPECT_GT(sky, 0);
}

} // namespace
} // namespace dp::test
