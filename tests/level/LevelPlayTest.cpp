// Level play through the real gameplay scene: selection, countdown, outcomes, destinations and banners.
#include <functional>
#include <limits>
#include "ads/GoogleMobileAdsController.h"
#include "core/GameDataManager.h"
#include "actors/RideFixture.h"
#include "core/Harness.h"
#include "level/GameplaySceneManager.h"
#include "level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/packages/Minimap.h"
#include "ui_effects/TextEffect.h"

namespace dp::test {
namespace {

// Object and component as one piece of a harness command: "call " goes in front, then a space and
// the method's name behind, as in "call LevelManagers GameplaySceneManager RevivePlayer".
const char* kGsm = "LevelManagers GameplaySceneManager";

// The challenge decides the timing: the time trail gets 180 s on level 2, while an empty challenge
// and "race" leave the countdown off. A limit of 0 in a case means untimed, and the expected
// check_countDown is derived from it.
TEST(LevelSelection, PicksTheRecordsModeAndLevelAndTimesOnlyTheTimeTrail) {
    struct Case {
        std::string mode, challenge;
        int level;
        // Kept as text because it is compared with the "true" or "false" that the harness prints
        // for the panel.
        std::string timer;
        float limit;
    };
    for (const Case& c :
         {Case{"story mode", "time trail", 2, "true", 180}, Case{"open world mode", "", 1, "false", 0},
          Case{"story mode", "race", 0, "false", 0}}) {
        Level g(c.mode, c.level, c.challenge);
        EXPECT_EQ(g.Lm("currentMode.modeName"), c.mode);
        EXPECT_EQ(g.Lm("currentLevelIndex"), std::to_string(c.level));
        EXPECT_EQ(g.Active("GameplayPanel"), "true");
        EXPECT_EQ(g.Active("Timer"), c.timer) << c.challenge;
        EXPECT_EQ(g.Scene().check_countDown, c.limit > 0) << c.challenge;
        // An untimed level makes no promise about maxTime, so its value is compared in the timed
        // case alone.
        if (c.limit > 0) {
            EXPECT_FLOAT_EQ(g.Scene().maxTime, c.limit);
        }
        // The start hook placed the first destination and routes to it.
        EXPECT_EQ(g.Lm("currentDestinationIndex"), "0");
        EXPECT_EQ(g.h.Ask("print field MinimapRoutes MinimapRoute destinationPoint"),
                  "LevelManagers/RuntimeLocationPoint");
    }
}

// The steps build on one another in a single scene: each changes the mode list or the names and
// selects again, so what a step leaves in currentMode is the starting point of the next.
TEST(LevelSelection, LastOfSameNamedModesWinsAndUnknownNameKeepsTheEditorMode) {
    Level g;
    LevelManager& lm = g.Levels();
    // A copy of the second mode under the first one's name. Appended behind the original, it is
    // the later of two matches, and its level count and first reward tell which of the two was
    // taken.
    ModesData twin = lm.Mode[1];
    twin.modeName = "story mode";
    lm.Mode.push_back(twin);
    lm.StartLevel();
    EXPECT_EQ(lm.currentMode.levels.size(), twin.levels.size());
    EXPECT_EQ(lm.currentMode.levels[0].reward, twin.levels[0].reward);

    // Mode selection off: the editor's name is used, whatever the record says.
    lm.use_logicForModeSelection = false;
    // The editor's name and the record's are made to differ, so the mode that comes out shows
    // which of them was read.
    lm.selectedMode = "open world mode";
    GameDataManager::instance->gameData.selectedMode = "story mode";
    // Takes the renamed twin off again, leaving the list as the scene had it.
    lm.Mode.pop_back();
    lm.StartLevel();
    EXPECT_EQ(lm.currentMode.modeName, "open world mode");
    // No entry matches this name, so currentMode keeps what the StartLevel before it chose. An
    // unknown name is therefore no error that empties the mode.
    lm.selectedMode = "no such mode";
    lm.StartLevel();
    EXPECT_EQ(lm.currentMode.modeName, "open world mode");

    // A mode without levels shows only the gameplay panel.
    lm.currentMode.has_levels = false;
    // The flag is cleared first, and the index and the challenge are then set to values that would
    // matter if levels were looked at: 99 is far past the end, and a time trail would switch the
    // countdown on. A flag still false shows that SelectLevel used neither.
    g.Scene().check_countDown = false;
    lm.currentLevelIndex = 99;
    GameDataManager::instance->gameData.selectedChallenge = "time trail";
    lm.SelectLevel();
    EXPECT_FALSE(g.Scene().check_countDown);
}

TEST(LevelSelection, AStaleLevelIndexPlaysTheFirstLevelAndTheRecordGoesOnFromThere) {
    Level g("open world mode", 7);
    EXPECT_EQ(g.Lm("currentLevelIndex"), "0");
    EXPECT_TRUE(g.h.Logged("warning: Invalid level index 7, playing level 0."));
    EXPECT_EQ(GameDataManager::instance->gameData.currentLevelIndex, 0) << "corrected in the record too";
    // Passing and pressing Next proves the correction by its result: from a record put back to 0
    // the next level is 1, whereas stepping on from 7 could not give 1.
    g.CallLm("SetLevelComplete");
    g.h.Do("run 2");
    g.h.Do("click " + kPanels + "PassPanel/Window/Buttons/NextButton");
    EXPECT_EQ(GameDataManager::instance->gameData.currentLevelIndex, 1);
}

// After an open-world drop-off the level starts again: timed only in the time trail, and then in sight.
TEST(LevelSelection, AFreeRideIsTimedOnlyInTheTimeTrailAndThenShowsItsTimer) {
    for (const bool timeTrail : {false, true}) {
        Level g("open world mode", 0, timeTrail ? "time trail" : "");
        GameplaySceneManager& s = g.Scene();
        s.check_countDown = false; // the drop-off stopped the last one
        // Hidden by hand, so that a timer seen after the selection was shown by SelectRandomLevel
        // and is not left over from the level's start.
        g.h.Do("activate " + kPanels + "Timer false");
        g.CallLm("SelectRandomLevel");
        EXPECT_EQ(g.Active("Timer"), timeTrail ? "true" : "false");
        EXPECT_EQ(s.check_countDown, timeTrail);
        // A countdown left running from a time trail ride stops when the ride is not timed.
        s.SetSessionTime(1);
        GameDataManager::instance->gameData.selectedChallenge = timeTrail ? "" : "time trail";
        g.CallLm("SelectRandomLevel");
        EXPECT_EQ(s.check_countDown, !timeTrail);
        GameDataManager::instance->gameData.selectedChallenge = "";
        g.CallLm("SelectRandomLevel");
        g.h.Do("run 3");
        EXPECT_EQ(g.Active("RevivePanel"), "false") << "no hidden countdown runs out";
    }
}

TEST(Destinations, AdvanceWithMarkerAndBannerAndRefusePastTheLast) {
    Level g;
    LevelManager& lm = g.Levels();
    // The rest of the test counts on exactly two destinations: index 1 is the last valid one, and
    // the second advance goes to 2, one past the end.
    ASSERT_EQ(lm.currentDestinations.size(), 2u);
    GameObject* marker = lm.runtimeLocationPoint.get();
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_TRUE(marker->GetComponent<MapItem>()->enabled());
    EXPECT_EQ(marker->transform.parent(), &lm.transform());

    g.CallLm("SelectNextDestination");
    EXPECT_EQ(lm.runtimeLocationPoint.get(), marker) << "the marker is made once and then moved";
    EXPECT_EQ(marker->transform.position(), lm.currentDestinations[1].position);
    EXPECT_EQ(g.Active("InstructionBanner"), "true");
    EXPECT_EQ(g.h.Ask("print active City/ParkingSpots/FinishPoint"), "true") << "the destination's event ran";

    // The index moves on to 2 before the refusal and stays there, while the marker keeps the last
    // valid position. Code that reads currentDestinationIndex must therefore expect it to equal
    // the size of the list.
    g.CallLm("SelectNextDestination");
    EXPECT_TRUE(g.h.Logged("warning: Invalid destination index."));
    EXPECT_EQ(lm.currentDestinationIndex, 2);
    EXPECT_EQ(marker->transform.position(), lm.currentDestinations[1].position);
    // Placing at the current index again is refused the same way.
    const int before = g.h.CountLogged("warning: Invalid destination index.");
    g.CallLm("SetPatientPoint");
    EXPECT_EQ(g.h.CountLogged("warning: Invalid destination index."), before + 1);

    g.CallLm("RemoveDestinations");
    EXPECT_EQ(g.h.Ask("print field MinimapRoutes MinimapRoute destinationPoint"), "none");
    EXPECT_EQ(g.h.Ask("print field MinimapRoutes MinimapRoute isRouteShown"), "false");
}

TEST(Destinations, AnEmptyObjectiveShowsNoBanner) {
    Level g;
    LevelManager& lm = g.Levels();
    g.h.Do("run 10"); // the first banner has typed out and hidden itself
    ASSERT_EQ(g.Active("InstructionBanner"), "false");
    // The current index is 0, so entry 1 is what the next advance reads. Its text has to be
    // emptied before that call.
    lm.currentDestinations[1].destinationObjectives.clear();
    lm.SelectNextDestination();
    EXPECT_EQ(g.Active("InstructionBanner"), "false");
}

// The clock starts at 125 s and is walked through both colour limits and then to its end. The
// margins around each limit are a fraction of a second, so a changed run length here can land on
// the wrong side of one.
TEST(Countdown, ReadsColoursAndOpensTheReviveOfferOnce) {
    Level g("story mode", 0, "time trail");
    GameplaySceneManager& s = g.Scene();
    Label& label = *s.uiManager->gameplaySceneUi.levelTimerText;
    // One frame takes the clock just under 125 s. That floors to 124 whole seconds, which is 2
    // minutes and 4 seconds, so 02:04 is right and 02:05 is not.
    s.SetSessionTime(125);
    g.h.Do("frames 1");
    EXPECT_EQ(label.text, "02:04");
    EXPECT_EQ(label.color, glm::vec4(0, 1, 0, 1));
    // 50 % is 62.5 s left; yellow once below it, red below 30 % (37.5 s).
    g.h.Do("run 62.4");
    EXPECT_EQ(label.color, glm::vec4(0, 1, 0, 1)) << s.currentTime;
    g.h.Do("frames 12");
    EXPECT_EQ(label.color, glm::vec4(1, 235.0f / 255, 4.0f / 255, 1)) << s.currentTime;
    g.h.Do("run 25");
    EXPECT_EQ(label.color, glm::vec4(1, 0, 0, 1)) << s.currentTime;

    // Less than one frame's worth. The first frame takes it below zero and still reads 00:00; the
    // second finds no time left, and that one expires.
    s.currentTime = 0.001f;
    g.h.Do("frames 1");
    EXPECT_EQ(label.text, "00:00");
    EXPECT_EQ(g.Active("RevivePanel"), "false");
    g.h.Do("frames 1");
    EXPECT_EQ(label.text, "Time's up!");
    EXPECT_EQ(g.Active("RevivePanel"), "true");
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(s.is_timeUp);

    // Once handled, nothing more: closing the panel does not bring it back.
    g.h.Do("activate " + kPanels + "RevivePanel false");
    g.h.Do("frames 3");
    EXPECT_EQ(g.Active("RevivePanel"), "false");
    // RevivePlayer clears the flag without time, so the very next frame expires again.
    Time::timeScale = 1;
    g.h.Do(std::string("call ") + kGsm + " RevivePlayer");
    g.h.Do("frames 1");
    EXPECT_EQ(g.Active("RevivePanel"), "true");
}

// Covers the border between counting and expiring: a frame that begins with time left subtracts
// and shows the result, and a frame that begins with none expires. The player thus sees 00:00 for
// a frame before the offer.
TEST(Countdown, TheFrameThatReachesExactlyZeroReadsZeroAndOnlyTheNextExpires) {
    Level g("story mode", 0, "time trail");
    GameplaySceneManager& s = g.Scene();
    Label& label = *s.uiManager->gameplaySceneUi.levelTimerText;
    // One frame's worth left: this frame lands on 0 exactly, with nothing below it to round away.
    s.SetSessionTime(Time::deltaTime);
    g.h.Do("frames 1");
    // An exact comparison is meant here. A float less itself is exactly 0, and a tiny remainder
    // either way would test a different case from the one named.
    ASSERT_EQ(s.currentTime, 0.0f);
    EXPECT_EQ(label.text, "00:00");
    EXPECT_FALSE(s.is_timeUp);
    EXPECT_EQ(g.Active("RevivePanel"), "false");
    EXPECT_EQ(g.h.Ask("print timescale"), "1");
    g.h.Do("frames 1");
    EXPECT_EQ(s.currentTime, 0.0f) << "no time is taken once it has run out";
    EXPECT_EQ(label.text, "Time's up!");
    EXPECT_TRUE(s.is_timeUp);
    EXPECT_EQ(g.Active("RevivePanel"), "true");
    EXPECT_EQ(g.h.Ask("print timescale"), "0");

    // However little is left still counts down first.
    Time::timeScale = 1;
    // The smallest positive float: any frame's step takes it below zero. It shows that the test
    // for expiry is made against zero itself, with no small tolerance that would skip the last
    // counted frame.
    s.SetSessionTime(std::numeric_limits<float>::denorm_min());
    // The flag and the open panel are left over from the expiry above. Both are put back by hand,
    // so that a revive panel seen after the next frame would be a new one.
    s.is_timeUp = false;
    g.h.Do("activate " + kPanels + "RevivePanel false");
    g.h.Do("frames 1");
    EXPECT_LT(s.currentTime, 0.0f);
    EXPECT_EQ(label.text, "00:00");
    EXPECT_EQ(g.Active("RevivePanel"), "false");
}

// The seconds are cut down to whole ones, never rounded up: 59.999 reads 00:59. Anything below
// zero reads 00:00, and the minutes run on past 59 because there is no hours part, so 3600 s reads
// 60:00.
TEST(Countdown, TimeTextFloorsAndNeverGoesNegative) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (Case c : {Case{124.99f, "02:04"}, Case{60.0f, "01:00"}, Case{59.999f, "00:59"}, Case{0.4f, "00:00"},
                   Case{-3.0f, "00:00"}, Case{3600.0f, "60:00"}})
        EXPECT_EQ(GameplaySceneManager::TimeText(c.seconds), c.text) << c.seconds;
}

TEST(Outcomes, PassOnAFreshInstallUnlocksPaysAndOpensThePanelTwoRealSecondsLater) {
    Level g;
    // "absent" is not the same as "0": on a fresh install the key has not been written yet. The
    // pass below has to treat the missing key as level 0 unlocked in order to arrive at 1.
    EXPECT_EQ(g.h.Ask("print pref \"story mode_unlockedLevelNo\""), "absent");
    g.h.Do("set GameDataManager GameDataManager gameData.tutorialPassed 0"); // the fixture's mark, taken back
    g.CallLm("SetLevelComplete");
    EXPECT_EQ(g.h.Ask("print field GameDataManager GameDataManager gameData.tutorialPassed"), "1")
        << "the first level's complete hook";
    g.h.Do("timescale 0"); // the wait is real time
    // 1.95 s and then 0.05 s put the checks on both sides of the two-second delay. Game time
    // stands still throughout, so a wait counted in scaled time would not end.
    g.h.Do("run 1.95");
    EXPECT_EQ(g.Active("PassPanel"), "false");
    g.h.Do("run 0.05");
    EXPECT_EQ(g.Active("PassPanel"), "true");
    EXPECT_EQ(g.Active("PassPanel/Window/Buttons"), "true");
    EXPECT_EQ(g.h.Ask("print pref \"story mode_unlockedLevelNo\""), "1");
    EXPECT_EQ(g.h.Ask("print pref \"story mode_tutorial\""), "1");
    EXPECT_EQ(g.h.Ask("print pref tutorialPassed"), "1");
    EXPECT_EQ(g.h.Ask("print pref totalCash"), "100");
    EXPECT_EQ(g.h.Ask("print timescale"), "0");
    EXPECT_TRUE(g.h.Logged("info: story mode_tutorial"));

    // Playing the same level again and passing it pays again and unlocks nothing more.
    g.CallLm("RestartGame");
    g.h.Do("run 8");
    ASSERT_EQ(g.Active("PassPanel"), "false") << "the level was played again";
    g.CallLm("SetLevelComplete");
    g.h.Do("run 2");
    EXPECT_EQ(g.h.Ask("print pref \"story mode_unlockedLevelNo\""), "1");
    EXPECT_EQ(g.h.Ask("print pref totalCash"), "200");
    EXPECT_EQ(g.h.CountLogged("info: story mode_tutorial"), 1);
}

// The unlocked number goes up by one when it equals the level played: 2 with 2 gives 3. Replaying
// level 1 with 3 unlocked, or passing level 3 with 1 unlocked, leaves it alone. The cash is the
// played level's own reward, paid in each case.
TEST(Outcomes, OnlyAPassOfTheHighestUnlockedLevelUnlocksTheNextAndEveryPassPays) {
    struct Case {
        int unlocked, played;
        const char *unlockedAfter, *cash;
    };
    for (Case c :
         {Case{2, 2, "3", "200"}, Case{3, 1, "3", "150"}, Case{1, 3, "1", "250"}, Case{0, 4, "0", "400"}}) {
        Level g("story mode", c.played);
        // Written after the level has started and before it is completed, so the pass has to go by
        // the stored number as it stands at that moment.
        Prefs::SetInt("story mode_unlockedLevelNo", c.unlocked);
        g.CallLm("SetLevelComplete");
        g.h.Do("run 2");
        ASSERT_EQ(g.Active("PassPanel"), "true");
        EXPECT_EQ(g.h.Ask("print pref \"story mode_unlockedLevelNo\""), c.unlockedAfter)
            << "level " << c.played << " with " << c.unlocked << " unlocked";
        EXPECT_EQ(g.h.Ask("print pref totalCash"), c.cash);
    }
}

// Whichever ending comes first wins, and both orders are tried. The inner block ends the first
// Level before the second is made.
TEST(Outcomes, ALevelEndsOncePaysOnceAndKeepsItsFirstPanel) {
    {
        Level g;
        g.CallLm("SetLevelComplete");
        g.CallLm("SetLevelComplete");
        g.CallLm("ShowFailPanel");
        // Longer than the pass panel's two seconds and the fail panel's one, so a second ending
        // that was merely delayed would have opened its panel by now.
        g.h.Do("run 2.5");
        EXPECT_EQ(g.Active("PassPanel"), "true");
        EXPECT_EQ(g.Active("FailPanel"), "false");
        EXPECT_EQ(g.h.Ask("print pref totalCash"), "100") << "one pass pays once";
        EXPECT_EQ(g.h.Ask("print pref \"story mode_unlockedLevelNo\""), "1");
        EXPECT_TRUE(g.h.Logged("warning: The level has ended already: a second completion is ignored"));
    }
    Level g;
    g.CallLm("ShowFailPanel");
    g.CallLm("SetLevelComplete");
    g.h.Do("run 2.5");
    EXPECT_EQ(g.Active("FailPanel"), "true");
    EXPECT_EQ(g.Active("PassPanel"), "false");
    EXPECT_EQ(g.h.Ask("print pref totalCash"), "0") << "a failed level pays nothing";
}

TEST(Outcomes, FailOpensItsPanelAfterOneRealSecond) {
    Level g;
    // Opened by hand, so that finding it closed at the end shows that the fail panel puts the
    // revive offer away.
    g.h.Do("activate " + kPanels + "RevivePanel true");
    g.CallLm("ShowFailPanel");
    g.h.Do("run 0.95");
    EXPECT_EQ(g.Active("FailPanel"), "false");
    g.h.Do("run 0.05");
    EXPECT_EQ(g.Active("FailPanel"), "true");
    EXPECT_EQ(g.Active("FailPanel/Window/Buttons"), "true");
    EXPECT_EQ(g.Active("RevivePanel"), "false");
    EXPECT_EQ(g.h.Ask("print timescale"), "0");
}

TEST(Outcomes, PauseResumeAndPauseHomeLeaveTimeAndSoundRunning) {
    Level g;
    g.h.Do("click " + kPanels + "GameplayPanel/PauseButton");
    EXPECT_EQ(g.Active("PausePanel"), "true");
    EXPECT_EQ(g.h.Ask("print timescale"), "0");
    EXPECT_TRUE(AudioListener::IsPaused());
    g.h.Do("click " + kPanels + "PausePanel/Window/Buttons/ResumeButton");
    EXPECT_EQ(g.Active("PausePanel"), "false");
    EXPECT_EQ(g.h.Ask("print timescale"), "1");
    EXPECT_FALSE(AudioListener::IsPaused());

    // Leaving through Home has to undo the pause as Resume does. Otherwise the stopped time scale
    // and the paused listener, which belong to no single scene, would go along to the home screen.
    g.h.Do("click " + kPanels + "GameplayPanel/PauseButton");
    g.h.Do("click " + kPanels + "PausePanel/Window/Buttons/HomeButton");
    EXPECT_EQ(g.h.Ask("print pref ShowModeSelectionPanel"), "1");
    EXPECT_EQ(g.h.Ask("print timescale"), "1");
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_EQ(g.Active("PausePanel"), "false") << "the loader swapped the panels for its own";
    EXPECT_EQ(g.h.Ask("print active Canvas/LoadingPanel"), "true");
    g.h.Do("run 8");
    EXPECT_EQ(g.h.Ask("print scene"), "home");
    EXPECT_EQ(g.h.Ask("print audio").find("running") != std::string::npos, true);
}

TEST(Outcomes, NextLevelAdvancesTheRecordAndTheLastLevelWrapsToTheFirst) {
    struct Case {
        const char* mode;
        int level, next;
    };
    // The last level is wherever the content's story ends.
    const int lastStory = [] {
        Level probe("story mode", 0);
        return static_cast<int>(probe.Levels().Mode[0].levels.size()) - 1;
    }();
    // With at least three levels, the step from the last but one to the last is a different case
    // from 0 to 1.
    ASSERT_GT(lastStory, 1);
    for (Case c : {Case{"story mode", 0, 1}, Case{"story mode", lastStory - 1, lastStory},
                   Case{"story mode", lastStory, 0}, Case{"open world mode", 2, 0}}) {
        Level g(c.mode, c.level);
        g.CallLm("SetLevelComplete");
        g.h.Do("run 2");
        g.h.Do("click " + kPanels + "PassPanel/Window/Buttons/NextButton");
        EXPECT_EQ(GameDataManager::instance->gameData.currentLevelIndex, c.next) << c.mode << c.level;
        EXPECT_TRUE(g.h.Logged("info: _incrementedLevelIndex" + std::to_string(c.next)));
        EXPECT_EQ(g.h.Ask("print timescale"), "1");
        g.h.Do("run 8");
        EXPECT_EQ(g.h.Ask("print scene"), "gameplay");
        EXPECT_EQ(g.Lm("currentLevelIndex"), std::to_string(c.next));
    }
}

// However the level is left, its countdown stops there: with 3 s left and the load taking longer, neither the
// revive offer nor a stopped time scale holds the player on the loading panel.
TEST(Outcomes, ALevelBeingLeftStopsItsCountdownAndTheLoadEndsRunning) {
    struct Case {
        std::vector<std::string> leave;
        const char* arrival;
    };
    const std::string pause = "click " + kPanels + "GameplayPanel/PauseButton";
    const std::string buttons = "click " + kPanels + "PausePanel/Window/Buttons/";
    for (const Case& c :
         {Case{{pause, buttons + "HomeButton"}, "home"}, Case{{pause, buttons + "RestartButton"}, "gameplay"},
          Case{{"load home"}, "home"}}) {
        Level g("story mode", 0, "time trail");
        g.Scene().currentTime = 3;
        for (const std::string& line : c.leave)
            g.h.Do(line);
        // 4 s is more than the 3 s on the clock and less than the load takes. A countdown left
        // running would expire in full view of the checks that follow.
        g.h.Do("run 4");
        EXPECT_EQ(g.h.Ask("print scene"), "gameplay") << "still loading";
        EXPECT_FALSE(g.Scene().check_countDown);
        EXPECT_FALSE(g.Scene().is_timeUp);
        EXPECT_EQ(g.Active("RevivePanel"), "false") << c.leave.back();
        g.CallLm("ShowPausePanel");
        EXPECT_EQ(g.Active("PausePanel"), "false") << "no outcome panel opens under the loading panel";
        g.h.Do("timescale 0"); // whatever stopped game time, the bar goes on
        // The second 4 s complete the load although game time is at 0, so the loader must count
        // real time. The scale must also read 1 on arrival, even though nothing here sets it back.
        g.h.Do("run 4");
        EXPECT_EQ(g.h.Ask("print scene"), c.arrival) << c.leave.back();
        EXPECT_EQ(g.h.Ask("print timescale"), "1");
    }
}

// A pass or fail stops the countdown at once: with under a second left, only its own panel opens.
TEST(Outcomes, ALevelEndedWithTimeRunningOutOpensOnlyItsOwnPanel) {
    for (const char* end : {"SetLevelComplete", "ShowFailPanel"}) {
        Level g("story mode", 0, "time trail");
        // Half a second is shorter than the delay of either panel, so a countdown that went on
        // would reach its end before the pass or fail panel opened.
        g.Scene().currentTime = 0.5f;
        g.CallLm(end);
        g.h.Do("run 2.5");
        EXPECT_FALSE(g.Scene().is_timeUp) << end;
        EXPECT_EQ(g.Active("RevivePanel"), "false") << end;
        EXPECT_EQ(g.Active(std::string(end) == "SetLevelComplete" ? "PassPanel" : "FailPanel"), "true");
        // Asking for the other panels after the ending is refused as well, so a late call cannot
        // lay an offer or a pause over the result.
        g.CallLm("ShowRevivePanel");
        g.CallLm("ShowPausePanel");
        EXPECT_EQ(g.Active("RevivePanel"), "false") << end;
        EXPECT_EQ(g.Active("PausePanel"), "false") << end;
    }
}

// The player who passed and left before the pass panel opened is still paid.
TEST(Outcomes, APassIsPaidEvenWhenTheSceneIsLeftBeforeItsPanel) {
    Level g;
    g.CallLm("SetLevelComplete");
    g.h.Do("load home");
    // Just past the pass panel's two seconds, with the load still going on. The panel stays shut
    // and the time scale stays 1, because a panel opening now would stop the game under the
    // loader.
    g.h.Do("run 2.1");
    EXPECT_EQ(g.Active("PassPanel"), "false");
    EXPECT_EQ(g.h.Ask("print pref totalCash"), "100");
    EXPECT_EQ(g.h.Ask("print pref \"story mode_unlockedLevelNo\""), "1");
    EXPECT_EQ(g.h.Ask("print timescale"), "1");
}

TEST(Outcomes, WithoutARewardedAdRewardedButtonsDoNothing) {
    for (bool coordinator : {true, false}) {
        Level g("story mode", 0, "time trail");
        // With the coordinator's object destroyed at once, the buttons have nobody to ask for an
        // advertisement. They must still leave the panel, the cash and the level as they were.
        if (!coordinator) Engine::Get().DestroyImmediate(GoogleMobileAdsController::instance->gameObject());
        g.Scene().currentTime = 0;
        g.h.Do("frames 2");
        ASSERT_EQ(g.Active("RevivePanel"), "true");
        g.h.Do("click " + kPanels + "RevivePanel/Window/Buttons/ReviveButton");
        g.h.Do("run 1");
        EXPECT_EQ(g.Active("RevivePanel"), "true");
        EXPECT_EQ(g.h.Ask("print timescale"), "0");
        g.CallLm("DoubleReward_ShowAd");
        g.CallLm("SkipLevel_ShowAd");
        g.h.Do("run 1");
        EXPECT_EQ(g.h.Ask("print pref totalCash"), "0");
        EXPECT_EQ(GameDataManager::instance->gameData.currentLevelIndex, 0);
        // One error for each of the three attempts: the revive click, the double reward and the
        // skip. Without the coordinator nothing writes the line, hence 0.
        EXPECT_EQ(g.h.CountLogged("error: Rewarded ad is not ready yet."), coordinator ? 3 : 0);
    }
}

// One level is taken through revive, pass, double reward and skip, so the cash and the record
// carry over from part to part. After each show a frame is run before the advertisement is watched
// or closed, and another before the result of watching is read.
TEST(Outcomes, RewardedAdsReviveFromFullTimeDoubleTheRewardAndSkip) {
    Level g("story mode", 0, "time trail", {"ads fill rewarded on", "ads fill interstitial on"});
    LevelManager& lm = g.Levels();
    GameplaySceneManager& s = g.Scene();
    s.currentTime = 0;
    g.h.Do("frames 2");
    ASSERT_TRUE(s.is_timeUp);
    g.h.Do("click " + kPanels + "RevivePanel/Window/Buttons/ReviveButton");
    g.h.Do("frames 1");
    ASSERT_EQ(AdState(g.h, "rewarded"), "showing");
    EXPECT_EQ(g.Active("RevivePanel"), "true") << "no reward yet";
    g.h.Do("ads watch");
    g.h.Do("frames 1");
    EXPECT_EQ(g.Active("RevivePanel"), "false");
    // The revive gives back the level's full completionTime, and maxTime with it. The colour
    // limits are shares of the session's time, so the two have to agree for the timer to start
    // green again.
    EXPECT_FLOAT_EQ(s.currentTime, lm.currentLevel.completionTime);
    EXPECT_FLOAT_EQ(s.maxTime, lm.currentLevel.completionTime);
    EXPECT_FALSE(s.is_timeUp);
    EXPECT_EQ(g.h.Ask("print timescale"), "1");

    lm.SetLevelComplete();
    EXPECT_TRUE(g.h.Logged("info: Showing interstitial ad.")) << "at once, not after the delay";
    g.h.Do("frames 1");
    g.h.Do("ads close");
    g.h.Do("run 2");
    EXPECT_EQ(g.h.Ask("print pref totalCash"), "100");
    g.h.Do("click " + kPanels + "PassPanel/Window/Buttons/DoubleRewardButton");
    g.h.Do("frames 1");
    g.h.Do("ads watch");
    g.h.Do("frames 1");
    // The double reward comes on top of the pass: 100 already paid and 2 x 100 for the
    // advertisement make 300, not 200.
    EXPECT_EQ(g.h.Ask("print pref totalCash"), "300");
    EXPECT_EQ(g.Active("PassPanel/Window/DoubleRewardPaid"), "true");
    EXPECT_TRUE(g.h.Logged("info: old cash 100 reward value 100 & new cash after double reward 300"));

    // Paid once: neither another callback nor another advertisement pays again, and the button is gone.
    EXPECT_EQ(g.Active("PassPanel/Window/Buttons/DoubleRewardButton"), "false");
    lm.DoubleReward_AdReward();
    // An advertisement has to be ready at this point. Without one, the check below would pass
    // simply because there was nothing to show, not because the reward had been paid already.
    g.h.Do("run 1"); // the next rewarded advertisement loads
    g.CallLm("DoubleReward_ShowAd");
    g.h.Do("frames 1");
    EXPECT_NE(AdState(g.h, "rewarded"), "showing") << "no advertisement offered for nothing";
    EXPECT_EQ(g.h.Ask("print pref totalCash"), "300");

    lm.SkipLevel_ShowAd();
    g.h.Do("frames 1");
    g.h.Do("ads watch");
    g.h.Do("frames 1");
    EXPECT_EQ(GameDataManager::instance->gameData.currentLevelIndex, 1);
    // The 1 comes from the pass earlier in this test. The skip moved the record on to level 1 and
    // left the unlocked number where it was.
    EXPECT_EQ(g.h.Ask("print pref \"story mode_unlockedLevelNo\""), "1") << "skipping unlocks nothing";
}

// Gems revive as the advertisement does: full time again and the game running.
TEST(Outcomes, ReviveByGemsResumesFromFullTime) {
    Level g("story mode", 0, "time trail", {"ads fill mrec on"});
    GameplaySceneManager& s = g.Scene();
    s.currentTime = 0;
    g.h.Do("frames 2");
    ASSERT_EQ(g.Active("RevivePanel"), "true");
    ASSERT_EQ(AdState(g.h, "mrec"), "showing");
    // The checks after this call come with no frame run in between, so the revive has to take full
    // effect within the call: panel and MREC gone, clock refilled, time running.
    g.CallLm("RevivePlayer_Gem");
    EXPECT_EQ(g.Active("RevivePanel"), "false");
    EXPECT_EQ(g.h.Ask("print timescale"), "1");
    EXPECT_FLOAT_EQ(s.currentTime, g.Levels().currentLevel.completionTime);
    EXPECT_FALSE(s.is_timeUp);
    EXPECT_TRUE(s.check_countDown);
    EXPECT_EQ(AdState(g.h, "mrec"), "hidden");
    g.h.Do("run 1");
    EXPECT_LT(s.currentTime, g.Levels().currentLevel.completionTime) << "the countdown runs again";
}

TEST(Outcomes, ALoadedMrecBannerHoldsEachRoutineBehindTheDummyLoadingPanel) {
    Level g("story mode", 0, "", {"ads fill mrec on"});
    // Set to a known 2 s, so that the 1.95 s and 0.05 s runs below fall on either side of the
    // wait. The game is paused meanwhile, so the wait has to be counted in real time.
    g.Levels().panel_dummyLoadingTime = 2;
    g.CallLm("ShowPausePanel");
    EXPECT_EQ(AdState(g.h, "mrec"), "showing");
    g.CallLm("ResumeGame");
    EXPECT_EQ(g.Active("DummyLoading"), "true");
    // During the wait the pause panel itself stays up and just its buttons are hidden, which keeps
    // a second press from starting another routine.
    EXPECT_EQ(g.Active("PausePanel/Window/Buttons"), "false");
    EXPECT_EQ(g.Active("PausePanel"), "true");
    g.h.Do("run 1.95");
    EXPECT_EQ(g.h.Ask("print timescale"), "0");
    g.h.Do("run 0.05");
    EXPECT_EQ(g.Active("DummyLoading"), "false");
    EXPECT_EQ(g.Active("PausePanel"), "false");
    EXPECT_EQ(AdState(g.h, "mrec"), "hidden");
    EXPECT_EQ(g.h.Ask("print timescale"), "1");
}

TEST(Banners, AccumulateHideCallbacksThatAllRunWhenTheLastTypingEnds) {
    Level g;
    g.h.Do("run 10");
    GameplaySceneManager& s = g.Scene();
    auto* effect = s.uiManager->gameplaySceneUi.instructionBannerText->GetComponent<TextEffect>();
    // Taken as a starting value because the effect may hold other callbacks; what counts is how
    // many the two banners add.
    const size_t before = effect->OnEffectCompleted.RuntimeCount();
    s.ShowInstructionBanner("First");
    g.h.Do("frames 3");
    // Shown while "First" is still typing. Each call adds its own hide callback and replaces none,
    // so there are two more than before, and both run when the second text is done.
    s.ShowInstructionBanner("Second one");
    EXPECT_EQ(effect->OnEffectCompleted.RuntimeCount(), before + 2);
    EXPECT_EQ(g.Active("InstructionBanner"), "true");
    g.h.Do("run 1");
    EXPECT_EQ(g.Active("InstructionBanner"), "false");
    EXPECT_EQ(g.h.Ask("print text " + kPanels + "InstructionBanner/Text"), "");
}

// The item view is a swap of three things: the gameplay panel and the player go off and its camera
// comes on. Hiding it must reverse all three, or the player would be left without controls or with
// the wrong view.
TEST(SceneManager, ItemSelectionViewRestoresPanelPlayerAndCamera) {
    Level g;
    GameplaySceneManager& s = g.Scene();
    s.ShowItemSelectionPanel();
    EXPECT_EQ(g.Active("GameplayPanel"), "false");
    EXPECT_EQ(g.h.Ask("print active Players/Player"), "false");
    EXPECT_EQ(g.h.Ask("print active ItemSelectionCamera"), "true");
    s.HideItemSelectionPanel();
    EXPECT_EQ(g.Active("GameplayPanel"), "true");
    EXPECT_EQ(g.h.Ask("print active Players/Player"), "true");
    EXPECT_EQ(g.h.Ask("print active ItemSelectionCamera"), "false");
    // The clothing picks come from the candidate lists.
    EXPECT_NE(std::find(s.femaleTopMaterials.begin(), s.femaleTopMaterials.end(), s.currentFemaleTopMaterial),
              s.femaleTopMaterials.end());
    // Letters pass unchanged, while a space becomes %20, a plus %2B and an ampersand %26. Left as
    // they are, the plus could be read as a space and the ampersand as the start of another
    // parameter.
    EXPECT_EQ(GameplaySceneManager::EscapeURL("a b+c&d"), "a%20b%2Bc%26d");
}

} // namespace
} // namespace dp::test
