// HOW TO PLAY: over a fresh record's first ride until closed once, the level waiting under it; from the pause
// panel and back; the controls of the device whose press came last.
#include <string>
#include "actors/RideFixture.h"
#include "core/Harness.h"
#include "platform/packages/VehicleSettings.h"

namespace dp::test {
namespace {

const std::string kHowTo = kPanels + "TutorialPanel";
const std::string kDrive = "click " + kHowTo + "/Window/PlayButton";
const char* kMark = "print field GameDataManager GameDataManager gameData.tutorialPassed";

TEST(HowToPlay, AFreshRecordsFirstRideWaitsUnderItAndLetsDriveStartsItOnceForGood) {
    struct Case {
        std::string mode;
        int level;
        bool due;
    };
    // The story teaches on its first level; the open world on its first ride, whichever level the record
    // held.
    for (const Case& c :
         {Case{"story mode", 0, true}, Case{"open world mode", 1, true}, Case{"story mode", 1, false}}) {
        SCOPED_TRACE(c.mode + " " + std::to_string(c.level));
        Level g(c.mode, c.level, "time trail", {}, false);
        ASSERT_EQ(g.Shown(kHowTo), c.due);
        if (!c.due) {
            EXPECT_EQ(g.h.Ask("print timescale"), "1");
            EXPECT_EQ(g.h.Ask(kMark), "0") << "marked only once it was seen";
            continue;
        }
        // The level waits: no countdown, even when something else sets time going again.
        const float full = g.Scene().maxTime;
        ASSERT_GT(full, 0);
        g.h.Do("timescale 1");
        g.h.Do("run 2");
        EXPECT_EQ(g.h.Ask("print timescale"), "0");
        EXPECT_FLOAT_EQ(g.Scene().currentTime, full);
        EXPECT_EQ(g.h.Ask(kMark), "0");

        g.h.Do(kDrive);
        EXPECT_FALSE(g.Shown(kHowTo));
        EXPECT_EQ(g.h.Ask("print timescale"), "1");
        EXPECT_EQ(g.h.Ask(kMark), "1");
        EXPECT_NE(g.h.Ask("print file gamedata.json").find("\"tutorialPassed\": 1"), std::string::npos)
            << "saved at once, not only at the level's end";
        g.h.Do("run 1");
        EXPECT_LT(g.Scene().currentTime, full) << "the countdown runs";

        // Restarted half-way through the level and played again: the panel does not come back by itself.
        g.CallLm("RestartGame");
        g.h.Do("run 8");
        EXPECT_FALSE(g.Shown(kHowTo));

        // Nor after the app is started again on that record.
        const std::string data = g.dir.path;
        g.h.session.reset();
        Harness again(data);
        ASSERT_TRUE(again.started) << again.startError;
        ASSERT_TRUE(again.ReachHome());
        EXPECT_EQ(again.Ask(kMark), "1");
        again.Do("set GameDataManager GameDataManager gameData.selectedMode \"" + c.mode + "\"");
        again.Do("set GameDataManager GameDataManager gameData.currentLevelIndex 0");
        again.Do("load gameplay");
        again.Do("run 7");
        ASSERT_EQ(again.Ask("print scene"), "gameplay");
        EXPECT_EQ(again.Ask("print active " + kHowTo), "false");
        EXPECT_EQ(again.Ask("print timescale"), "1");
    }
}

// Opened from the pause panel it covers the whole screen, the MREC giving way, and closing it goes back to
// the pause panel, still paused and beside the MREC again; the pause panel's own Resume goes on from there.
TEST(HowToPlay, FromThePausePanelItGoesBackThereStillPaused) {
    Level g("story mode", 0, "", {"ads fill mrec on"});
    g.Levels().panel_dummyLoadingTime = 0;
    g.h.Do("click " + kPanels + "GameplayPanel/PauseButton");
    ASSERT_EQ(AdState(g.h, "mrec"), "showing");
    g.h.Do("click " + kPanels + "PausePanel/Window/Buttons/HowToPlayButton");
    EXPECT_TRUE(g.Shown(kHowTo));
    EXPECT_FALSE(g.Shown(kPanels + "PausePanel"));
    EXPECT_EQ(AdState(g.h, "mrec"), "hidden");
    g.h.Do("run 2");
    EXPECT_EQ(g.h.Ask("print timescale"), "0");

    g.h.Do(kDrive);
    EXPECT_FALSE(g.Shown(kHowTo));
    EXPECT_TRUE(g.Shown(kPanels + "PausePanel/Window/Buttons"));
    EXPECT_EQ(AdState(g.h, "mrec"), "showing");
    g.h.Do("run 1");
    EXPECT_EQ(g.h.Ask("print timescale"), "0") << "still paused";

    g.h.Do("click " + kPanels + "PausePanel/Window/Buttons/ResumeButton");
    g.h.Do("run 0.5");
    EXPECT_FALSE(g.Shown(kPanels + "PausePanel"));
    EXPECT_EQ(g.h.Ask("print timescale"), "1");

    // A pause that comes up while it shows keeps the game paused once it is closed.
    g.h.Do("call LevelManagers GameplaySceneManager ShowHowToPlay");
    g.CallLm("ShowPausePanel");
    g.h.Do(kDrive);
    EXPECT_TRUE(g.Shown(kPanels + "PausePanel/Window/Buttons"));
    EXPECT_EQ(g.h.Ask("print timescale"), "0");
}

// A finger's press means the on-screen controls, named as the settings' steering shows them; a key's or the
// mouse's means the keys. The latest press decides.
TEST(HowToPlay, TheControlsAreThoseOfTheDeviceWhosePressCameLast) {
    FreshVehicleAsset asset;
    using Steer = VehicleSettings::MobileController;
    struct Case {
        std::vector<std::string> presses;
        Steer steering;
        std::vector<std::string> shown, notShown;
    };
    const std::string finger = "finger 7 960 1000 began", lift = "finger 7 960 1000 ended";
    const std::vector<std::string> keys = {"WASD", "<b>E</b>", "<b>Space</b>", "<b>H</b>  horn"};
    const Case cases[] = {
        {{finger, lift}, Steer::TouchScreen, {"GET IN", "GAS", "The arrows", "HAND", "HORN"}, {"WASD"}},
        {{finger, lift}, Steer::SteeringWheel, {"GAS", "The wheel"}, {"The arrows"}},
        {{finger, lift, "tilt 0"}, Steer::Gyro, {"GAS", "Tilt the phone"}, {"The arrows"}},
        {{finger, lift, "tilt none"}, Steer::Gyro, {"GAS", "The arrows"}, {"Tilt the phone"}},
        {{finger, lift}, Steer::Joystick, {"The stick</b>  drive and steer"}, {"GAS"}},
        {{finger, lift, "key x"}, Steer::TouchScreen, keys, {"GET IN"}},
        {{finger, lift, "pointer 960 1000 down", "pointer 960 1000 up"},
         Steer::TouchScreen,
         keys,
         {"GET IN"}},
        {{"key x", finger, lift}, Steer::TouchScreen, {"GET IN"}, {"WASD"}},
    };
    Level g;
    for (const Case& c : cases) {
        for (const std::string& press : c.presses) {
            g.h.Do(press);
            g.h.Do("frames 1");
        }
        VehicleSettings::Instance().mobileController = c.steering;
        g.h.Do("call LevelManagers GameplaySceneManager ShowHowToPlay");
        const std::string text = g.h.Ask("print text " + kHowTo + "/Window/Controls");
        for (const std::string& s : c.shown)
            EXPECT_NE(text.find(s), std::string::npos) << c.presses.back() << ": " << s << " in\n" << text;
        for (const std::string& s : c.notShown)
            EXPECT_EQ(text.find(s), std::string::npos) << c.presses.back() << ": " << s << " in\n" << text;
        g.h.Do(kDrive);
    }
}

} // namespace
} // namespace dp::test
