/*
 * Walks the home scene's menus headless: presses controls by their canvas path or calls the home
 * manager's methods, then reads back which panels are open, the top bar's texts, the record, the
 * stored preferences, the log and the count of sounds played. The cases start from a fresh AtHome,
 * which has already accepted the terms and reached the main menu; the touch-screen half of the
 * last one walks there by hand. Sound and advertisement totals keep running, so a case notes the
 * total before a step and compares the difference afterwards. A scene change needs its "run 7"
 * before the new scene is asked about anything.
 */
#include <algorithm>
#include <limits>
#include <string>
#include <vector>
#include "home/HomeSceneManager.h"
#include "home/HomeHarness.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/SaveFile.h"

namespace dp::test {
namespace {

const std::string P = "Canvas/";
// The order matters: Shown reports open panels in this order, so an expected list with more than
// one name must follow it. LoadingPanel is not in the table, so the cases ask for it by its own
// path.
const char* kPanels[] = {"MainMenuPanel",       "ModeSelectionPanel", "ChallengeSelectionPanel",
                         "LevelSelectionPanel", "ItemSelectionPanel", "IAPSelectionPanel",
                         "SettingsPanel",       "QuitPanel",          "DailyRewardPanel",
                         "ComingSoonPanel"};

// The names of the home panels shown now.
std::vector<std::string> Shown(AtHome& s) {
    std::vector<std::string> out;
    for (const char* p : kPanels)
        if (s.Active(P + p) == "true") out.push_back(p);
    return out;
}

TEST(HomeMenu, ArrivingFromTheSplashOpensTheMainMenuWithBothBalancesShown) {
    AtHome s;
    EXPECT_EQ(Shown(s), std::vector<std::string>{"MainMenuPanel"});
    EXPECT_EQ(s.Text(P + "TopBar/Title"), "Main Menu");
    // The cash that play earns and the record's coins that the garage spends, each under its own name.
    EXPECT_EQ(s.Text(P + "TopBar/Cash/Name"), "CASH");
    EXPECT_EQ(s.Text(P + "TopBar/Cash/Amount"), "0");
    EXPECT_EQ(s.Text(P + "TopBar/Coins/Name"), "COINS");
    EXPECT_EQ(s.Text(P + "TopBar/Coins/Amount"), "100000");
    EXPECT_EQ(s.Active(P + "LoadingPanel"), "false");
    // Both balances change behind the scene's back before it loads again: the cash loses its key
    // altogether, and the coins drop from 100000 to 2500. A bar that animated on arrival would
    // play a sound for that drop.
    Prefs::DeleteKey("totalCash");
    s.Record().coins = 2500;
    // Rises and falls are added together, so a count in either direction would break the
    // comparison below.
    const int sounds = AtHome::Played("count_up") + AtHome::Played("count_down");
    s.h.Do("load home");
    s.h.Do("run 7");
    EXPECT_EQ(s.Text(P + "TopBar/Cash/Amount"), "0") << "a missing totalCash shows 0";
    EXPECT_EQ(s.Text(P + "TopBar/Coins/Amount"), "2500");
    EXPECT_EQ(AtHome::Played("count_up") + AtHome::Played("count_down"), sounds)
        << "arriving, the balances are read as they are, without a count";
}

TEST(HomeMenu, LeavingALevelComesBackToTheModePanelWithItsClickAndTheAppOpenAd) {
    AtHome s({}, true);
    s.Click(P + "MainMenuPanel/PlayButton");
    s.h.Do("frames 1");
    s.h.Do("ads close"); // the mode panel's app-open advertisement
    s.h.Do("run 1");     // and the next one loads
    s.Click(P + "ModeSelectionPanel/story mode");
    s.Click(P + "ChallengeSelectionPanel/free ride");
    s.Click(P + "LevelSelectionPanel/Levels/0");
    EXPECT_EQ(s.Active(P + "LoadingPanel"), "true");
    EXPECT_EQ(s.Active(P + "LevelSelectionPanel"), "false") << "the loader asks home for its loading panel";
    s.h.Do("run 7");
    ASSERT_EQ(s.h.Ask("print scene"), "gameplay");
    EXPECT_EQ(s.Record().currentLevelIndex, 0);
    // Taken after play has begun, so the app-open advertisement already closed on the way in is
    // not counted and the one expected on return stands out as exactly one more.
    const int appOpens = s.ads.AppOpensShown();
    const int clicks = AtHome::Played("click");
    s.h.Do("set LevelManagers LevelManager panel_dummyLoadingTime 0"); // no interlude behind the MREC
    s.h.Do("call LevelManagers LevelManager GoToHomeScene");
    s.h.Do("run 7");
    ASSERT_EQ(s.h.Ask("print scene"), "home");
    EXPECT_EQ(Shown(s), std::vector<std::string>{"ModeSelectionPanel"});
    EXPECT_EQ(s.Text(P + "TopBar/Title"), "Mode Selection");
    // The advertisement is looked for a couple of frames after the panel is up, not in the same
    // moment.
    s.h.Do("frames 2");
    EXPECT_EQ(s.ads.AppOpensShown(), appOpens + 1);
    EXPECT_EQ(AtHome::Played("click"), clicks + 2) << "the level's home button, then the mode panel's";
}

// With n levels completed, buttons 0 to n are playable, those below n carry the completed mark and
// those above n stay locked. For n = 2, levels 0 and 1 are completed, level 2 is open but
// unmarked, and 3 and 4 are locked. Counts outside the five buttons behave like the nearest end:
// -1 like 0, and 9 like 5.
TEST(HomeMenu, LevelButtonsShowTheUnlockedCountAndReopeningResetsTheMarks) {
    struct Case {
        int unlocked;
        std::vector<bool> playable, completed, locked;
    } cases[] = {
        {0, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 1, 1, 1}},
        // A broken store's count below zero would lock story mode for good: it reads as none completed.
        {-1, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 1, 1, 1}},
        {std::numeric_limits<int32_t>::min(), {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 1, 1, 1}},
        {2, {1, 1, 1, 0, 0}, {1, 1, 0, 0, 0}, {0, 0, 0, 1, 1}},
        {5, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}}, // every level done: nothing past the last
        {9, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}},
    };
    AtHome s;
    // The panel is opened by a direct call, with no mode button pressed, so the mode is put in the
    // record by hand. The stored count's key begins with this same name.
    s.Record().selectedMode = "story mode";
    for (const Case& c : cases) {
        s.h.Do("load home"); // a fresh scene: the locked layers begin as the scene has them
        s.h.Do("run 7");
        // Written after the scene has loaded and before the panel opens, so it is the opening that
        // has to pick up the new count.
        Prefs::SetInt("story mode_unlockedLevelNo", c.unlocked);
        s.Call("ShowLevelSelectionPanel");
        for (int i = 0; i < 5; ++i) {
            const std::string b = P + "LevelSelectionPanel/Levels/" + std::to_string(i);
            const bool playable = s.h.Ask("print field " + b + " Button interactable") == "true";
            EXPECT_EQ(playable, c.playable[i]) << c.unlocked << " level " << i;
            EXPECT_EQ(s.Active(b + "/Completed"), c.completed[i] ? "true" : "false")
                << c.unlocked << " " << i;
            EXPECT_EQ(s.Active(b + "/Locked"), c.locked[i] ? "true" : "false") << c.unlocked << " " << i;
        }
    }
    // A second opening in the same visit starts from no marks and no playable buttons.
    Prefs::SetInt("story mode_unlockedLevelNo", 1);
    // The last case left a count of 9, with every button playable and every locked layer hidden.
    // Opening again with 1 must take back level 1's completed mark and level 2's button, while
    // level 2's locked layer stays hidden.
    s.Call("ShowLevelSelectionPanel");
    const std::string L = P + "LevelSelectionPanel/Levels/";
    EXPECT_EQ(s.Active(L + "0/Completed"), "true");
    EXPECT_EQ(s.Active(L + "1/Completed"), "false");
    EXPECT_EQ(s.h.Ask("print field " + L + "2 Button interactable"), "false");
    EXPECT_EQ(s.Active(L + "2/Locked"), "false") << "locked layers are only ever hidden";
}

