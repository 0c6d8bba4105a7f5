/*
 * Plays the settings panel as a player would and compares the places a setting lives in: the
 * control on the panel, the GameData record, and the live mixer, vehicle settings or quality
 * level. The usual order is a fresh vehicle asset and folder, a Harness on that folder, ReachHome,
 * then OpenSettings, since the panel is opened from the main menu. Several tests put a live value
 * out of step with the record on purpose, so that a later match can only come from the panel or
 * the start applying it. Tests of saving run two Harnesses in turn on one folder.
 */
#include <cmath>
#include <string>
#include "ads/GoogleMobileAdsController.h"
#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "core/Harness.h"
#include "core/Settings.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Serialize.h"
#include "platform/sdk/ConsentService.h"
#include "platform/packages/VehicleSettings.h"

namespace dp::test {
namespace {

// Ends in a slash, so a control's name can be added directly to make its full path.
const std::string W = "Canvas/SettingsPanel/Window/";
using Mode = VehicleSettings::MobileController;

// The main menu is hidden while the settings are open, so this works only from home with the panel
// closed; to open it again, call CloseSettings first.
void OpenSettings(Harness& h) {
    h.Do("click Canvas/MainMenuPanel/SettingsButton");
}
void CloseSettings(Harness& h) {
    h.Do("click " + W + "BackButton");
}

// A reference to the game's own record, not a copy: tests write through it to set up a saved
// state. It needs a running GameDataManager, so it is called after ReachHome.
GameData& Record() {
    return GameDataManager::instance->gameData;
}
Mode ControlMode() {
    return VehicleSettings::Instance().mobileController;
}
// An unknown parameter is reported by name and read as 0 dB, which is full volume, so look at that
// failure before a wrong level that follows it.
float MixerDb(const char* name) {
    float db = 0;
    EXPECT_TRUE(AudioManager::instance->audioMixer->GetFloat(name, db)) << name;
    return db;
}

TEST(Settings, OpeningLoadsTheSavedStateAndReappliesItWithoutChangingIt) {
    FreshVehicleAsset asset;
    TempFolder dir;
    Harness h(dir.path);
    ASSERT_TRUE(h.ReachHome());
    // Values unlike those of a new record, which has quality 2 and vibration 1, so the panel can't
    // show them by chance.
    Record().rccControlIndex = 2;
    Record().renderQualityIndex = 1;
    Record().vibration = 0;
    const std::string before = ToJsonText(Record());
    // The live level now differs from the stored 1; finding 1 again after opening proves that the
    // panel applied the record. The stored level counts as the player's because it is below the
    // default of 2.
    AppServices::Get().qualityLevel = 2;
    OpenSettings(h);
    EXPECT_EQ(h.Ask("print active Canvas/SettingsPanel"), "true");
    EXPECT_EQ(h.Ask("print active Canvas/MainMenuPanel"), "false");
    // The volumes were not touched, so these are the ones a new record starts with.
    EXPECT_EQ(h.Ask("print field " + W + "master Slider value"), "0.7");
    EXPECT_EQ(h.Ask("print field " + W + "music Slider value"), "0.6");
    EXPECT_EQ(h.Ask("print field " + W + "sfx Slider value"), "0.6");
    EXPECT_EQ(h.Ask("print text " + W + "controlType/Label"), "Tilt");
    EXPECT_EQ(h.Ask("print text " + W + "quality/Label"), "Medium");
    EXPECT_EQ(AppServices::Get().qualityLevel, 1);
    EXPECT_EQ(ControlMode(), Mode::Gyro);
    EXPECT_EQ(h.Ask("print active " + W + "vibration/Off"), "true");
    EXPECT_EQ(h.Ask("print active " + W + "vibration/On"), "false");
    // A second opening catches a value that is written back only when the controls are filled
    // again.
    CloseSettings(h);
    OpenSettings(h);
    EXPECT_EQ(ToJsonText(Record()), before) << "showing the panel changes no stored value";
}

TEST(Settings, EachSliderSetsItsOwnVolumeInDecibelsAndTheRecord) {
    struct Case {
        const char* slider;
        const char* parameter;
        // A pointer to member, so that one loop can read the field belonging to whichever slider
        // is under test.
        float GameData::*stored;
    } cases[] = {{"master", "masterVolume", &GameData::masterVolume},
                 {"music", "musicVolume", &GameData::musicVolume},
                 {"sfx", "sfxVolume", &GameData::sfxVolume}};
    // A new game for each slider, so the other two are still at their starting volumes when it
    // moves.
    for (const Case& c : cases) {
        FreshVehicleAsset asset;
        TempFolder dir;
        Harness h(dir.path);
        ASSERT_TRUE(h.ReachHome());
        OpenSettings(h);
        const GameData before = Record();
        h.Do("slider " + W + c.slider + " 0.25");
        // Decibels are 20 * log10(value): 0.25 gives -12.0412.
        EXPECT_NEAR(MixerDb(c.parameter), -12.0412f, 1e-3) << c.slider;
        EXPECT_EQ(Record().*c.stored, 0.25f);
        // Both loops take their cases by reference, and the address comparison depends on it: a
        // copy would never equal its own entry. The other sliders must keep their record and their
        // mixer level, about -3.098 dB for 0.7 and -4.437 dB for 0.6.
        for (const Case& other : cases)
            if (&other != &c) {
                EXPECT_EQ(Record().*other.stored, before.*other.stored)
                    << c.slider << " left " << other.slider;
                EXPECT_NEAR(MixerDb(other.parameter), 20.0f * std::log10(before.*other.stored), 1e-4);
            }
    }
}

TEST(Settings, ControlAndQualityOptionsApplyAndAreReappliedOnReopening) {
    FreshVehicleAsset asset;
    TempFolder dir;
    Harness h(dir.path);
    ASSERT_TRUE(h.ReachHome());
    OpenSettings(h);
    // Indexed by the dropdown's option number, so the order must be that of the control list: 0
    // touch, 1 wheel, 2 tilt.
    const Mode modes[] = {Mode::TouchScreen, Mode::SteeringWheel, Mode::Gyro};
    // No option follows itself, so each step has to change something, and the last leaves both
    // dropdowns at 2 for the reopening below.
    for (int option : {1, 2, 0, 2}) {
        h.Do("dropdown " + W + "controlType " + std::to_string(option));
        EXPECT_EQ(ControlMode(), modes[option]) << option;
        EXPECT_EQ(Record().rccControlIndex, option);
        h.Do("dropdown " + W + "quality " + std::to_string(option));
        EXPECT_EQ(AppServices::Get().qualityLevel, option);
        EXPECT_EQ(Record().renderQualityIndex, option);
    }
    CloseSettings(h);
    // Joystick is none of the three options, and 0 is not the picked quality, so both checks after
    // reopening fail unless the stored choices are applied again.
    VehicleSettings::Instance().mobileController = Mode::Joystick;
    AppServices::Get().qualityLevel = 0;
    OpenSettings(h);
    EXPECT_EQ(h.Ask("print field " + W + "controlType Dropdown value"), "2");
    EXPECT_EQ(ControlMode(), Mode::Gyro) << "reopening re-applies tilt steering";
    EXPECT_EQ(AppServices::Get().qualityLevel, 2);
}

// Until the player picks a quality, the panel shows the level the window settled on and keeps it; once
// picked, or found lowered in a record from before, the player's level is applied and never lowered again.
TEST(Settings, TheWindowsQualityHoldsUntilThePlayerPicksOneAndThePlayersHoldsAfter) {
    FreshVehicleAsset asset;
    TempFolder dir;
    Harness h(dir.path);
    ASSERT_TRUE(h.ReachHome());
    EXPECT_FALSE(AppServices::Get().qualityChosen);
    AppServices::Get().qualityLevel = 1; // as the window lowers it on slow frames
    // The record still holds its default of 2 and nothing marks it as picked, so opening takes the
    // level of 1 from the window instead of applying the record.
    OpenSettings(h);
    EXPECT_EQ(h.Ask("print text " + W + "quality/Label"), "Medium");
    EXPECT_EQ(AppServices::Get().qualityLevel, 1);
    EXPECT_EQ(Record().renderQualityIndex, 2) << "the window's level is not the player's";
    EXPECT_FALSE(AppServices::Get().qualityChosen);
    // The dropdown shows 1 here, so choosing 2 is a real change. It sets the flag for this run and
    // the preference that carries the choice to later ones.
    h.Do("dropdown " + W + "quality 2");
    EXPECT_TRUE(AppServices::Get().qualityChosen);
    EXPECT_EQ(Prefs::GetInt("renderQualityChosen"), 1);
    CloseSettings(h);
    // Lowers the level and clears the flag, leaving only the stored preference to tell the panel
    // that the 2 in the record is the player's.
    AppServices::Get().qualityLevel = 1;
    AppServices::Get().qualityChosen = false;
    OpenSettings(h);
    EXPECT_EQ(AppServices::Get().qualityLevel, 2) << "the player's pick comes back";
    EXPECT_TRUE(AppServices::Get().qualityChosen);

    // A record from before the key, lowered by its player.
    Prefs::DeleteKey("renderQualityChosen");
    // With the key gone, an index below the default of 2 is itself the sign of a choice, so 0 is
    // applied and the flag set again.
    Record().renderQualityIndex = 0;
    CloseSettings(h);
    AppServices::Get().qualityChosen = false;
    OpenSettings(h);
    EXPECT_EQ(AppServices::Get().qualityLevel, 0);
    EXPECT_TRUE(AppServices::Get().qualityChosen);
}

// The player's pick holds from the next start on, before the panel is shown: the window never lowers it.
TEST(Settings, APickedQualityIsAppliedAsTheRecordLoadsOnTheNextStart) {
    for (int picked : {0, 2}) {
        FreshVehicleAsset asset;
        TempFolder dir;
        {
            // The inner block ends the first game before a second one opens the same folder, so
            // the pick can only arrive by way of what was saved.
            Harness h(dir.path);
            ASSERT_TRUE(h.ReachHome());
            OpenSettings(h);
            // The highest is what the dropdown shows already: picked away from it and back.
            if (picked == 2) h.Do("dropdown " + W + "quality 1");
            h.Do("dropdown " + W + "quality " + std::to_string(picked));
            h.Do("app quit");
        }
        Harness h(dir.path);
        ASSERT_TRUE(h.ReachHome());
        // Read without opening the settings, so it is the loading of the record that applied the
        // pick. For 2 the level equals the default, and only the flag below tells a pick from an
        // untouched record.
        EXPECT_EQ(AppServices::Get().qualityLevel, picked);
        EXPECT_TRUE(AppServices::Get().qualityChosen) << picked;
    }
    // The loop leaves the flag set in this process; a start on an empty folder must clear it
    // again.
    TempFolder fresh;
    Harness h(fresh.path);
    ASSERT_TRUE(h.ReachHome());
    EXPECT_FALSE(AppServices::Get().qualityChosen) << "a new record's quality is the default";
}

TEST(Settings, AnOptionBeyondTheThreeOnlyMovesTheIndex) {
    FreshVehicleAsset asset;
    TempFolder dir;
    Harness h(dir.path);
    ASSERT_TRUE(h.ReachHome());
    OpenSettings(h);
    // Both begin at 1, which is neither the first option nor the default quality, so a fall back
    // to either would show.
    h.Do("dropdown " + W + "controlType 1");
    h.Do("dropdown " + W + "quality 1");
    // The dropdown command refuses an option the list doesn't have, so a fourth one is added to
    // let index 3 through to the panel's handlers.
    Engine::Get().FindPath(W + "controlType")->GetComponent<Dropdown>()->options.push_back("Joystick");
    Engine::Get().FindPath(W + "quality")->GetComponent<Dropdown>()->options.push_back("Ultra");
    h.Do("dropdown " + W + "controlType 3");
    h.Do("dropdown " + W + "quality 3");
    // The panel's own indexes follow the dropdown to 3, while the mode, the quality level and the
    // record stay at 1.
    EXPECT_EQ(h.Ask("print field Canvas/SettingsPanel Settings rccControlTypeIndex"), "3");
    EXPECT_EQ(h.Ask("print field Canvas/SettingsPanel Settings renderQualitySettingsIndex"), "3");
    EXPECT_EQ(ControlMode(), Mode::SteeringWheel);
    EXPECT_EQ(Record().rccControlIndex, 1);
    EXPECT_EQ(AppServices::Get().qualityLevel, 1);
    EXPECT_EQ(Record().renderQualityIndex, 1);
}

TEST(Settings, TheVibrationSwitchFlipsTwiceBackAndOnlyFromItself) {
    FreshVehicleAsset asset;
    TempFolder dir;
    Harness h(dir.path);
    ASSERT_TRUE(h.ReachHome());
    OpenSettings(h);
    ASSERT_EQ(Record().vibration, 1);
    // Joins the answers for the Off and On pictures in that order: "falsetrue" means On is
    // showing, "truefalse" means Off is.
    auto pictures = [&] {
        return h.Ask("print active " + W + "vibration/Off") + h.Ask("print active " + W + "vibration/On");
    };
    EXPECT_EQ(pictures(), "falsetrue");
    h.Do("click " + W + "vibration");
    EXPECT_EQ(Record().vibration, 0);
    EXPECT_EQ(pictures(), "truefalse");
    h.Do("click " + W + "vibration");
    EXPECT_EQ(Record().vibration, 1);
    EXPECT_EQ(pictures(), "falsetrue");
    // Bound to another control, the switch operation does nothing.
    h.Do("slider " + W + "music 0.5");
    // Moving the music slider left it as the selected control, so SetOnOff, called directly, must
    // not take the call for a press of the vibration switch.
    h.Do("call Canvas/SettingsPanel Settings SetOnOff");
    EXPECT_EQ(Record().vibration, 1);
}

TEST(Settings, ChangesAreSavedWithTheRecordAndComeBackNextStart) {
    FreshVehicleAsset asset;
    TempFolder dir;
    {
        Harness h(dir.path);
        ASSERT_TRUE(h.ReachHome());
        OpenSettings(h);
        h.Do("slider " + W + "master 0.5");
        h.Do("dropdown " + W + "controlType 2");
        h.Do("click " + W + "vibration");
        h.Do("app quit");
    }
    // The vehicle settings outlast the Harness. Without the reload, tilt would still be set from
    // the first game and the check for Gyro below would prove nothing.
    VehicleSettings::Instance().Reload(); // a new process starts from the asset
    Harness h(dir.path);
    ASSERT_TRUE(h.ReachHome());
    // Checked before the panel opens: the saved volume already applies at the start. A slider at
    // 0.5 is 20 * log10(0.5) = -6.0206 dB.
    EXPECT_NEAR(MixerDb("masterVolume"), -6.0206f, 1e-3);
    OpenSettings(h);
    EXPECT_EQ(h.Ask("print field " + W + "master Slider value"), "0.5");
    EXPECT_EQ(ControlMode(), Mode::Gyro);
    EXPECT_EQ(h.Ask("print active " + W + "vibration/Off"), "true");
}

TEST(Settings, SliderAndDropdownLinesAreCheckedAsAPlayersReach) {
    const Refused cases[] = {
        {"slider Canvas/SettingsPanel/Window/nothing 0.5",
         "no object at Canvas/SettingsPanel/Window/nothing"},
        {"slider Canvas/SettingsPanel/Window/master 0.5", "Canvas/SettingsPanel/Window/master is not active"},
        {"slider Canvas/MainMenuPanel/SettingsButton 0.5",
         "Canvas/MainMenuPanel/SettingsButton is not a slider"},
        {"dropdown Canvas/MainMenuPanel/SettingsButton 1",
         "Canvas/MainMenuPanel/SettingsButton is not a dropdown"},
        {"slider Canvas/MainMenuPanel/SettingsButton", "usage: slider PATH VALUE"},
    };
    FreshVehicleAsset asset;
    TempFolder dir;
    Harness h(dir.path);
    ASSERT_TRUE(h.ReachHome());
    for (const Refused& c : cases)
        h.ExpectRefused(c.text, std::string("scenario:1: ") + c.error);
    // With the panel open the controls are active, so the lines get past that check and are
    // refused for their value or the kind of control. The quality list has three options, so 0 to
    // 2 are taken and 3 and -1 are not.
    OpenSettings(h);
    const Refused open[] = {
        {"dropdown Canvas/SettingsPanel/Window/quality 3",
         "Canvas/SettingsPanel/Window/quality has no option 3 (it has 3)"},
        {"dropdown Canvas/SettingsPanel/Window/quality -1",
         "Canvas/SettingsPanel/Window/quality has no option -1 (it has 3)"},
        {"slider Canvas/SettingsPanel/Window/master loud", "'loud' is not a slider value"},
        {"dropdown Canvas/SettingsPanel/Window/master 1",
         "Canvas/SettingsPanel/Window/master is not a dropdown"},
    };
    for (const Refused& c : open)
        h.ExpectRefused(c.text, std::string("scenario:1: ") + c.error);
    // Moving a control makes it the selected one, and a slider pushed past its end stays at the end.
    h.Do("slider " + W + "sfx 7");
    // 7 is a valid number and is not refused: the slider holds it to its upper end, and the record
    // gets the held value of 1.
    EXPECT_EQ(h.Ask("print field " + W + "sfx Slider value"), "1");
    EXPECT_EQ(Record().sfxVolume, 1.0f);
    h.Do("set " + W + "quality Dropdown interactable false");
    // A disabled dropdown gives an answer instead of stopping the scenario, and the record keeps
    // its default quality of 2.
    EXPECT_EQ(h.Ask("dropdown " + W + "quality 0"), "not interactable");
    EXPECT_EQ(Record().renderQualityIndex, 2);
}

// The privacy options are offered wherever the player's consent applies, and reach the consent form through
// the advertising coordinator; elsewhere, and without a coordinator, there is no such entry.
TEST(Settings, OffersThePrivacyOptionsWhereConsentApplies) {
    struct Case {
        const char* why;
        bool required, coordinator;
    };
    // The entry needs both conditions: one case meets them, and each of the others lacks just one,
    // so neither can be dropped unnoticed.
    for (Case c : {Case{"consent required", true, true}, Case{"consent not required", false, true},
                   Case{"no coordinator", true, false}}) {
        TempFolder dir;
        Harness h(dir.path);
        // The region is set before time runs, so the game already knows it when consent is
        // gathered.
        if (c.required) h.Do("consent region required");
        h.Do("run 2.1");
        h.Do(kAccept);
        h.Do("frames 2");
        // Where consent is required a form waits for an answer after the privacy panel is
        // accepted, and it is answered before going on to home.
        if (c.required) h.Do("consent answer accept");
        ASSERT_TRUE(h.ReachHome()) << c.why;
        // The coordinator has to be gone before the panel opens, as the button's visibility is
        // read right after opening.
        if (!c.coordinator) Engine::Get().DestroyImmediate(GoogleMobileAdsController::instance->gameObject());
        OpenSettings(h);
        const bool offered = c.required && c.coordinator;
        EXPECT_EQ(h.Ask("print active " + W + "PrivacyButton"), offered ? "true" : "false") << c.why;
        if (!offered) continue;
        h.Do("click " + W + "PrivacyButton");
        h.Do("frames 2");
        EXPECT_EQ(sdk::ConsentService::Get().FormUp(), sdk::ConsentService::Form::PrivacyOptions);
        // The first answer was accept, so a stored "declined" shows that this form reached the
        // consent service and replaced it.
        h.Do("consent answer decline");
        h.Do("frames 2");
        EXPECT_EQ(sdk::ConsentService::Get().StoredAnswer(), "declined");
        EXPECT_TRUE(h.Logged("info: Privacy form opened successfully."));
        EXPECT_EQ(h.Ask("print active Canvas/SettingsPanel"), "true") << "the panel stays";
    }
}

} // namespace
} // namespace dp::test
