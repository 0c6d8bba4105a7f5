// The full-screen formats: rewarded (every reward of the game), interstitial, app open and rewarded
// interstitial, against the test ad network.
#include "ads/AdsFixture.h"
#include "ads/RewardedInterstitialAdController.h"
#include "platform/engine/DeviceClock.h"

namespace dp::test {
namespace {

using sdk::AdFormat;

// The reward and the closing are separate events, so they are counted apart: every case closes
// once and loads once more, but only those that reach the reward pay.
TEST(RewardedAd, PaysItsCallbackOnceForAWatchedAdvertisementAndNeverForOneLeftEarly) {
    struct Case {
        const char* how;
        std::vector<std::string> player; // what the player does once it is up
        int paid;
    };
    // The countdown lies between the two close times: closing after 5.1 s still pays once, closing
    // after 2 s pays nothing. The third row closes again after the reward and must not pay twice.
    for (const Case& c : {Case{"watched to the end", {"ads watch"}, 1},
                          Case{"left after the countdown", {"run 5.1", "ads close"}, 1},
                          Case{"watched, then closed again", {"ads watch", "frames 1", "ads close"}, 1},
                          Case{"left early", {"run 2", "ads close"}, 0}}) {
        AdsGame g;
        g.Started();
        int paid = 0;
        g.Ads().ShowRewardedAd([&] { ++paid; });
        EXPECT_TRUE(g.h.Logged("info: Showing rewarded ad.")) << c.how;
        // The show request is only answered on the next frame; until then there is nothing up to
        // watch or close.
        g.h.Do("frames 1");
        for (const std::string& line : c.player)
            g.h.Do(line);
        g.h.Do("frames 2");
        EXPECT_EQ(paid, c.paid) << c.how;
        EXPECT_EQ(g.h.CountLogged("info: Rewarded ad granted a reward: 10 coins"), c.paid) << c.how;
        EXPECT_EQ(g.h.CountLogged("info: Rewarded ad full screen content closed."), 1) << c.how;
        // Two loads: the one made at start-up and the one made after closing.
        EXPECT_EQ(g.Network().LoadsStarted(AdFormat::Rewarded), 2) << c.how << ": the next one loads";
    }
}

// The flag is lowered by the answer to the next load, not by closing. Between the two it still
// says loaded although the advertisement has been destroyed, so it does not prove that one can be
// shown.
TEST(RewardedAd, ClosedWithoutTheRewardItStaysLoadedUntilTheNextAnswer) {
    AdsGame g;
    g.Started();
    RewardedAdController& rewarded = *g.Ads().rewardedAdController;
    bool paid = false;
    g.Ads().ShowRewardedAd([&] { paid = true; });
    g.h.Do("frames 1");
    // Set before closing, because closing starts the next load at once and that load has to fail.
    g.h.Do("ads fill rewarded off");
    g.h.Do("ads close");
    g.h.Do("frames 1");
    EXPECT_TRUE(g.h.Logged("info: Rewarded ad full screen content closed."));
    EXPECT_TRUE(g.h.Logged("info: Destroying rewarded ad."));
    EXPECT_TRUE(rewarded.is_adLoaded) << "until the next load answers";
    // Enough for the load to answer at the default latency.
    g.h.Do("run 0.6");
    EXPECT_FALSE(rewarded.is_adLoaded);
    EXPECT_TRUE(
        g.h.Logged("error: Rewarded ad failed to load an ad with error : Code: 3, Message: No fill."));
    EXPECT_FALSE(paid);
}

// Filling is off before the start, so the start-up load has already failed when the two requests
// come. One goes through the coordinator and one straight to the controller; each starts its own
// load, and neither callback is kept for later.
TEST(RewardedAd, AskedTwiceWhileNoneIsReadyStartsTwoLoadsAndNeverCallsBack) {
    AdsGame g;
    g.h.Do("ads fill rewarded off");
    g.Started();
    // Leaves the start-up load out of the count below.
    const int before = g.Network().LoadsStarted(AdFormat::Rewarded);
    int paid = 0;
    g.Ads().ShowRewardedAd([&] { ++paid; });
    g.Ads().rewardedAdController->ShowAd([&] { ++paid; });
    g.h.Do("run 6");
    EXPECT_EQ(g.Network().LoadsStarted(AdFormat::Rewarded) - before, 2);
    EXPECT_EQ(g.h.CountLogged("error: Rewarded ad is not ready yet."), 2);
    EXPECT_EQ(g.Network().Presentations(AdFormat::Rewarded), 0);
    EXPECT_EQ(paid, 0);
}

TEST(RewardedAd, WithoutACallbackTheRewardIsLoggedAndNothingElseRuns) {
    AdsGame g;
    g.Started();
    g.Ads().ShowRewardedAd(nullptr);
    g.h.Do("frames 1");
    g.h.Do("ads watch");
    g.h.Do("frames 1");
    EXPECT_TRUE(g.h.Logged("info: Rewarded ad granted a reward: 10 coins"));
    // Only one frame has passed since the end, so the next load cannot have answered yet.
    EXPECT_EQ(g.State("rewarded"), "loading") << "closed, and the next one asked for";
}

// Only closing leads to the next load. A failed presentation never closes, so the count stays at
// the one start-up load, even 6 s later.
TEST(RewardedAd, AFailedPresentationIsLoggedAndStartsNoLoad) {
    AdsGame g;
    g.Started();
    g.h.Do("ads fail-show rewarded on");
    bool paid = false;
    g.Ads().ShowRewardedAd([&] { paid = true; });
    g.h.Do("run 6");
    EXPECT_TRUE(
        g.h.Logged("error: Rewarded ad failed to open full screen content with error : Code: 0, Message: The "
                   "ad could not be shown."));
    EXPECT_EQ(g.Network().LoadsStarted(AdFormat::Rewarded), 1);
    EXPECT_FALSE(paid);
    // Nothing came up, so there is nothing to close.
    EXPECT_EQ(g.h.Ask("ads close"), "no ad");
}

// Unlike the rewarded format, closing loads nothing here. The request after it finds none ready
// and only starts a load, and the one after that shows it.
TEST(InterstitialAd, IsUsedOnceThenReloadedByTheNextRequest) {
    AdsGame g;
    g.Started();
    InterstitialAdController& interstitial = *g.Ads().interstitialAdController;
    g.Ads().ShowInterstitial();
    // Checked before any frame runs: the flag falls within the call itself, so a second request in
    // the same frame finds nothing ready.
    EXPECT_FALSE(interstitial.is_adLoaded) << "at once";
    g.h.Do("frames 1");
    EXPECT_EQ(g.State("interstitial"), "showing");
    // Lines from here on are searched apart, because the start-up load has already written the
    // same loading line.
    const size_t closing = g.Mark();
    g.h.Do("ads close");
    g.h.Do("frames 1");
    EXPECT_TRUE(g.LoggedSince(closing, "info: Interstitial ad full screen content closed."));
    EXPECT_FALSE(g.LoggedSince(closing, "info: Loading interstitial ad.")) << "closing only logs";
    g.Ads().ShowInterstitial();
    EXPECT_EQ(g.h.CountLogged("info: Showing interstitial ad."), 1) << "the used one is not shown again";
    EXPECT_TRUE(g.LoggedSince(closing, "info: Loading interstitial ad."));
    g.h.Do("run 0.6");
    g.Ads().ShowInterstitial();
    EXPECT_EQ(g.h.CountLogged("info: Showing interstitial ad."), 2);
}

// Walks through both kinds of failure, first a load without fill and then a presentation that does
// not open. Neither may write an error line, whereas the rewarded format logs both.
TEST(InterstitialAd, FailuresAreSilent) {
    AdsGame g;
    g.h.Do("ads fill interstitial off");
    g.Started();
    // Filling comes back only after the start-up load has failed, so the first request has to load
    // and the second has something to show.
    g.h.Do("ads fill interstitial on");
    g.h.Do("ads fail-show interstitial on");
    g.Ads().ShowInterstitial(); // not loaded: a load
    g.h.Do("run 0.6");
    g.Ads().ShowInterstitial(); // fails to open
    g.h.Do("frames 2");
    for (const std::string& l : g.h.lines)
        EXPECT_EQ(l.find("Interstitial ad failed"), std::string::npos) << l;
    EXPECT_EQ(g.State("interstitial"), "loaded") << "a failed presentation leaves it held";
}

// The load happens shortly after 10:00, so it expires shortly after 14:00. At 13:59 it is still
// shown; at 14:01 it is destroyed and a new one is loaded instead.
TEST(AppOpenAd, IsShownOnlyWithinFourHoursOfLoading) {
    struct Case {
        const char* at;
        bool shows;
    };
    for (Case c : {Case{"2030-05-01T13:59:00", true}, Case{"2030-05-01T14:01:00", false}}) {
        Session::Options o;
        o.now = "2030-05-01T10:00:00";
        AdsGame g(o);
        g.Started();
        // Moves the clock without running the hours between, so nothing else can reload the
        // advertisement meanwhile.
        g.h.Do(std::string("clock ") + c.at);
        const size_t asked = g.Mark();
        g.Ads().ShowAppOpen();
        g.h.Do("frames 1");
        EXPECT_EQ(g.LoggedSince(asked, "info: Showing app open ad."), c.shows) << c.at;
        EXPECT_EQ(g.State("app-open"), c.shows ? "showing" : "loading") << c.at;
        EXPECT_EQ(g.LoggedSince(asked, "info: Destroying app open ad."), !c.shows) << c.at;
    }
}

TEST(AppOpenAd, ClosingItAtTheSplashLoadsHomeAndShowsTheBannerThreeSecondsLater) {
    AdsGame g;
    // Stored before the run, so that the splash finds the privacy terms already accepted.
    Prefs::SetInt("privacyAccepted", 1);
    g.h.Do("run 4");
    ASSERT_EQ(g.State("app-open"), "showing");
    EXPECT_EQ(g.State("banner"), "hidden") << "hidden while the app-open advertisement is up";
    g.h.Do("ads close");
    g.h.Do("frames 1");
    EXPECT_TRUE(g.h.Logged("info: App open ad full screen content closed."));
    EXPECT_EQ(g.h.Ask("print active Canvas/LoadingPanel"), "true") << "home is loading";
    // 2.9 s and then 0.2 s more bracket the three-second delay: still hidden before it, showing at
    // 3.1 s.
    g.h.Do("run 2.9");
    EXPECT_EQ(g.State("banner"), "hidden");
    g.h.Do("run 0.2");
    EXPECT_EQ(g.State("banner"), "showing");
    g.h.Do("run 6");
    EXPECT_EQ(g.h.Ask("print scene"), "home");
    // Later closings no longer lead anywhere: the splash is gone.
    g.Ads().ShowAppOpen();
    g.h.Do("frames 1");
    g.h.Do("ads close");
    // Longer than both the delay and the loading of home took the first time, so a second scene
    // change would have shown by now.
    g.h.Do("run 8");
    EXPECT_EQ(g.h.Ask("print scene"), "home");
    EXPECT_EQ(g.h.CountLogged("info: App open ad full screen content closed."), 2);
}

// The first gain has no loss before it and writes nothing, so two gains and one loss still give
// one line of each kind.
TEST(AppOpenAd, GoingToTheBackgroundAndBackWritesTwoLinesAndShowsNothing) {
    AdsGame g;
    g.Started();
    g.h.Do("app focus-gained");
    g.h.Do("app focus-lost");
    g.h.Do("app focus-gained");
    g.h.Do("frames 2");
    EXPECT_EQ(g.h.CountLogged("info: App is now in the background."), 1);
    EXPECT_EQ(g.h.CountLogged("info: App returned from background."), 1);
    EXPECT_EQ(g.Network().Presentations(AdFormat::AppOpen), 0);
}

// The test adds the controller itself, as the coordinator drives none for this format. The first
// request only starts a load, the second shows it, and closing leaves the format empty.
TEST(RewardedInterstitialAd, WithNoListenerItsRewardIsOnlyLogged) {
    AdsGame g;
    g.Started();
    auto* controller =
        GoogleMobileAdsController::instance->gameObject()->AddComponent<RewardedInterstitialAdController>();
    // Set before the first frame, in which the controller picks its ad unit.
    controller->use_testId = true;
    g.h.Do("frames 1");
    EXPECT_EQ(controller->adUnitId, "ca-app-pub-3940256099942544/5354046379");
    controller->ShowAd();
    EXPECT_TRUE(g.h.Logged("error: Rewarded interstitial ad is not ready yet."));
    g.h.Do("run 0.6");
    EXPECT_TRUE(controller->is_adLoaded);
    controller->ShowAd();
    g.h.Do("frames 1");
    g.h.Do("ads watch");
    g.h.Do("frames 1");
    EXPECT_TRUE(g.h.Logged("info: Rewarded interstitial ad rewarded : 10"));
    EXPECT_FALSE(controller->is_adLoaded);
    EXPECT_TRUE(g.h.Logged("info: Rewarded interstitial ad full screen content closed."));
    EXPECT_EQ(g.State("rewarded-interstitial"), "none") << "closing it loads nothing";
}

// A controller added without the test switch takes its unit from the settings, while the
// coordinator's own one in the same game keeps the test unit.
TEST(FullScreenAd, ProductionUnitsComeFromTheAdSettings) {
    AdsGame g;
    g.h.Do("frames 1");
    auto* rewarded = GoogleMobileAdsController::instance->gameObject()->AddComponent<RewardedAdController>();
    g.h.Do("frames 1");
    EXPECT_EQ(rewarded->adUnitId, AdSettings::Get().rewardedAdUnitId);
    // Two empty strings would also be equal, so the setting itself has to hold something.
    EXPECT_FALSE(rewarded->adUnitId.empty());
    EXPECT_EQ(g.Ads().rewardedAdController->adUnitId, "ca-app-pub-3940256099942544/5224354917");
}

} // namespace
} // namespace dp::test