TEST(HomeMenu, AStoredUnlockBelowZeroOpensTheFirstLevelAndPassingItOpensTheSecond) {
    AtHome s;
    Prefs::SetInt("story mode_unlockedLevelNo", -1);
    s.Click(P + "MainMenuPanel/PlayButton");
    s.Click(P + "ModeSelectionPanel/story mode");
    s.Click(P + "ChallengeSelectionPanel/free ride");
    // Asserted, since a press on a disabled button would start no level and the rest of the case
    // would mean nothing.
    ASSERT_EQ(s.h.Ask("print field " + P + "LevelSelectionPanel/Levels/0 Button interactable"), "true");
    const std::string list = s.h.Ask("print field Managers HomeSceneManager levels_button_container");
    // The field prints as a comma-separated list, so the buttons number one more than the commas:
    // four commas mean five buttons. The warning below must name this number as its upper limit.
    const auto buttons = std::count(list.begin(), list.end(), ',') + 1;
    s.Click(P + "LevelSelectionPanel/Levels/0");
    s.h.Do("run 7");
    ASSERT_EQ(s.h.Ask("print scene"), "gameplay");
    s.h.Do("call LevelManagers LevelManager SetLevelComplete");
    s.h.Do("run 2.1");
    // Passing the first level stores 1, counted from the 0 that -1 is read as; adding one to the
    // raw value would have given 0 and left the second level shut.
    EXPECT_EQ(s.h.Ask("print pref \"story mode_unlockedLevelNo\""), "1");
    EXPECT_TRUE(s.h.Logged("warning: Prefs: \"story mode_unlockedLevelNo\" holds -1, outside 0 to " +
                           std::to_string(buttons) + "; it is read as 0"))
        << "read within the level buttons the content gives";
}

