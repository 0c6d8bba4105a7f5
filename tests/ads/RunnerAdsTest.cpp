// The runner's commands for the test ad network, consent and the screen: their answers and bad lines.
#include "ads/AdsFixture.h"

namespace dp::test {
namespace {

// Runs a line that must be refused and hands back the runner's message. The check does not end the
// test, so a line that is accepted by mistake still lets the remaining cases run.
std::string Error(Harness& h, const std::string& line) {
    std::string error;
    EXPECT_FALSE(h.session->Execute(line, error)) << line;
    return error;
}

TEST(RunnerAds, BadLinesNameWhatIsWrong) {
    AdsGame g;
    struct Case {
        const char* line;
        const char* error;
    };
    // Limits are tried one step outside: -1 and 61 for a latency of 0 to 60. The last safe area is
    // not empty but runs off the right edge, since 80 + 2300 = 2380 is more than 2340.
    for (Case c : {
             Case{"ads fill banana on", "'banana' is not a format (app-open, banner, mrec, interstitial, "
                                        "rewarded, rewarded-interstitial, "
                                        "native or all)"},
             Case{"ads fill banner maybe", "usage: ads fill FORMAT on|off"},
             Case{"ads latency -1", "ads latency takes 0 to 60 seconds"},
             Case{"ads latency 61", "ads latency takes 0 to 60 seconds"},
             Case{"ads fail-show banner on",
                  "only full-screen formats fail to show: app-open, interstitial, rewarded, "
                  "rewarded-interstitial or all"},
             Case{"ads close now", "usage: ads close"},
             Case{"consent region elsewhere", "usage: consent region required|not-required"},
             Case{"screen 1920", "usage: screen W H [SAFE_X SAFE_Y SAFE_W SAFE_H]"},
             Case{"screen 1920 1080 0 0",
                  "screen takes a size W H, and optionally a safe area SAFE_X SAFE_Y SAFE_W "
                  "SAFE_H"},
             Case{"screen 0 1080", "screen wants a width and a height of 1 to 8192 pixels"},
             Case{"screen 2340 1080 80 0 2300 1080",
                  "the safe area must be a non-empty part of the 2340x1080 screen"},
         })
        EXPECT_EQ(Error(g.h, c.line), c.error) << c.line;
}

TEST(RunnerAds, CloseWatchAndAnswerWithNothingUpSayWhatIsMissing) {
    AdsGame g;
    EXPECT_EQ(g.h.Ask("ads close"), "no ad");
    EXPECT_EQ(g.h.Ask("ads watch"), "no ad");
    EXPECT_EQ(g.h.Ask("consent answer accept"), "no form");
}

TEST(RunnerAds, LatencyAndFillShapeTheAnswers) {
    AdsGame g;
    g.h.Do("ads latency 2");
    g.h.Do("ads fill interstitial off");
    // 1.9 s falls just short of the 2 s latency, and the 0.2 s below brings the total to 2.1 s,
    // just past it.
    g.h.Do("run 1.9");
    EXPECT_EQ(g.State("rewarded"), "loading");
    g.h.Do("run 0.2");
    EXPECT_EQ(g.State("rewarded"), "loaded");
    // A format without fill goes back to "none" once its answer is in, so it reads neither
    // "loading" nor "loaded".
    EXPECT_EQ(g.State("interstitial"), "none");
}

TEST(RunnerAds, TheScreenSetsTheSizeAndSafeArea) {
    AdsGame g;
    // 80 + 2200 = 2280 fits into 2340, which leaves 60 pixels free on the right.
    g.h.Do("screen 2340 1080 80 0 2200 1080");
    EXPECT_EQ(Input::ScreenSize(), glm::vec2(2340, 1080));
    EXPECT_EQ(AppServices::Get().SafeArea(), (PixelRect{80, 0, 2200, 1080}));
    // A size without a safe area replaces the earlier one too: the old area, reaching to x 2280,
    // would not fit a screen 1080 wide.
    g.h.Do("screen 1080 2340");
    EXPECT_EQ(AppServices::Get().SafeArea(), (PixelRect{0, 0, 1080, 2340})) << "the whole screen";
}

} // namespace
} // namespace dp::test
