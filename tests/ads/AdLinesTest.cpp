// Each format writes its lines in its own words, where no transcript reads them: the native overlay, the
// rewarded interstitial, the MREC's events, and a failed presentation of an app-open advertisement.
#include <functional>
#include <vector>
#include "ads/AdsFixture.h"
#include "ads/NativeOverlayAdController.h"
#include "ads/RewardedInterstitialAdController.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/NativeOverlayAd.h"

namespace dp::test {
namespace {

// The log lines written since `mark`, each response's text left out.
std::vector<std::string> LinesSince(const AdsGame& g, size_t mark) {
    std::vector<std::string> out;
    for (size_t i = mark; i < g.h.lines.size(); ++i) {
        std::string line = g.h.lines[i];
        // Only messages and errors are compared. Other output that the harness records in the same
        // list is skipped.
        if (line.rfind("info: ", 0) != 0 && line.rfind("error: ", 0) != 0) continue;
        // Keeps the ten characters of "response :" and drops the space and text after them, which
        // is why the expected lines end in the colon.
        if (const size_t at = line.find("response : "); at != std::string::npos) line.resize(at + 10);
        out.push_back(line);
    }
    return out;
}

TEST(AdLines, EachFormatWritesItsLoadEventAndDestroyLinesInItsOwnWords) {
    // The lines are the full expected output of play, in order. An extra, missing or swapped line
    // fails the case.
    struct Case {
        const char* what;
        std::function<void(AdsGame&)> play;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"native overlay",
         [](AdsGame& g) {
             auto* native = GameObject::Create("Native")->AddComponent<NativeOverlayAdController>();
             // Set before any frame runs, because this controller loads and shows its ad without
             // being told to. The 0.6 seconds cover the load, the rendering and the first events.
             native->use_testId = true;
             g.h.Do("run 0.6");
             native->_nativeOverlayAd->Click();
             g.h.Do("frames 1");
             native->DestroyAd();
         },
         {"info: Loading native overlay ad.",
          "info: Native Overlay ad loaded with response :", "info: Rendering Native Overlay ad.",
          "info: Native Overlay ad recorded an impression.", "info: Native Overlay ad paid 1200 USD.",
          "info: Native Overlay ad was clicked.", "info: Destroying Native Overlay ad."}},
        {"rewarded interstitial",
         [](AdsGame& g) {
             auto* ad =
                 GameObject::Create("RewardedInterstitial")->AddComponent<RewardedInterstitialAdController>();
             ad->use_testId = true;
             g.h.Do("frames 1");
             // Unlike the native overlay, this format is loaded by an explicit call. The load
             // needs time to finish before ShowAd has something to present.
             ad->LoadAd();
             g.h.Do("run 0.6");
             ad->ShowAd();
             g.h.Do("frames 1");
             // Watching the ad to its end brings the reward first and the closing line after it.
             // Only then is the ad destroyed.
             g.h.Do("ads watch");
             g.h.Do("frames 1");
             ad->DestroyAd();
         },
         {"info: Loading rewarded interstitial ad.", "info: Rewarded interstitial ad loaded with response :",
          "info: Rewarded interstitial ad full screen content opened.",
          "info: Rewarded interstitial ad recorded an impression.",
          "info: Rewarded interstitial ad paid 1200 USD.", "info: Rewarded interstitial ad rewarded : 10",
          "info: Rewarded interstitial ad full screen content closed.",
          "info: Destroying rewarded interstitial ad."}},
        {"MREC",
         [](AdsGame& g) {
             g.Ads().ShowMrecBanner();
             g.h.Do("frames 1");
             // The click goes to the view held by the controller, so it has to come before
             // DestroyAd.
             g.Ads().bannerViewMrecController->bannerView->Click();
             g.h.Do("frames 1");
             g.Ads().bannerViewMrecController->DestroyAd();
         },
         {"info: Showing banner view.", "info: Banner view recorded an impression.",
          "info: Banner view paid 1200 USD.", "info: Banner view was clicked.",
          "info: Destroying banner view."}},
        {"app open, failing to show",
         [](AdsGame& g) {
             // The switch has to be on before the ad is shown. The banner is hidden even though
             // the presentation then fails, so that line is expected ahead of the error.
             g.h.Do("ads fail-show app-open on");
             g.Ads().ShowAppOpen();
             g.h.Do("frames 1");
         },
         {"info: Showing app open ad.", "info: Hiding banner view.",
          "error: App open ad failed to open full screen content with error : Code: 0, Message: "
          "The ad could not be shown."}},
    };
    for (const Case& c : cases) {
        // Each case gets its own game, and the mark is set after the start, so startup lines and
        // the output of earlier cases stay out of the comparison.
        AdsGame g;
        g.Started();
        const size_t mark = g.Mark();
        c.play(g);
        EXPECT_EQ(LinesSince(g, mark), c.lines) << c.what;
    }
}

} // namespace
} // namespace dp::test