TEST(HomeMenu, BackStepsFromEachPanelAndNoneFromTheQuitOrDailyRewardPanels) {
    struct Case {
        const char* open;
        std::vector<std::string> after;
        const char* title;
    } cases[] = {
        {"ShowMainMenuPanel", {"QuitPanel"}, "Quit?"},
        {"ShowModeSelectionPanel", {"MainMenuPanel"}, "Main Menu"},
        {"ShowChallengeSelectionPanel", {"ModeSelectionPanel"}, "Mode Selection"},
        {"ShowLevelSelectionPanel", {"ChallengeSelectionPanel"}, "Challenge Selection"},
        {"ShowItemSelectionPanel", {"MainMenuPanel"}, "Main Menu"},
        {"ShowIAPSelectionPanel", {"MainMenuPanel"}, "Main Menu"},
        {"ShowSettingsPanel", {"MainMenuPanel"}, "Main Menu"},
        {"ShowQuitPanel", {"QuitPanel"}, "Quit?"},
    };
    AtHome s;
    for (const Case& c : cases) {
        // Goes back to the main menu first, because the case before may have left another panel
        // open, as the first one leaves the quit panel.
        s.Call("ShowMainMenuPanel");
        s.Call(c.open);
        s.Click(P + "TopBar/BackButton");
        EXPECT_EQ(Shown(s), c.after) << c.open;
        EXPECT_EQ(s.Text(P + "TopBar/Title"), c.title) << c.open;
    }
    s.Call("ShowMainMenuPanel");
    s.Call("ShowDailyRewardPanel");
    s.Call("GoBack");
    EXPECT_EQ(Shown(s), std::vector<std::string>{"DailyRewardPanel"});
    // The coming-soon notice over the mode panel: back leaves both for the main menu.
    s.Call("ShowModeSelectionPanel");
    s.Call("ShowCommingSoonPanel");
    s.Call("GoBack");
    EXPECT_EQ(Shown(s), std::vector<std::string>{"MainMenuPanel"});
}

