#include <gtest/gtest.h>
#include "DrawnFixture.h"
#include "actors/VehiclePlayerManager.h"
#include "platform/engine/Engine.h"
#include "platform/packages/CarController.h"
#include "platform/render/Window.h"
#include "platform/sdk/SdkOverlay.h"

namespace dp::test {
namespace {

using DrawnCutscene = DrawnGameTest;

// A phone's wide screen with a cut-out at the left and a banner loaded: while the passenger gets in, the
// letterbox bars are drawn from the screen's very top and bottom rows, across the cut-out's strip too.
TEST_F(DrawnCutscene, TheRideBarsCoverTheScreensTopAndBottomRowsAcrossTheCutOut) {
    ASSERT_NO_FATAL_FAILURE(Open(2340, 1080));
    h->Do("screen 2340 1080 96 0 2148 1080");
    h->Do("ads fill banner on");
    ToGameplay();
    // The opening dialogue would lie over the bottom bar: these pixels are the bars' own.
    h->Do("click Canvas/GameplayPanels/DialoguePanel/SkipButton");
    h->Do("call Players PlayerSwitchController GetIn_Car");
    h->Do("drive 1 0");
    auto* ride = Engine::Get().FindPath("Car")->GetComponent<VehiclePlayerManager>();
    // The car moves once the fly-over that the dialogue's end starts is over.
    for (int i = 0; i < 20 * 60 && !ride->is_inParkingSlot; ++i)
        h->Do("frames 1");
    ASSERT_TRUE(ride->is_inParkingSlot);
    Engine::Get().FindPath("Car")->GetComponent<CarController>()->SetExternalInput(0, 0);
    h->Do("run 2.1");
    h->Do("click Canvas/GameplayPanels/DoorButton");
    h->Do("run 1");
    SaveShot(window, "cutscene_bars_phone");

    const int w = window.Width(), top = window.Height() - 1;
    for (int x : {2, 48, 95, 600, w - 600, w - 3}) // beside the bottom bar's words
        for (int y : {0, 64, top - 64, top}) {
            bool underAd = false;
            for (const sdk::BannerLook& b : sdk::SdkOverlay::Banners())
                underAd = underAd || b.rect.Contains(x, y);
            if (underAd) continue;
            EXPECT_LT(Brightness(window.ReadPixel(x, y)), 70) << "a bar at " << x << "," << y;
        }
}

} // namespace
} // namespace dp::test
