// The standard banner, the MREC banner and the native overlay against the test ad network.
#include "ads/AdsFixture.h"
#include "ads/NativeOverlayAdController.h"
#include "platform/sdk/BannerView.h"

namespace dp::test {
namespace {

// Both rectangles follow from the safe area, not from the full screen, and y counts upwards from
// the bottom edge. The screen is scripted before Started() so that the first views are already
// placed on it.
TEST(Banner, TheStandardBannerSitsTopRightInsideTheSafeAreaAndTheMrecBottomLeft) {
    AdsGame g;
    // Screen width and height, then the safe area's x, y, width and height: it runs from x 80 to
    // 80 + 2200 = 2280, which is the right edge the banner must end at.
    g.h.Do("screen 2340 1080 80 0 2200 1080");
    g.Started();
    const PixelRect banner = g.Ads().bannerViewController->bannerView->ScreenRect();
    const PixelRect mrec = g.Ads().bannerViewMrecController->bannerView->ScreenRect();
    // 1080 pixels are 360 density-independent ones: three pixels each.
    EXPECT_EQ(banner, (PixelRect{2280 - 960, 1080 - 150, 960, 150}));
    EXPECT_EQ(mrec, (PixelRect{80, 0, 900, 750}));
}

// Going offline before the first frame keeps the start-up from creating any view. ShowMrecBanner
// is left out because, unlike these three, it creates a view when there is none.
TEST(Banner, HideBannerBeforeAnyViewExistsDoesNothing) {
    AdsGame g;
    g.h.Do("online off");
    g.h.Do("frames 1");
    const size_t before = g.Mark();
    g.Ads().HideBanner();
    g.Ads().ShowBanner();
    g.Ads().HideMrecBanner();
    EXPECT_EQ(g.h.lines.size(), before);
}

TEST(Banner, AnMrecShownBeforeItExistsLoadsAndStaysHiddenUntilAskedAgain) {
    AdsGame g;
    StoreConsentOfAnEarlierRun(g.dir.path); // nothing is requested without consent
    g.h.Do("online off");
    g.h.Do("frames 1");
    g.h.Do("online on"); // the coordinator's start-up waits for its next check
    g.Ads().ShowMrecBanner();
    EXPECT_TRUE(g.h.Logged("info: Creating banner view."));
    EXPECT_TRUE(g.h.Logged("info: Loading banner ad."));
    EXPECT_FALSE(g.h.Logged("info: Showing banner view.")) << "nothing is shown now";
    // Long enough for the load to be answered, yet far short of the coordinator's next check, so
    // the result comes from ShowMrecBanner alone.
    g.h.Do("run 0.6");
    EXPECT_TRUE(g.Ads().bannerViewMrecController->is_adLoaded);
    EXPECT_EQ(g.State("mrec"), "hidden");
    g.Ads().ShowMrecBanner();
    EXPECT_EQ(g.State("mrec"), "showing");
    // A later load hides it again, also while a panel has it up.
    g.Ads().bannerViewMrecController->LoadAd();
    // The finished load puts the view back to hidden although it was showing, so a caller that
    // wants it up has to ask again after each load.
    g.h.Do("run 0.6");
    EXPECT_EQ(g.State("mrec"), "hidden");
}

TEST(Banner, AFailedLoadKeepsTheViewAndShowingItShowsNoAdvertisement) {
    AdsGame g;
    // Must follow the fixture's constructor, which turns filling on for all formats.
    g.h.Do("ads fill banner off");
    g.Started();
    BannerViewController& banner = *g.Ads().bannerViewController;
    EXPECT_TRUE(
        g.h.Logged("error: Banner view failed to load an ad with error : Code: 3, Message: No fill."));
    EXPECT_FALSE(banner.is_adLoaded);
    ASSERT_TRUE(banner.bannerView);
    // ShowBanner acts on the view existing, not on is_adLoaded: it logs the showing line, while
    // the network has nothing to put up.
    g.Ads().ShowBanner();
    EXPECT_TRUE(g.h.Logged("info: Showing banner view."));
    EXPECT_EQ(g.State("banner"), "none");
    // A minute spans several of the coordinator's ten-second checks, so a retry tied to them would
    // raise the count above the start-up load.
    g.h.Do("run 60");
    EXPECT_EQ(g.Network().LoadsStarted(sdk::AdFormat::Banner), 1) << "nothing retries";
}

TEST(Banner, ItsImpressionAndClicksAreLogged) {
    AdsGame g;
    g.Started();
    // The MREC writes the same log texts but stays hidden after the start-up, so the one
    // impression can only be the standard banner's.
    EXPECT_EQ(g.h.CountLogged("info: Banner view recorded an impression."), 1)
        << "the standard banner, shown";
    EXPECT_TRUE(g.h.Logged("info: Banner view paid 1200 USD."));
    const PixelRect r = g.Ads().bannerViewController->bannerView->ScreenRect();
    g.h.Do("touch " + std::to_string(r.x + 10) + " " + std::to_string(r.y + 10));
    g.h.Do("frames 3");
    EXPECT_TRUE(g.h.Logged("info: Banner view was clicked."));
}

TEST(NativeOverlay, LoadsAndRendersItselfOnceAndShowAdClearsItsFlag) {
    AdsGame g;
    g.Started();
    GameObject* go = GameObject::Create("Native");
    auto* native = go->AddComponent<NativeOverlayAdController>();
    // Set before the next frame, while the component has not started yet; the unit id checked
    // below depends on it.
    native->use_testId = true;
    g.h.Do("run 0.6");
    EXPECT_EQ(native->adUnitId, "ca-app-pub-3940256099942544/2247696110");
    EXPECT_TRUE(g.h.Logged("info: Loading native overlay ad."));
    EXPECT_TRUE(g.h.Logged("info: Rendering Native Overlay ad."));
    EXPECT_TRUE(native->is_adLoaded);
    EXPECT_EQ(g.State("native"), "showing");
    EXPECT_EQ(native->Option.adChoicesPlacement, sdk::AdChoicesPlacement::TopRightCorner);
    EXPECT_EQ(native->_nativeOverlayAd->TemplateId(), "medium");
    native->HideAd();
    EXPECT_EQ(g.State("native"), "hidden");
    native->ShowAd();
    // is_adLoaded therefore says whether an advertisement is waiting to be shown, not whether one
    // is held; _nativeOverlayAd tells that.
    EXPECT_FALSE(native->is_adLoaded) << "although the advertisement is still held";
    EXPECT_TRUE(native->_nativeOverlayAd);
    g.h.Do("run 30");
    EXPECT_EQ(g.Network().LoadsStarted(sdk::AdFormat::Native), 1);
}

TEST(NativeOverlay, ALoadErrorOrAnEmptyAnswerIsAnErrorLine) {
    struct Case {
        bool empty;
        const char* line;
    };
    for (Case c :
         {Case{false,
               "error: Native Overlay ad failed to load an ad with error : Code: 3, Message: No fill."},
          Case{true, "error: Unexpected error: Native Overlay ad load event fired with  null ad and null "
                     "error."}}) {
        // A fresh game for each case, so that a line logged in one cannot satisfy the other.
        AdsGame g;
        g.Started();
        g.h.Do("ads fill native off");
        // With filling off, false gives the ordinary no-fill error, and true makes the load answer
        // with neither an advertisement nor an error.
        g.Network().SetEmptyAnswer(sdk::AdFormat::Native, c.empty);
        GameObject::Create("Native")->AddComponent<NativeOverlayAdController>()->use_testId = true;
        g.h.Do("run 0.6");
        EXPECT_TRUE(g.h.Logged(c.line)) << c.line;
        EXPECT_EQ(g.State("native"), "none");
    }
}

} // namespace
} // namespace dp::test