TEST(HomeMenu, ChoicesStoreModeChallengeAndLevelWithTheirClicks) {
    AtHome s;
    const int c0 = AtHome::Played("click");
    s.Click(P + "MainMenuPanel/PlayButton");
    s.Click(P + "ModeSelectionPanel/story mode");
    EXPECT_EQ(s.Record().selectedMode, "story mode");
    EXPECT_EQ(AtHome::Played("click"), c0 + 3) << "the mode panel's, the challenge panel's and its own";
    s.Click(P + "ChallengeSelectionPanel/time trail");
    EXPECT_EQ(s.Record().selectedChallenge, "time trail");
    EXPECT_EQ(Shown(s), std::vector<std::string>{"LevelSelectionPanel"});
    // Two more clicks: the challenge button's own and the one that comes with the level panel
    // opening.
    EXPECT_EQ(AtHome::Played("click"), c0 + 5);
    // Another mode name only stores the challenge and clicks.
    s.Record().selectedMode = "drag race";
    s.Call("ShowChallengeSelectionPanel");
    // Read after the challenge panel has opened, so that the panel's own click stays out of the
    // difference.
    const int c1 = AtHome::Played("click");
    s.Click(P + "ChallengeSelectionPanel/free ride");
    EXPECT_EQ(s.Record().selectedChallenge, "free ride");
    EXPECT_EQ(Shown(s), std::vector<std::string>{"ChallengeSelectionPanel"});
    EXPECT_EQ(AtHome::Played("click"), c1 + 1);
    // A level button whose name is not a number picks level 0.
    s.h.Do("activate Canvas/LevelSelectionPanel true");
    GameObject* level = Engine::Get().FindPath(P + "LevelSelectionPanel/Levels/3");
    level->name = "third";
    // Starts from 4 so that the 0 expected below can only come from the press, not from a value
    // that was there already.
    s.Record().currentLevelIndex = 4;
    // Level 3 is not playable on a first start, so its button is switched on by hand. The path
    // already uses the new name, as objects are found by their current one.
    s.h.Do("set Canvas/LevelSelectionPanel/Levels/third Button interactable true");
    s.Click(P + "LevelSelectionPanel/Levels/third");
    EXPECT_TRUE(s.h.Logged("info: currentLevelNo_0"));
    EXPECT_EQ(s.Record().currentLevelIndex, 0);
    EXPECT_EQ(s.Active(P + "LoadingPanel"), "true");
}

TEST(HomeMenu, OpenWorldStartsPlayStraightFromTheChallengeAndHidesTheBackButton) {
    AtHome s;
    s.Click(P + "MainMenuPanel/PlayButton");
    s.Click(P + "ModeSelectionPanel/open world mode");
    const int c0 = AtHome::Played("click");
    s.Click(P + "ChallengeSelectionPanel/free ride");
    EXPECT_EQ(s.Active(P + "TopBar/BackButton"), "false");
    EXPECT_EQ(s.Active(P + "LoadingPanel"), "true");
    // A single click, the button's own: no level panel opens on this way into play, so none is
    // added for it.
    EXPECT_EQ(AtHome::Played("click"), c0 + 1);
    s.h.Do("run 7");
    EXPECT_EQ(s.h.Ask("print scene"), "gameplay");
    EXPECT_EQ(s.Record().selectedMode, "open world mode");
}

TEST(HomeMenu, TheFreeCashAdvertisementAddsAHundredAndTheBarCountsUpToIt) {
    AtHome s({}, true);
    Prefs::SetInt("totalCash", 250);
    // The preference was written directly, so the bar is told to show it. The second that follows
    // lets that count from 0 to 250 end before the sounds are noted.
    GameDataManager::instance->DisplayScoreValue();
    s.h.Do("run 1");
    s.Click(P + "MainMenuPanel/FreeCoinsButton");
    s.h.Do("frames 1");
    const int rises = AtHome::Played("count_up");
    s.h.Do("ads watch");
    s.h.Do("frames 6");
    EXPECT_EQ(Prefs::GetInt("totalCash"), 350);
    EXPECT_EQ(AtHome::Played("count_up"), rises + 1);
    // The stored cash is 350 already while the bar is still on its way: the payment lands at once
    // and just the display takes time. Six frames fall inside the count, and the further second
    // below ends it.
    const int midway = std::stoi(s.Text(P + "TopBar/Cash/Amount"));
    EXPECT_GT(midway, 250);
    EXPECT_LT(midway, 350);
    s.h.Do("run 1");
    EXPECT_EQ(s.Text(P + "TopBar/Cash/Amount"), "350");
    EXPECT_EQ(s.Text(P + "TopBar/Coins/Amount"), "100000");
    EXPECT_TRUE(s.h.Logged("info: old cash 250 reward value 100 & new cash after double reward 350"));
    // An advertisement left unfinished pays nothing.
    s.h.Do("run 1"); // the next one loads
    s.Click(P + "MainMenuPanel/FreeCoinsButton");
    s.h.Do("frames 1");
    s.h.Do("ads close");
    s.h.Do("frames 1");
    EXPECT_EQ(Prefs::GetInt("totalCash"), 350);
    // Both advertisements were shown, though just the one watched to its end paid.
    EXPECT_EQ(s.ads.RewardedShown(), 2);
    EXPECT_EQ(s.Record().coins, 100000);
}

