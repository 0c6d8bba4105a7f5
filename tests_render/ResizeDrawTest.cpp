#include <gtest/gtest.h>
#include "DrawnFixture.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/render/Window.h"
#include "platform/ui/RectLayout.h"

namespace dp::test {
namespace {

using DrawnResize = DrawnGameTest;

int Distance(glm::u8vec4 a, glm::u8vec4 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The window grows from 1280x720 to a phone's 2340x1080 while the gameplay scene runs, at each render
// quality: the controls at its right edge (the pause button, the minimap) stay inside the screen and are
// drawn there, which shows as a change of those pixels when the controls are switched off.
TEST_F(DrawnResize, AWindowThatGrowsDrawsTheGameplayHudAtItsRightEdge) {
    ASSERT_NO_FATAL_FAILURE(Open(1280, 720));
    ToGameplay();
    ASSERT_EQ(h->Ask("print scene"), "gameplay");
    const char* controls[] = {"Canvas/GameplayPanels/GameplayPanel/PauseButton",
                              "ControlsCanvas/CharacterControls/Minimap"};
    // A grid of pixels over each control's right half, where a frame cut at the old width would lose it.
    auto pixels = [&](std::vector<std::vector<glm::u8vec4>>& out) {
        out.clear();
        for (const char* path : controls) {
            GameObject* go = Engine::Get().FindPath(path);
            ASSERT_TRUE(go) << path;
            const Rect r = go->GetComponent<RectLayout>()->ScreenRect();
            EXPECT_LE(r.max().x, static_cast<float>(window.Width())) << path << " inside the screen";
            out.emplace_back();
            for (float x : {0.6f, 0.7f, 0.8f, 0.9f})
                for (float y : {0.2f, 0.4f, 0.6f, 0.8f}) {
                    const glm::vec2 p = r.min + r.size * glm::vec2(x, y);
                    out.back().push_back(window.ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y)));
                }
        }
    };
    for (int quality : {2, 1, 0}) {
        AppServices::Get().qualityLevel = quality;
        h->Do("screen 2340 1080");
        h->Do("frames 3");
        ASSERT_EQ(window.Width(), 2340);
        ASSERT_EQ(window.Height(), 1080);
        SaveShot(window, "grown_q" + std::to_string(quality));
        std::vector<std::vector<glm::u8vec4>> shown, hidden;
        pixels(shown);
        h->Do("activate Canvas/GameplayPanels/GameplayPanel false");
        h->Do("activate ControlsCanvas false");
        h->Do("frames 1");
        pixels(hidden);
        for (size_t i = 0; i < std::size(controls); ++i) {
            int most = 0;
            for (size_t k = 0; k < shown[i].size(); ++k)
                most = std::max(most, Distance(shown[i][k], hidden[i][k]));
            EXPECT_GT(most, 40) << controls[i] << " drawn at quality " << quality;
        }
        h->Do("activate Canvas/GameplayPanels/GameplayPanel true");
        h->Do("activate ControlsCanvas true");
        h->Do("screen 1280 720");
        h->Do("frames 2");
        ASSERT_EQ(window.Width(), 1280);
    }
    AppServices::Get().qualityLevel = 2;
}

} // namespace
} // namespace dp::test
