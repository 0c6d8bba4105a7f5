/*
 * Plays the game through text commands and checks which name, version and page links its panels
 * show, and how the internet watcher stops and restarts game time. Each test makes its own
 * TempFolder and Harness, then moves the game on with run or frames before reading its state back
 * as strings. That order matters: a panel must be up before its buttons are clicked, and the
 * watcher's instance is looked at after a first frame.
 */
#include <string>
#include "core/ApplicationManager.h"
#include "core/Harness.h"
#include "core/InternetReachability.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace dp::test {
namespace {

// What a click on a link button must log. The tests compare the complete list of lines, so a click
// that logs nothing, or a second line, fails.
const std::string kStore = "open: https://play.google.com/store/apps/details?id=com.droppoint.game";
const std::string kMore = "open: https://play.google.com/store/apps/developer?id=Waypoint+Studio";
const std::string kPrivacy = "open: https://waypoint-studio.example/privacy-policy";
const std::string kTerms = "open: https://waypoint-studio.example/terms-of-use";

TEST(AppProfile, TheSplashShowsNameAndVersionAndItsPrivacyPanelOpensThePages) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("run 2.1");
    EXPECT_EQ(h.Ask("print text Canvas/SplashPanel/AppName"), "Drop Point");
    EXPECT_EQ(h.Ask("print text Canvas/SplashPanel/Version"), "V 0.1.0");
    EXPECT_EQ(h.Ask("print field Managers ApplicationManager current_Profile.profileName"), "playstore");
    // The splash's manager has no rate button of its own: rating goes through the static instance.
    EXPECT_EQ(h.Ask("print field Managers ApplicationManager rateButton"), "none");
    const std::string links = "click Canvas/PrivacyPanel/Window/Links/";
    EXPECT_EQ(h.Output(links + "PrivacyPolicyButton"), std::vector<std::string>{kPrivacy});
    EXPECT_EQ(h.Output(links + "TermsOfUseButton"), std::vector<std::string>{kTerms});
    EXPECT_EQ(h.Output(links + "RateButton"), std::vector<std::string>{kStore});
    EXPECT_EQ(h.Ask("print pref privacyAccepted"), "absent") << "reading the pages accepts nothing";
}

TEST(AppProfile, HomeShowsItsLinkButtonsAndEachOpensItsPage) {
    TempFolder dir;
    Harness h(dir.path);
    ASSERT_TRUE(h.ReachHome());
    EXPECT_EQ(h.Ask("print text Canvas/MainMenuPanel/AppName"), "Drop Point");
    EXPECT_EQ(h.Ask("print text Canvas/MainMenuPanel/Version"), "V 0.1.0");
    struct Case {
        const char* button;
        const std::string& opened;
    } cases[] = {{"RateButton", kStore},
                 {"MoreGamesButton", kMore},
                 {"PrivacyPolicyButton", kPrivacy},
                 {"TermsOfUseButton", kTerms}};
    for (const Case& c : cases) {
        const std::string path = std::string("Canvas/MainMenuPanel/Links/") + c.button;
        EXPECT_EQ(h.Ask("print active " + path), "true") << "the manager shows its buttons: " << c.button;
        EXPECT_EQ(h.Output("click " + path), std::vector<std::string>{c.opened});
    }
    // The page addresses are settings: changing one changes what opens.
    h.Do("set Managers ApplicationManager current_Profile.moreGameURL https://example.org/more");
    // The address is changed with home already open, so this also shows that it is read at the
    // click and not kept from when the panel was set up.
    EXPECT_EQ(h.Output("click Canvas/MainMenuPanel/Links/MoreGamesButton"),
              std::vector<std::string>{"open: https://example.org/more"});
}

TEST(Connectivity, AFirstStartOfflineStandsStillUntilTheConnectionReturns) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("online off");
    // With game time moving, 2.1 s are enough to reach the privacy panel; after 10 s the company
    // panel still stands because the time scale is 0.
    h.Do("run 10");
    EXPECT_EQ(h.Ask("print timescale"), "0");
    EXPECT_EQ(h.Ask("print active Canvas/CompanyPanel"), "true") << "the company screen waits in game time";
    EXPECT_EQ(h.Ask("print field InternetReachability InternetReachability checkedForInternet"), "true");
    h.Do("online on");
    const double back = Time::realtimeSinceStartup;
    // Measured in real time, as game time stands still here. Going frame by frame catches the
    // restart closely, and the 6 s bound ends the loop if it never comes: the wait is then at
    // least 6, over the 5 s limit below.
    while (h.Ask("print timescale") == "0" && Time::realtimeSinceStartup - back < 6)
        h.Do("frames 1");
    EXPECT_LE(Time::realtimeSinceStartup - back, 5.0 + 1e-6)
        << "game time runs again within 5 s of real time";
    EXPECT_EQ(h.Ask("print timescale"), "1");
    h.Do("run 2.1");
    EXPECT_EQ(h.Ask("print active Canvas/PrivacyPanel"), "true");
}

TEST(Connectivity, OnlyItsOwnTransitionsTouchTheTimeScale) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    // Each line, the seconds played after it and the time scale they end on (empty: not looked at).
    const struct Step {
        // The run may be null, for no time played, but the time scale must be a string: the loop
        // reads its first character.
        const char* line;
        const char* run;
        const char* timescale;
    } steps[] = {
        // A pause has stopped game time when the connection drops: nothing changes; its return restarts game
        // time.
        {"timescale 0", nullptr, ""},
        {"online off", "run 6", "0"},
        {"online on", "run 6", "1"},
        // A resume while offline is not undone until the connection has come back and dropped again.
        {"online off", "run 6", "0"},
        {"timescale 1", "run 12", "1"},
        {"online on", "run 6", ""},
        {"online off", "run 6", "0"},
    };
    // The rows share one game, so each starts from the state the last one left and their order
    // matters. Steps count from 0: step 4 is the resume while offline.
    for (size_t i = 0; i < std::size(steps); ++i) {
        h.Do(steps[i].line);
        if (steps[i].run) h.Do(steps[i].run);
        if (!*steps[i].timescale) continue;
        EXPECT_EQ(h.Ask("print timescale"), steps[i].timescale) << "after step " << i;
    }
}

TEST(Connectivity, ASecondWatcherInALaterSceneDestroysItsObject) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    Ref<InternetReachability> first = InternetReachability::instance;
    ASSERT_TRUE(first);
    Ref<GameObject> second(GameObject::Create("InternetReachability (2)"));
    second->AddComponent<InternetReachability>();
    // The second watcher needs a frame to find the first and go; its Ref then tests false.
    h.Do("frames 1");
    EXPECT_FALSE(second);
    EXPECT_TRUE(InternetReachability::instance == first.get());
}

} // namespace
} // namespace dp::test