TEST(HomeMenu, QuitPanelShowsTheBannerAndItsAnswersQuitWithTheRecordSavedOrGoBack) {
    AtHome s({}, true);
    s.Click(P + "MainMenuPanel/QuitButton");
    EXPECT_EQ(Shown(s), std::vector<std::string>{"QuitPanel"});
    EXPECT_EQ(s.ads.Mrec(), "showing");
    s.Click(P + "QuitPanel/Window/NoButton");
    EXPECT_EQ(Shown(s), std::vector<std::string>{"MainMenuPanel"});
    EXPECT_EQ(s.ads.Mrec(), "hidden");
    s.Call("ShowQuitPanel");
    s.Click(P + "QuitPanel/Window/YesButton");
    // The answer is given a frame to take effect before the session is asked whether it is
    // quitting.
    s.h.Do("frames 1");
    EXPECT_TRUE(s.h.session->Quitting());
    EXPECT_TRUE(FileExists(s.dir.path + "/gamedata.json"));
    EXPECT_TRUE(s.h.Logged("info: Game data saved."));
}

TEST(HomeMenu, TheShopSellsNothingAndTheLevelPanelAsksForAnInterstitial) {
    AtHome s({}, true);
    s.Click(P + "MainMenuPanel/ShopButton");
    EXPECT_EQ(s.Text(P + "TopBar/Title"), "Shop");
    const int c0 = AtHome::Played("click");
    s.Click(P + "IAPSelectionPanel/Packs/Pack1/Buy");
    // One press lands on a pack's buy button and the other on a pack itself; each gives one click
    // and leaves the coins alone.
    s.Click(P + "IAPSelectionPanel/Packs/Pack2");
    EXPECT_EQ(AtHome::Played("click"), c0 + 2);
    EXPECT_EQ(s.Record().coins, 100000);
    // Still none after the shop, which ties the one counted next to the opening of the level
    // panel.
    EXPECT_EQ(s.ads.InterstitialsShown(), 0);
    s.Call("ShowLevelSelectionPanel");
    EXPECT_EQ(s.ads.InterstitialsShown(), 1);
}

TEST(HomeMenu, OnScreenCarControlsComeOnForATouchScreenOrTheFirstTouch) {
    {
        AtHome s;
        EXPECT_FALSE(VehicleSettings::Instance().useMobileController) << "a keyboard-only desktop";
        AppServices::Get().NoteTouch();
        EXPECT_TRUE(VehicleSettings::Instance().useMobileController);
    }
    {
        // Built by hand because AtHome's constructor runs all the way to the home scene, leaving
        // no moment to set the touch screen beforehand. The order of declaration follows AtHome:
        // the harness comes last and so is destroyed first, before the folder and the asset it
        // uses.
        FreshVehicleAsset asset;
        TempFolder dir;
        Harness h(dir.path);
        AppServices::Get().touchScreen = true;
        h.Do("run 2.1");
        h.Do(kAccept);
        // Accepting the terms does not switch the controls on by itself; they come on during the
        // run to the home scene that follows.
        EXPECT_FALSE(VehicleSettings::Instance().useMobileController);
        h.Do("run 7");
        EXPECT_TRUE(VehicleSettings::Instance().useMobileController);
    }
}

} // namespace
} // namespace dp::test
