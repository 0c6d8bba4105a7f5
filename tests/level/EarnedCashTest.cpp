// What a level pays, shown where the player sees it: the pass panel counts up the cash of the pass and of the
// double reward, an open-world fare shows as it is paid, and an offer with no video to show says so on the
// button pressed while its panel stays as it was.
#include <limits>
#include "actors/RideFixture.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Prefs.h"

namespace dp::test {
namespace {

const char* kLm = "LevelManagers LevelManager";
const char* kNoVideo = "No video available right now";

int Played(const std::string& clip) {
    return dynamic_cast<NullAudioBackend&>(AudioBackend::Get()).PlayCount("sfx/" + clip);
}

struct Passed : Level {
    explicit Passed(bool rewarded) {
        if (rewarded) {
            h.Do("ads fill rewarded on");
            h.Do("call Ads RewardedAdController LoadAd");
            h.Do("run 1");
        }
        h.Do(std::string("call ") + kLm + " SetLevelComplete");
        h.Do("frames 1");
        h.Do("ads close"); // the interstitial, when one is filled
        h.Do("run 2");
    }
    std::string Earned() { return h.Ask("print text " + kPanels + "PassPanel/Window/Earned/Amount"); }
};

TEST(EarnedCash, ThePassPanelCountsUpThePassAndTheDoubleRewardAddsItsShare) {
    const int rises = Played("count_up");
    Passed p(true);
    ASSERT_TRUE(p.Shown(kPanels + "PassPanel/Window/Buttons"));
    EXPECT_EQ(Played("count_up"), rises + 1);
    p.h.Do("run 1");
    EXPECT_EQ(p.Earned(), "+100");
    EXPECT_EQ(p.h.Ask("print pref totalCash"), "100");
    p.h.Do("click " + kPanels + "PassPanel/Window/Buttons/DoubleRewardButton");
    p.h.Do("frames 1");
    p.h.Do("ads watch");
    p.h.Do("frames 6");
    EXPECT_EQ(Played("count_up"), rises + 2);
    const int midway = std::stoi(p.Earned().substr(1));
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 300);
    p.h.Do("run 1");
    EXPECT_EQ(p.Earned(), "+300") << "the pass and the double together";
    EXPECT_EQ(p.h.Ask("print text " + kPanels + "PassPanel/Window/DoubleRewardPaid"), "Reward doubled! +200");
    EXPECT_EQ(p.h.Ask("print pref totalCash"), "300");
}

// The saturating credit pays only what the balance can still hold, and the panel shows what was paid.
TEST(EarnedCash, ACreditThatStopsAtTheTopShowsWhatItPaid) {
    Level l;
    Prefs::SetInt("totalCash", std::numeric_limits<int32_t>::max() - 30);
    l.h.Do(std::string("call ") + kLm + " SetLevelComplete");
    l.h.Do("run 3.5");
    EXPECT_EQ(l.h.Ask("print text " + kPanels + "PassPanel/Window/Earned/Amount"), "+30");
    EXPECT_EQ(l.h.Ask("print pref totalCash"), std::to_string(std::numeric_limits<int32_t>::max()));
}

TEST(EarnedCash, AnOpenWorldFareShowsWhatItPaidOverTheNextRide) {
    Level l("open world mode", 0);
    ASSERT_TRUE(l.DriveIntoBay());
    l.h.Do("click " + kPanels + "DoorButton");
    l.h.Do("run 4.1");
    l.h.Do("move Car 46.5 0.6 4.5");
    l.h.Do("frames 3");
    EXPECT_FALSE(l.Shown(kPanels + "FarePaid"));
    // The first ride's fare, as the ride priced it (Mid Avenue to the Hotel).
    const std::string fare = l.h.Ask("print field LevelManagers/OpenWorld/Level1 OpenWorldRides currentFare");
    l.h.Do("click " + kPanels + "DoorButton");
    l.h.Do("run 4.1");
    EXPECT_EQ(l.h.Ask("print pref totalCash"), fare);
    EXPECT_TRUE(l.Shown(kPanels + "FarePaid"));
    l.h.Do("run 0.5");
    EXPECT_EQ(l.h.Ask("print text " + kPanels + "FarePaid/Amount"), "+" + fare);
    l.h.Do("run 3");
    EXPECT_FALSE(l.Shown(kPanels + "FarePaid")) << "it goes by itself";
}

// Revive, skip (from the play screen and from the fail panel) and the double reward, each pressed when no
// video can be shown: the button says so for a moment, the panel keeps its buttons and the game its state.
TEST(NoVideo, EachOfferSaysSoOnItsButtonAndThePanelStaysUsable) {
    struct Case {
        const char* what;
        const char* open; // a call that opens the offer's panel, or none
        const char* button;
        const char* caption;
        const char*
            setup; // ads state: "" none filled, "fail" a video that fails to open, "mrec" an interlude
    };
    for (const Case& c : {
             Case{"skip in play", nullptr, "GameplayPanel/SkipButton", "SKIP LEVEL \u25b6", ""},
             Case{"revive", "ShowRevivePanel", "RevivePanel/Window/Buttons/ReviveButton", "REVIVE (AD)", ""},
             Case{"skip when failed", "ShowFailPanel", "FailPanel/Window/Buttons/SkipButton",
                  "SKIP LEVEL (AD)", ""},
             Case{"double reward", "SetLevelComplete", "PassPanel/Window/Buttons/DoubleRewardButton",
                  "x2 REWARD (AD)", ""},
             Case{"double reward, the video failing", "SetLevelComplete",
                  "PassPanel/Window/Buttons/DoubleRewardButton", "x2 REWARD (AD)", "fail"},
             Case{"revive after the interlude", "ShowRevivePanel", "RevivePanel/Window/Buttons/ReviveButton",
                  "REVIVE (AD)", "mrec"},
         }) {
        Level l;
        const std::string setup = c.setup;
        if (setup == "fail") {
            l.h.Do("ads fill rewarded on");
            l.h.Do("ads fail-show rewarded on");
            l.h.Do("call Ads RewardedAdController LoadAd");
        }
        if (setup == "mrec") {
            l.h.Do("ads fill mrec on");
            l.h.Do("call Ads BannerViewMrecController LoadAd");
        }
        l.h.Do("run 1");
        if (c.open) l.h.Do(std::string("call ") + kLm + " " + c.open);
        l.h.Do("run 2.5");
        const std::string button = kPanels + c.button;
        ASSERT_TRUE(l.Shown(button)) << c.what;
        const std::string scale = l.h.Ask("print timescale");
        l.h.Do("click " + button);
        if (setup == "mrec") {
            EXPECT_TRUE(l.Shown(kPanels + "DummyLoading")) << c.what << ": the interlude first";
            l.h.Do("run 2.1");
        } else {
            l.h.Do("frames 2"); // a failure to open comes as an event
        }
        EXPECT_EQ(l.h.Logged("info: Showing rewarded ad."), setup == "fail") << c.what;
        EXPECT_EQ(l.h.Ask("print text " + button + "/Label"), kNoVideo) << c.what;
        EXPECT_TRUE(l.Shown(button)) << c.what << ": the panel keeps its buttons";
        EXPECT_EQ(l.h.Ask("print field " + button + " Button interactable"), "true") << c.what;
        EXPECT_EQ(l.h.Ask("print timescale"), scale) << c.what;
        EXPECT_EQ(l.h.Ask("print scene"), "gameplay") << c.what;
        l.h.Do("run 2.5");
        EXPECT_EQ(l.h.Ask("print text " + button + "/Label"), c.caption) << c.what << ": and goes";
    }
}

} // namespace
} // namespace dp::test
