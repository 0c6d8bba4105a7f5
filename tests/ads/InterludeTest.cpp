// The level panels' rewarded offers behind the advertisement interlude: an offer that ends without a reward
// gives the panel its buttons back, whatever became of the advertisement.
#include "ads/AdsFixture.h"

namespace dp::test {
namespace {

const std::string kPanels = "Canvas/GameplayPanels/";

// A level of the story mode entered from home, with the MREC banner (so every offer waits behind the dummy
// loading panel) and the rewarded advertisement served by the test ad network.
struct LevelWithAds {
    TempFolder dir;
    Harness h{dir.path};
    LevelWithAds() {
        EXPECT_TRUE(h.started) << h.startError;
        h.Do("ads fill mrec on");
        h.Do("ads fill rewarded on");
        h.ReachHome();
        h.Do("set GameDataManager GameDataManager gameData.selectedMode \"story mode\"");
        h.Do("load gameplay");
        h.Do("run 7");
        EXPECT_EQ(h.Ask("print scene"), "gameplay");
    }
    std::string Active(const std::string& path) { return h.Ask("print active " + kPanels + path); }
};

TEST(Interlude, AnOfferEndingWithoutARewardGivesItsPanelItsButtonsBack) {
    struct Panel {
        const char* name;
        const char* open; // how the panel comes up, and how long until it has
        double openSeconds;
        const char* offer; // the button that asks for the rewarded advertisement
    };
    struct Ending {
        const char* why;
        const char* before; // set up before the offer
        bool dropLoaded;    // the advertisement loaded at the start is gone too
        const char* after;  // what the player does once the advertisement is up
    };
    const Panel panels[] = {
        {"FailPanel", "call LevelManagers LevelManager ShowFailPanel", 1.1,
         "FailPanel/Window/Buttons/SkipButton"},
        {"PassPanel", "call LevelManagers LevelManager SetLevelComplete", 2.1,
         "PassPanel/Window/Buttons/DoubleRewardButton"},
        {"RevivePanel", "call LevelManagers LevelManager ShowRevivePanel", 0,
         "RevivePanel/Window/Buttons/ReviveButton"},
        // The top bar's skip stays within reach while the game is paused.
        {"PausePanel", "call LevelManagers LevelManager ShowPausePanel", 0, "GameplayPanel/SkipButton"},
    };
    const Ending endings[] = {
        {"none is ready", "ads fill rewarded off", true, nullptr},
        {"it fails to show", "ads fail-show rewarded on", false, nullptr},
        {"it is left early", nullptr, false, "ads close"},
    };
    for (const Panel& p : panels)
        for (const Ending& e : endings) {
            LevelWithAds g;
            const std::string what = std::string(p.name) + ", " + e.why;
            if (e.before) g.h.Do(e.before);
            if (e.dropLoaded) GoogleMobileAdsController::instance->rewardedAdController->DestroyAd();
            g.h.Do(p.open);
            g.h.Do("run " + std::to_string(p.openSeconds + 0.1));
            ASSERT_EQ(g.Active(p.name), "true") << what;
            g.h.Do("click " + kPanels + p.offer);
            EXPECT_EQ(g.Active("DummyLoading"), "true") << what << ": the interlude";
            g.h.Do("run 2.1");
            if (e.after) {
                EXPECT_EQ(AdState(g.h, "rewarded"), "showing") << what;
                g.h.Do(e.after);
            }
            g.h.Do("frames 2");
            EXPECT_EQ(g.Active("DummyLoading"), "false") << what;
            EXPECT_EQ(g.Active(p.name), "true") << what;
            EXPECT_EQ(g.Active(std::string(p.name) + "/Window/Buttons"), "true") << what;
            EXPECT_EQ(g.h.Ask("print timescale"), "0") << what;
        }
}

} // namespace
} // namespace dp::test
