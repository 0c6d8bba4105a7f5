// What the simulated SDKs draw over the game, in a real window: a full-screen test advertisement closed by a
// mouse click on its button, the consent dialog answered the same way, and a banner at the top right.
#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include "DrawnFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/RectLayout.h"
#include "platform/render/Window.h"
#include "platform/sdk/ConsentService.h"
#include "platform/sdk/SdkOverlay.h"

namespace dp::test {
namespace {

class AdOverlay : public DrawnSuite {
protected:
    void SetUp() override {
        DrawnSuite::SetUp();
        h->Do("ads fill all on");
    }
    // A left click at a screen pixel (origin bottom left), as the mouse sends it.
    static void Click(const PixelRect& r) {
        ClickWindow(static_cast<int>(r.x + r.width / 2), static_cast<int>(720 - (r.y + r.height / 2)));
    }
    static const sdk::OverlayButton& Button(const sdk::OverlayView& v, sdk::OverlayButton::Action action) {
        for (const sdk::OverlayButton& b : v.buttons)
            if (b.action == action) return b;
        ADD_FAILURE() << "no such button";
        return v.buttons.front();
    }
};

TEST_F(AdOverlay, TheAppOpenAdvertisementCoversTheSplashUntilItsCloseButtonIsClicked) {
    Prefs::SetInt("privacyAccepted", 1);
    h->Do("run 4");
    ASSERT_EQ(sdk::SdkOverlay::Current().kind, sdk::OverlayView::Kind::FullScreenAd);
    Shot("ad_app_open");
    const PixelRect close = Button(sdk::SdkOverlay::Current(), sdk::OverlayButton::Action::Close).rect;
    const glm::u8vec4 button = window->ReadPixel(int(close.x + 6), int(close.y + close.height / 2));
    EXPECT_GT(button.r, 200) << "the close button is drawn where it takes clicks";
    const glm::u8vec4 middle = window->ReadPixel(640, 120);
    EXPECT_LT(middle.r, 60) << "the advertisement covers the splash";
    Click(close);
    h->Do("frames 3");
    EXPECT_EQ(sdk::SdkOverlay::Current().kind, sdk::OverlayView::Kind::None);
    EXPECT_TRUE(h->Logged("info: App open ad full screen content closed."));
}

TEST_F(AdOverlay, TheConsentDialogIsAnsweredByItsButtonsAndTakesEveryClick) {
    // A later start where consent is required: the dialog comes at once and stays up while home loads under
    // it.
    Prefs::SetInt("privacyAccepted", 1);
    h->Do("consent region required");
    h->Do("run 10");
    ASSERT_EQ(h->Ask("print active Canvas/MainMenuPanel"), "true");
    ASSERT_EQ(sdk::SdkOverlay::Current().kind, sdk::OverlayView::Kind::ConsentForm);
    Shot("ad_consent");
    // A click beside its buttons goes nowhere: not to the home menu's settings button under it either.
    const Rect settings = Engine::Get()
                              .FindPath("Canvas/MainMenuPanel/SettingsButton")
                              ->GetComponent<RectLayout>()
                              ->ScreenRect();
    const PixelRect below{settings.center().x - 2, settings.center().y - 2, 4, 4};
    for (const sdk::OverlayButton& b : sdk::SdkOverlay::Current().buttons)
        ASSERT_FALSE(b.rect.Contains(below.x + 2, below.y + 2));
    Click(below);
    h->Do("frames 3");
    EXPECT_EQ(sdk::ConsentService::Get().FormUp(), sdk::ConsentService::Form::Consent);
    EXPECT_EQ(h->Ask("print active Canvas/SettingsPanel"), "false");
    Click(Button(sdk::SdkOverlay::Current(), sdk::OverlayButton::Action::Accept).rect);
    h->Do("frames 3");
    EXPECT_EQ(sdk::ConsentService::Get().StoredAnswer(), "accepted");
}

// Under a full-screen advertisement only the advertisement is drawn: no world, no minimap, no canvas; once it
// is closed the game is drawn whole again.
TEST_F(AdOverlay, NothingBeneathAFullScreenAdvertisementIsDrawnUntilItCloses) {
    Prefs::SetInt("privacyAccepted", 1);
    h->Do("run 4");
    h->Do("ads close");
    h->Do("run 7");
    h->Do("load gameplay");
    h->Do("run 7");
    // The fewest of a few frames: the minimap's picture is drawn again only every few frames.
    auto fewest = [&] {
        int least = INT32_MAX;
        for (int i = 0; i < 4; ++i) {
            h->Do("frames 1");
            least = std::min(least, window->LastFrameStats().batches);
        }
        return least;
    };
    const int game = fewest();
    ASSERT_GT(game, 100) << "the city and its canvases";
    h->Do("call Ads InterstitialAdController LoadAd");
    h->Do("run 2");
    h->Do("call Ads InterstitialAdController ShowAd");
    h->Do("frames 3");
    ASSERT_EQ(sdk::SdkOverlay::Current().kind, sdk::OverlayView::Kind::FullScreenAd);
    EXPECT_LT(window->LastFrameStats().batches, 40) << "the advertisement's card, button and lines only";
    EXPECT_LT(Brightness(window->ReadPixel(20, 360)), 90) << "its dark panel covers the screen";
    Shot("ad_over_gameplay");
    h->Do("ads close");
    h->Do("frames 2");
    // The view has moved on meanwhile (the level's fly-over), so its count is not the one before: the city's.
    EXPECT_GT(fewest(), 100) << "the game is drawn again";
}

TEST_F(AdOverlay, TheBannerIsDrawnTopRight) {
    Prefs::SetInt("privacyAccepted", 1); // advertising starts at once on a later start
    h->Do("run 1");
    const std::vector<sdk::BannerLook> banners = sdk::SdkOverlay::Banners();
    ASSERT_EQ(banners.size(), 1u) << "the standard banner; the MREC is hidden";
    const PixelRect r = banners.front().rect;
    EXPECT_EQ(r, (PixelRect{1280 - 640, 720 - 100, 640, 100}));
    Shot("ad_banner");
    const glm::u8vec4 paper = window->ReadPixel(int(r.x + 20), int(r.y + 8));
    EXPECT_GT(paper.r, 230);
    EXPECT_GT(paper.b, 200);
}

} // namespace
} // namespace dp::test
