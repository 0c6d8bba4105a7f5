// Under a panel that covers the whole screen opaquely (the loading screen) nothing beneath is drawn, and the
// picture is the same as with everything drawn.
#include <gtest/gtest.h>
#include "DrawnFixture.h"
#include "platform/render/RenderLevers.h"

namespace dp::test {
namespace {

class CoveringPanel : public DrawnGameTest {};

TEST_F(CoveringPanel, NothingBeneathTheLoadingScreenIsDrawnAndItLooksTheSame) {
    ASSERT_NO_FATAL_FAILURE(Open(640, 360));
    ToGameplay();
    h->Do("frames 3");
    const int gameplay = window.LastFrameStats().batches;
    h->Do("load home");
    h->Do("frames 3");
    ASSERT_EQ(h->Ask("print active Canvas/LoadingPanel"), "true");
    RenderLevers& levers = RenderLevers::Get();
    int batches[2] = {};
    glm::u8vec4 pixels[2][3];
    const glm::ivec2 at[3] = {{5, 5}, {320, 180}, {630, 350}};
    for (int skip : {1, 0}) {
        levers.skipUnderPanels = skip == 1;
        h->Do("frames 1");
        batches[skip] = window.LastFrameStats().batches;
        for (int i = 0; i < 3; ++i)
            pixels[skip][i] = window.ReadPixel(at[i].x, at[i].y);
    }
    levers.skipUnderPanels = true;
    EXPECT_LT(batches[1], batches[0] / 4) << "the world and the canvases beneath are skipped";
    EXPECT_GT(gameplay, batches[1]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pixels[1][i], pixels[0][i]) << "pixel " << i;
    SaveShot(window, "loading_covers_gameplay");
}

TEST_F(CoveringPanel, APanelThatLetsTheGameShowThroughStillHasItDrawn) {
    ASSERT_NO_FATAL_FAILURE(Open(640, 360));
    ToGameplay();
    h->Do("click Canvas/GameplayPanels/GameplayPanel/PauseButton");
    h->Do("run 3");
    ASSERT_EQ(h->Ask("print active Canvas/GameplayPanels/PausePanel"), "true");
    // Paused, nothing moves: the same frame with the saving on and off.
    RenderLevers& levers = RenderLevers::Get();
    int batches[2] = {};
    for (int skip : {1, 0}) {
        levers.skipUnderPanels = skip == 1;
        h->Do("frames 1");
        batches[skip] = window.LastFrameStats().batches;
    }
    levers.skipUnderPanels = true;
    EXPECT_EQ(batches[1], batches[0]) << "the pause panel's shade is see-through: the game beneath is drawn";
    EXPECT_GT(batches[1], 100) << "the city beneath";
}

} // namespace
} // namespace dp::test
