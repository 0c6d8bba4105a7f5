// The minimap's picture in a real window: kept while nothing in it moves, drawn again as soon as something
// does. A frame that draws the map shows in the frame's draw calls.
#include <algorithm>
#include <vector>
#include <gtest/gtest.h>
#include "DrawnFixture.h"
#include "platform/render/RenderLevers.h"
#include "platform/render/Window.h"

namespace dp::test {
namespace {

using DrawnMinimap = DrawnSuite;

// The draw calls of each of the next frames.
std::vector<int> Batches(Harness& h, Window& window, int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
        h.Do("frames 1");
        out.push_back(window.LastFrameStats().batches);
    }
    return out;
}

int Spread(const std::vector<int>& v) {
    return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
}

TEST_F(DrawnMinimap, ItsPictureIsKeptWhilePausedAndDrawnAgainOnceTheCarMoves) {
    h->Do("run 2.1");
    h->Do("click Canvas/PrivacyPanel/Window/AcceptButton");
    h->Do("run 2");
    h->Do("ads close");
    h->Do("run 7");
    h->SeenHowToPlay();
    h->Do("load gameplay");
    h->Do("run 7");
    h->Do("call Players PlayerSwitchController GetIn_Car");
    h->Do("click Canvas/GameplayPanels/GameplayPanel/PauseButton");
    h->Do("run 3"); // the pause panel slides in
    ASSERT_EQ(h->Ask("print timescale"), "0");
    RenderLevers& levers = RenderLevers::Get();
    levers.minimapWhenChanged = false;
    const std::vector<int> everyFourth = Batches(*h, *window, 8);
    levers.minimapWhenChanged = true;
    h->Do("frames 5"); // the picture is drawn once more, and its digest taken
    const std::vector<int> kept = Batches(*h, *window, 8);
    EXPECT_GT(Spread(everyFourth), 0) << "without the saving, the paused map is drawn every fourth frame";
    EXPECT_EQ(Spread(kept), 0) << "paused, no frame draws the map";
    Shot("minimap_paused");

    h->Do("click Canvas/GameplayPanels/PausePanel/Window/Buttons/ResumeButton");
    h->Do("frames 30");
    ASSERT_EQ(h->Ask("print timescale"), "1");
    h->Do("drive 0.8 0");
    h->Do("run 1");
    const std::vector<int> moving = Batches(*h, *window, 8);
    EXPECT_GT(Spread(moving), 0) << "on the move, the map is drawn again";
}

} // namespace
} // namespace dp::test
