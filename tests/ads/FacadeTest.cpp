// The log-only advertising and analytics facade.
#include "ads/AdsFixture.h"
#include "ads/appodeal.h"

namespace dp::test {
namespace {

// Each row makes one call and compares the log before and after, so a call that writes an extra
// line fails just like one that writes none.
TEST(Facade, WritesItsLinesAndKeepsItsFlags) {
    AdsGame g;
    g.h.Do("frames 1");
    // Ends the test when there is no instance, since the next line dereferences it.
    ASSERT_TRUE(appodeal::instance) << "the splash scene carries it";
    appodeal& a = *appodeal::instance;
    struct Case {
        std::function<void()> call;
        const char* line; // null: writes nothing
    };
    // The rows' lambdas capture this and the facade by reference, so both must outlive the loop.
    const appodeal::EventArgs args;
    for (const Case& c : {
             // Spaces in the mode name become underscores, and the first and last arguments do not
             // show in the line. Numbers and empty names pass unchecked: -3 is written as it is,
             // and an empty button name leaves a bare IapButton_.
             Case{[&] { a.logSelectedMode("w", "open world", "1"); }, "info: Mode Name: open_world"},
             Case{[&] { a.logModeClear("", "story mode 2", ""); }, "info: Mode Clear: story_mode_2"},
             Case{[&] { a.logModeFailed("", "x", ""); }, "info: Mode Failed: x"},
             Case{[&] { a.LogLevelStarted(-3); }, "info: LevelStarted = -3"},
             Case{[&] { a.IapButtonClicked(""); }, "info: IapButton_"},
             Case{[&] { a.hidebanner(); }, "info: Appodeal-hide Banner"},
             Case{[&] { a.cacheinterstitial(); }, "info: Appodeal-AdLoading: interstitial"},
             Case{[&] { a.OnBannerExpired(nullptr, args); }, "info: Appodeal-Banner expired"},
             Case{[&] { a.OnRewardedVideoFailedToLoad(); }, "info: Appodeal-RewardedVideo finished"},
             Case{[&] { a.OnRewardedVideoShown(); }, "info: Appodeal-Reward Video Show"},
             Case{[&] { a.logLevelStarted("", "1", ""); }, nullptr},
             Case{[&] { a.OnRewardedVideoFinished(2.5, "coins"); }, nullptr},
             Case{[&] { a.showbanner(); }, nullptr},
         }) {
        const size_t before = g.Mark();
        c.call();
        if (c.line) {
            ASSERT_EQ(g.h.lines.size(), before + 1) << c.line;
            EXPECT_EQ(g.h.lines.back(), c.line);
        } else {
            EXPECT_EQ(g.h.lines.size(), before);
        }
    }
    // Both start out true, so that the falls to false below are real changes and not just
    // defaults.
    a.is_interstitialLoaded = a.is_appodealBannerLoaded = true;
    a.OnInterstitialShown(nullptr, args);
    a.OnInterstitialClosed(nullptr, args);
    a.destroybanner();
    EXPECT_FALSE(a.is_interstitialLoaded);
    EXPECT_TRUE(a.is_interstitialShown);
    EXPECT_TRUE(a.is_interstitialClosed);
    EXPECT_FALSE(a.is_appodealBannerLoaded);
    EXPECT_TRUE(g.h.Logged("info: Appodeal-AdShown_interstitial"));
}

// The coordinator keeps its first instance, but here the newest copy replaces it and the old one
// lives on, so a pointer kept from earlier may no longer be the instance.
TEST(Facade, ALaterCopyTakesOverAsTheInstance) {
    AdsGame g;
    g.h.Do("frames 1");
    appodeal* first = appodeal::instance.get();
    auto* later = GameObject::Create("LaterFacade")->AddComponent<appodeal>();
    g.h.Do("frames 1");
    EXPECT_EQ(appodeal::instance.get(), later);
    EXPECT_NE(first, later);
    EXPECT_TRUE(first->IsAlive()) << "no duplicate check";
}

} // namespace
} // namespace dp::test
