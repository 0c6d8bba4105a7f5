// One layout check for every panel of every scene: each opened as the player meets it, at the screens the
// game meets, each without a cut-out and with one, each with no advertisement filled and with the banner
// (and, where the game shows it, the MREC) on screen.
#include <functional>
#include <iostream>
#include <gtest/gtest.h>
#include "LayoutCheck.h"
#include "actors/DialogueManager.h"
#include "actors/PlayerSwitchController.h"
#include "core/GameDataManager.h"
#include "core/Harness.h"
#include "platform/engine/Input.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/ui/RectLayout.h"
#include "platform/sdk/ConsentService.h"

namespace dp::test {
namespace {

// HowToPlay() meets this panel when it comes up by itself, and Outcomes() opens the same object
// from the pause panel.
const std::string kHowToPlay = "Canvas/GameplayPanels/TutorialPanel";

// A cut of 0 stands for no cut-out: Name() then leaves out the mention and Command() the safe
// rectangle.
struct Device {
    int width, height, cut; // cut: the cut-out's width at each side, in pixels
    std::string Name() const {
        return std::to_string(width) + "x" + std::to_string(height) +
               (cut ? " with a " + std::to_string(cut) + " px cut-out" : "");
    }
    // The four numbers after the size are the safe area's left, bottom, width and height. A
    // 2340x1080 screen with a cut of 90 gives "screen 2340 1080 90 0 2160 1080", since 2340 - 2 *
    // 90 = 2160.
    std::string Command() const {
        std::string c = "screen " + std::to_string(width) + " " + std::to_string(height);
        if (cut)
            c += " " + std::to_string(cut) + " 0 " + std::to_string(width - 2 * cut) + " " +
                 std::to_string(height);
        return c;
    }
};

// Every size goes in twice, first with cut 0 and then as listed, so four sizes make eight devices.
// With advertisements off and on, that is sixteen full tours, each with a later start after it.
std::vector<Device> Devices() {
    std::vector<Device> out;
    for (Device d :
         {Device{1280, 720, 64}, Device{1920, 1080, 96}, Device{2340, 1080, 90}, Device{3120, 1440, 120}}) {
        out.push_back({d.width, d.height, 0});
        out.push_back(d);
    }
    return out;
}

// One run of the game on one device, walked through every panel.
class Tour {
public:
    // A start of the game on the data folder `folder` (a first start when it is empty).
    Tour(LayoutCheck& check, const Device& device, bool ads, const std::string& folder)
        : h(folder), check(check), device(device), ads(ads) {
        // A constructor cannot use gtest's ASSERT macros, which return from the function they
        // stand in, so a game that failed to start is reported here and the tour still goes on.
        EXPECT_TRUE(h.started) << h.startError;
        // The screen and the fill are set before the tour runs any frames of its own, so the first
        // panel is already laid out for this device.
        h.Do(device.Command());
        h.Do(ads ? "ads fill all on" : "ads fill all off");
    }
    Harness h;
    // Borrowed, not owned: the test's one check gathers the findings and the view count of every
    // tour, so it has to outlive them all.
    LayoutCheck& check;
    Device device;
    // Decides which steps run as well as the fill: WithMrec() does something only when it is set,
    // NoVideo() only when it is not.
    bool ads;

    // A path that finds nothing counts as not showing. That lets the waits below poll for an
    // object whose scene is not loaded yet.
    bool Active(const std::string& path) {
        GameObject* go = Engine::Get().FindPath(path);
        return go && go->activeInHierarchy();
    }
    // Frames run until `done`, for at most `seconds` of real time.
    bool Until(const std::function<bool()>& done, float seconds) {
        // The limit is a count of frames, sixty to the second: 5 allows at most 300. The condition
        // is tested before each frame, so one that already holds runs none.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            h.Do("frames 1");
        // Asked once more, so that a condition met by the very last frame still counts. On success
        // `done` therefore runs twice in a row, and one with side effects, such as closing an
        // advertisement, must bear that.
        return done();
    }
    // Stands before each finding and is all that tells which run it came from, as in "home,
    // QuitPanel, 1280x720 with a 64 px cut-out, no ads".
    std::string View(const std::string& scene, const std::string& panel) const {
        return scene + ", " + panel + ", " + device.Name() + (ads ? ", banner and MREC" : ", no ads");
    }
    // With an empty `expected` the scan checks whatever is on screen and cannot tell that the
    // panel itself is missing. Callers that pass none mostly confirm the panel with Active() or a
    // wait beforehand.
    void Scan(const std::string& scene, const std::string& panel, const std::vector<std::string>& expected) {
        check.Scan(View(scene, panel), expected);
    }
    // A full-screen advertisement that came up is looked at, then closed.
    void CloseAd(const std::string& scene, const std::string& when) {
        // Returning quietly when no advertisement is up lets callers ask at every point where one
        // might come, without knowing whether it did.
        if (sdk::SdkOverlay::Current().kind != sdk::OverlayView::Kind::FullScreenAd) return;
        check.ScanOverlay(View(scene, "advertisement " + when), sdk::OverlayView::Kind::FullScreenAd);
        h.Do("ads close");
        // The game gets two frames to carry on after the close before the caller looks at the
        // screen again.
        h.Do("frames 2");
    }
    // Frames run until the object shows (or, with `scene`, until that scene is up and loaded), any
    // full-screen advertisement on the way looked at and closed.
    bool UntilShown(const std::string& scene, const std::string& path, const std::string& when,
                    float seconds) {
        return Until(
            [&] {
                // Done on every pass before the target is tested, because an advertisement may
                // come up at any frame of the wait and has to be closed for the game to go on.
                CloseAd(scene, when);
                // The scene's name alone is not enough: the loading panel may still cover a scene
                // that is already current. With a path given, `scene` serves only to name the
                // advertisement's view.
                return path.empty() ? h.Ask("print scene") == scene && !Active("Canvas/LoadingPanel")
                                    : Active(path);
            },
            seconds);
    }
    void Call(const std::string& path, const std::string& component, const std::string& method) {
        h.Do("call " + path + " " + component + " " + method);
    }
    // The panels that the game shows beside the MREC are looked at with it on screen.
    void WithMrec() {
        if (!ads) return;
        Call("Ads", "GoogleMobileAdsController", "ShowMrecBanner");
        // The frame comes before the caller's scan, which counts a banner only once it is both
        // visible and filled.
        h.Do("frames 1");
    }

    // An offer pressed with no video to show: its button says so (without ads only).
    void NoVideo(const std::string& panel, const std::string& button) {
        // With the fill on, the same press can lead to an advertisement instead, which Home() and
        // Outcomes() handle in their own steps.
        if (ads) return;
        h.Do("click " + button);
        h.Do("frames 2");
        // The button is expected to stay on screen, and the scan measures the words it now carries
        // against its box.
        Scan("gameplay", panel + ", no video", {button});
    }

    void Splash() {
        // One second is 60 frames, counted from the start of the tour, so this panel has to be
        // among the first things shown.
        EXPECT_TRUE(Until([&] { return Active("Canvas/CompanyPanel"); }, 1)) << View("splash", "");
        Scan("splash", "CompanyPanel", {});
        EXPECT_TRUE(Until([&] { return Active("Canvas/PrivacyPanel"); }, 5)) << View("splash", "");
        // The terms come before any advertisement on a first start; a banner that does show later must keep
        // off the dialog all the same.
        if (ads) Call("Ads", "BannerViewController", "LoadAd");
        // Time for the panel, and for a banner just asked for, to be in place before the scan.
        h.Do("run 1");
        Scan("splash", "PrivacyPanel",
             {"Canvas/PrivacyPanel/Window/AcceptButton", "Canvas/PrivacyPanel/Window/CloseButton"});
        h.Do(kAccept);
        h.Do("frames 2");
        // Looked at only if it happens to be up two frames after the terms are accepted; its
        // absence is no failure.
        if (Active("Canvas/DummyLoadingPanel")) Scan("splash", "DummyLoadingPanel", {});
        // The tour leaves the splash scene with the loading panel up. Home() takes over from there
        // without a load command, so the two must run in this order.
        EXPECT_TRUE(UntilShown("splash", "Canvas/LoadingPanel", "at the start", 10));
        Scan("splash", "LoadingPanel", {});
    }

    // A later start shows the splash screen where the first asked for the terms.
    void LaterStart() {
        // Depends on the data folder that an earlier tour has already played on: with an empty one
        // the terms come up here instead and this wait fails.
        EXPECT_TRUE(Until([&] { return Active("Canvas/SplashPanel"); }, 5)) << View("splash", "SplashPanel");
        if (ads) Call("Ads", "BannerViewController", "LoadAd");
        h.Do("run 0.6");
        Scan("splash", "SplashPanel", {});
        // Either loading panel ends this wait, unlike the one in Splash(), which holds out for
        // LoadingPanel.
        EXPECT_TRUE(Until(
            [&] {
                CloseAd("splash", "at a later start");
                return Active("Canvas/LoadingPanel") || Active("Canvas/DummyLoadingPanel");
            },
            10));
        // The view is named after the panel that ended the wait; if both are up, LoadingPanel
        // gives the name.
        Scan("splash", Active("Canvas/LoadingPanel") ? "LoadingPanel" : "DummyLoadingPanel", {});
    }

    void Home() {
        // All three conditions must hold in the same frame: the scene has changed, its menu is up
        // and the loading panel no longer covers it.
        EXPECT_TRUE(Until(
            [&] {
                CloseAd("home", "at the start");
                return h.Ask("print scene") == "home" && Active("Canvas/MainMenuPanel") &&
                       !Active("Canvas/LoadingPanel");
            },
            15))
            << View("home", "");
        h.Do("run 1");
        // Each method stands beside the panel it must bring up. The names are written out because
        // one does not follow from the other: ShowCommingSoonPanel opens ComingSoonPanel.
        const std::pair<const char*, const char*> panels[] = {
            {"ShowMainMenuPanel", "MainMenuPanel"},
            {"ShowModeSelectionPanel", "ModeSelectionPanel"},
            {"ShowChallengeSelectionPanel", "ChallengeSelectionPanel"},
            {"ShowLevelSelectionPanel", "LevelSelectionPanel"},
            {"ShowItemSelectionPanel", "ItemSelectionPanel"},
            {"ShowIAPSelectionPanel", "IAPSelectionPanel"},
            {"ShowDailyRewardPanel", "DailyRewardPanel"},
            {"ShowSettingsPanel", "SettingsPanel"},
            {"ShowQuitPanel", "QuitPanel"},
            {"ShowCommingSoonPanel", "ComingSoonPanel"}};
        for (const auto& [show, panel] : panels) {
            // Every panel is opened from the main menu, so what the previous pass left behind does
            // not decide how the next one starts.
            Call("Managers", "HomeSceneManager", "ShowMainMenuPanel");
            Call("Managers", "HomeSceneManager", show);
            h.Do("run 1");
            // Opening a panel may bring up a full-screen advertisement, which gets its own scan
            // and is closed before the panel's.
            CloseAd("home", std::string("on ") + panel);
            const std::string path = std::string("Canvas/") + panel;
            EXPECT_TRUE(Active(path)) << View("home", panel);
            // Has to come before the scan below, which then checks the panel's window and buttons
            // against the MREC as well.
            if (std::string(panel) == "QuitPanel") WithMrec();
            Scan("home", panel, {});
            if (std::string(panel) == "ItemSelectionPanel") {
                // The dearest car and weapon with too few coins: the coin on the button, the shortfall over
                // it.
                const int coins = GameDataManager::instance->gameData.coins;
                // Written straight into the live game data, so the real count is kept in `coins`
                // and put back once both short-of-coins views are scanned.
                GameDataManager::instance->gameData.coins = 10;
                h.Do("click Canvas/ItemSelectionPanel/CarsView/Previous");
                Scan("home", "ItemSelectionPanel, a car short of coins",
                     {"Canvas/ItemSelectionPanel/CarsView/Card/Action",
                      "Canvas/ItemSelectionPanel/CarsView/Card/Shortfall"});
                // Undoes the Previous above, so the cars view is left on the card it opened with.
                h.Do("click Canvas/ItemSelectionPanel/CarsView/Next");
                h.Do("click Canvas/ItemSelectionPanel/p_weapon");
                h.Do("run 1");
                Scan("home", "ItemSelectionPanel weapons",
                     {"Canvas/ItemSelectionPanel/WeaponsView/Card/Action",
                      "Canvas/ItemSelectionPanel/WeaponsView/Card/InUse/Text"});
                h.Do("click Canvas/ItemSelectionPanel/WeaponsView/Strip/Content/5");
                Scan("home", "ItemSelectionPanel, a weapon short of coins",
                     {"Canvas/ItemSelectionPanel/WeaponsView/Card/Shortfall"});
                // From here on the panels show the player's own count again; the claim and the
                // free cash below start from it.
                GameDataManager::instance->gameData.coins = coins;
                // The strip goes back to its first weapon and the panel to its character view
                // before it is hidden.
                h.Do("click Canvas/ItemSelectionPanel/WeaponsView/Strip/Content/0");
                h.Do("click Canvas/ItemSelectionPanel/character");
            } else if (std::string(panel) == "DailyRewardPanel") {
                // Claiming changes the button's state and words, so the same panel is scanned once
                // before the claim and once after it.
                h.Do("click Canvas/DailyRewardPanel/Window/ClaimButton");
                h.Do("run 1");
                Scan("home", "DailyRewardPanel claimed", {"Canvas/DailyRewardPanel/Window/ClaimButton"});
            } else if (std::string(panel) == "SettingsPanel") {
                for (const char* list : {"controlType", "quality"}) {
                    const std::string dropdown = "Canvas/SettingsPanel/Window/" + std::string(list);
                    auto* d = Engine::Get().FindPath(dropdown)->GetComponent<Dropdown>();
                    // The list is opened by its flag, not by a press. Its options are collected
                    // only while the flag is set, and are then checked against the safe area and
                    // the advertisements, but not against the controls they lie over.
                    d->expanded = true;
                    Scan("home", std::string("SettingsPanel ") + list + " list open", {dropdown});
                    // Closed before the next pass, or the first list's options would be checked
                    // again in the second list's view.
                    d->expanded = false;
                }
                // Where consent applies the window also offers the privacy options.
                const std::string privacy = "Canvas/SettingsPanel/Window/PrivacyButton";
                // This tour never sets a consent region, so the button is switched on by hand for
                // one scan and off again after it.
                h.Do("activate " + privacy + " true");
                Scan("home", "SettingsPanel with the privacy options", {privacy});
                h.Do("activate " + privacy + " false");
            } else if (std::string(panel) == "QuitPanel") {
                // This panel is left by its own button, before the line below hides it as it does
                // the others.
                h.Do("click Canvas/QuitPanel/Window/NoButton");
                h.Do("frames 2");
            }
            // A panel left active would be collected in the next view too, and its windows and
            // controls reported as overlapping that view's.
            if (std::string(panel) != "MainMenuPanel") h.Do("activate " + path + " false");
        }
        Call("Managers", "HomeSceneManager", "ShowMainMenuPanel");
        h.Do("click Canvas/MainMenuPanel/FreeCoinsButton");
        h.Do("frames 3");
        // With the fill on, CloseAd() scans the advertisement if one came up and says nothing if
        // none did. With it off, the button has to stay on screen and its message has to fit.
        if (ads) // the free-cash advertisement as the player watches it
            CloseAd("home", "for free cash");
        else
            Scan("home", "MainMenuPanel, no video for free cash", {"Canvas/MainMenuPanel/FreeCoinsButton"});
    }

    void ToGameplay() {
        h.Do("load gameplay");
        h.Do("frames 2");
        // The loading panel must be up within two frames of the load. Its view is filed under
        // "home", the scene being left.
        EXPECT_TRUE(Active("Canvas/LoadingPanel"));
        Scan("home", "LoadingPanel", {});
        // The empty path makes the wait look for the scene itself, with its loading panel gone.
        EXPECT_TRUE(UntilShown("gameplay", "", "at the start", 15));
    }

    // HOW TO PLAY over a fresh record's first level with the keys (the tour's presses are a mouse's); LET'S
    // DRIVE starts the level.
    void HowToPlay() {
        // Comes up because the tour began on an empty data folder, and has to be dismissed before
        // Hud() can meet the opening dialogue.
        EXPECT_TRUE(Until([&] { return Active(kHowToPlay); }, 3)) << View("gameplay", "TutorialPanel");
        h.Do("run 3");
        Scan("gameplay", "TutorialPanel, keys",
             {kHowToPlay + "/Window/PlayButton", kHowToPlay + "/Window/Controls"});
        h.Do("click " + kHowToPlay + "/Window/PlayButton");
        h.Do("frames 2");
        EXPECT_FALSE(Active(kHowToPlay));
    }

    // The in-play screen with every box that can show over it, on foot and in each driving control mode.
    void Hud() {
        EXPECT_TRUE(Until([&] { return Active("Canvas/GameplayPanels/DialoguePanel"); }, 3));
        Scan("gameplay", "DialoguePanel",
             {"Canvas/GameplayPanels/DialoguePanel/NextButton",
              "Canvas/GameplayPanels/DialoguePanel/SkipButton"});
        h.Do("click Canvas/GameplayPanels/DialoguePanel/SkipButton");
        h.Do("run 1");
        // All the boxes are forced on together. The scan compares every pair of items on screen,
        // so one view covers each combination of them.
        for (const char* box : {"GameplayPanel", "Timer", "InstructionBanner", "InstructionPanel"})
            h.Do(std::string("activate Canvas/GameplayPanels/") + box + " true");
        // The texts are set by hand so that each box is measured with a full message, whatever the
        // level has put there by now.
        h.Do("set Canvas/GameplayPanels/InstructionBanner/Text Label text \"Location Setted to Hotel\"");
        h.Do("set Canvas/GameplayPanels/InstructionPanel/Text Label text \"Free roam: cruise the city. Fares "
             "wait at the marked bays.\"");
        h.Do("set Canvas/GameplayPanels/Timer/Text Label text \"Time's up!\"");
        // The dialogue box over all of it, with the longest line and name that the levels' dialogues have.
        std::string line, name;
        // Length here is the string's size(), not its drawn width, and the first of equals is
        // kept. The line and the name are sought apart and may belong to different speakers, so
        // the box can be fuller than in any real dialogue.
        for (DialogueManager* d : Engine::Get().FindAll<DialogueManager>(true)) {
            for (const DialogueData& talk : d->dialogues)
                for (const DialoguePerson& p : talk.persons)
                    if (p.dialogueText.size() > line.size()) line = p.dialogueText;
            for (const DialoguePersondData& p : d->personsData)
                if (p.personName.size() > name.size()) name = p.personName;
        }
        // A failure here leaves only Hud(); the test goes on to Outcomes() with the boxes above
        // still switched on.
        ASSERT_FALSE(line.empty()) << "no dialogue in the levels";
        // Skipping the dialogue earlier put the box away, so it is switched on again before its
        // two labels are filled.
        h.Do("activate Canvas/GameplayPanels/DialoguePanel true");
        Engine::Get()
            .FindPath("Canvas/GameplayPanels/DialoguePanel/Text")
            ->GetComponent<Label>()
            ->SetText(line);
        Engine::Get()
            .FindPath("Canvas/GameplayPanels/DialoguePanel/Name")
            ->GetComponent<Label>()
            ->SetText(name);
        auto* sw = Engine::Get().FindPath("Players")->GetComponent<PlayerSwitchController>();
        // The view on foot expects GetInCarButton, which is offered when the car is in reach; the
        // frame that follows lets the controls take this up.
        sw->SetCarInReach(true);
        h.Do("frames 1");
        // The buttons that must be on screen both on foot and in every driving mode; `with` adds
        // each view's own to them.
        const std::vector<std::string> common = {"Canvas/GameplayPanels/GameplayPanel/PauseButton",
                                                 "Canvas/GameplayPanels/GameplayPanel/SkipButton"};
        auto with = [&](std::vector<std::string> more) {
            more.insert(more.end(), common.begin(), common.end());
            return more;
        };
        Scan("gameplay", "HUD on foot",
             with({"ControlsCanvas/CharacterControls/Minimap",
                   "ControlsCanvas/CharacterControls/GetInCarButton",
                   "ControlsCanvas/CharacterControls/Joystick"}));
        // An open-world fare as it is paid, over every box; and the skip pressed with no video to show.
        Call("LevelManagers", "LevelManager", "PayFare");
        // Pressed only with the fill off, so that the button's message shows together with the
        // paid fare. With it on, the press could put an advertisement over the view.
        if (!ads) h.Do("click Canvas/GameplayPanels/GameplayPanel/SkipButton");
        h.Do("run 1");
        Scan("gameplay", ads ? "HUD on foot, FarePaid" : "HUD on foot, FarePaid, no video for the skip",
             with({"Canvas/GameplayPanels/FarePaid/Amount"}));
        // Gives the fare's notice time to pass; anything still up would be checked against the
        // keypad as well.
        h.Do("run 3");
        h.Do("activate Canvas/GameplayPanels/KeypadPanel true");
        h.Do("frames 1"); // the HUD's distance gives the keypad its place
        Scan("gameplay", "HUD on foot, KeypadPanel", common);
        h.Do("activate Canvas/GameplayPanels/KeypadPanel false");
        // The busy bars of a ride's cutscene stand in for the controls.
        const char* hud[] = {
            "ControlsCanvas/CharacterControls",        "Canvas/GameplayPanels/GameplayPanel",
            "Canvas/GameplayPanels/DialoguePanel",     "Canvas/GameplayPanels/Timer",
            "Canvas/GameplayPanels/InstructionBanner", "Canvas/GameplayPanels/InstructionPanel"};
        // The same list is switched off here and on again below, so the driving views meet the
        // same boxes as the views on foot.
        for (const char* part : hud)
            h.Do(std::string("activate ") + part + " false");
        h.Do("activate Canvas/BusyPanel true");
        Scan("gameplay", "BusyPanel", {});
        h.Do("activate Canvas/BusyPanel false");
        for (const char* part : hud)
            h.Do(std::string("activate ") + part + " true");
        // Comes after the list is switched back on, so that the character's controls are not
        // turned on again once the player is in the car.
        sw->GetIn_Car();
        // These settings are shared by the whole process and outlive this tour, so the changes
        // made here stay until the Reload() below.
        VehicleSettings& settings = VehicleSettings::Instance();
        settings.useMobileController = true;
        h.Do("activate Canvas/GameplayPanels/DoorButton true");
        const char* modes[] = {"buttons", "steering wheel", "joystick", "tilt"};
        // The index is cast to the enum, so the names in `modes` must stand in the enum's order;
        // otherwise a finding would name the wrong control mode.
        for (int mode = 0; mode < 4; ++mode) {
            settings.mobileController = static_cast<VehicleSettings::MobileController>(mode);
            // The overlay needs a frame to swap its controls for those of the new mode before they
            // are collected.
            h.Do("frames 1");
            Scan("gameplay", std::string("HUD driving with ") + modes[mode],
                 with({"ControlsCanvas/CarControls/Minimap", "ControlsCanvas/CarControls/GetOutCarButton",
                       "Canvas/GameplayPanels/DoorButton"}));
        }
        h.Do("activate Canvas/GameplayPanels/DoorButton false");
        settings.Reload();
        // The boxes forced on earlier go, or they would be reported in the views of Outcomes().
        // GameplayPanel stays, since it belongs to the screen in play.
        for (const char* box : {"Timer", "InstructionBanner", "InstructionPanel", "DialoguePanel"})
            h.Do(std::string("activate Canvas/GameplayPanels/") + box + " false");
    }

    void Outcomes() {
        // The steps form one chain: pause and resume, then revive, give up, fail and restart, and
        // only then the pass. The restart gives SetLevelComplete a level that has not already
        // ended.
        Call("LevelManagers", "LevelManager", "ShowPausePanel");
        h.Do("run 1");
        WithMrec();
        Scan("gameplay", "PausePanel", {"Canvas/GameplayPanels/PausePanel/Window/Buttons/ResumeButton"});
        // HOW TO PLAY from the pause panel, tapped with a finger: the on-screen controls over the whole
        // screen (the MREC gives way), then back to the pause panel beside the MREC.
        GameObject* howTo =
            Engine::Get().FindPath("Canvas/GameplayPanels/PausePanel/Window/Buttons/HowToPlayButton");
        ASSERT_TRUE(howTo);
        // The tap aims at the middle of the button's rectangle on screen, so it lands on any
        // device. Being a touch and not the runner's click, it makes the panel show the on-screen
        // controls where HowToPlay() saw the keys.
        Input::QueueTap(howTo->GetComponent<RectLayout>()->ScreenRect().center());
        h.Do("run 3");
        Scan("gameplay", "TutorialPanel from the pause panel, touch",
             {kHowToPlay + "/Window/PlayButton", kHowToPlay + "/Window/Controls"});
        h.Do("click " + kHowToPlay + "/Window/PlayButton");
        h.Do("run 1");
        // The MREC is not asked for again here: whatever the game itself brought back beside the
        // panel is what gets checked.
        Scan("gameplay", "PausePanel after HOW TO PLAY",
             {"Canvas/GameplayPanels/PausePanel/Window/Buttons/ResumeButton"});
        h.Do("click Canvas/GameplayPanels/PausePanel/Window/Buttons/ResumeButton");
        h.Do("run 2");
        Call("LevelManagers", "LevelManager", "ShowRevivePanel");
        h.Do("run 1");
        WithMrec();
        Scan("gameplay", "RevivePanel", {"Canvas/GameplayPanels/RevivePanel/Window/Buttons/ReviveButton"});
        NoVideo("RevivePanel", "Canvas/GameplayPanels/RevivePanel/Window/Buttons/ReviveButton");
        h.Do("click Canvas/GameplayPanels/RevivePanel/Window/Buttons/GiveUpButton");
        // An advertisement may come between giving up and the fail panel. The wait is for the row
        // of buttons, which counts as showing only when the panel and window around it do too.
        EXPECT_TRUE(
            UntilShown("gameplay", "Canvas/GameplayPanels/FailPanel/Window/Buttons", "at the fail", 4));
        h.Do("run 1");
        WithMrec();
        Scan("gameplay", "FailPanel", {"Canvas/GameplayPanels/FailPanel/Window/Buttons/RestartButton"});
        NoVideo("FailPanel", "Canvas/GameplayPanels/FailPanel/Window/Buttons/SkipButton");
        h.Do("click Canvas/GameplayPanels/FailPanel/Window/Buttons/RestartButton");
        h.Do("run 2");
        // The scene is called gameplay before the restart as well as after it. Without the two
        // seconds run above, this wait could end at once on the level that is just being left.
        EXPECT_TRUE(UntilShown("gameplay", "", "at the restart", 15));
        h.Do("run 1");
        // The restarted level may or may not open with a dialogue; one that is up is skipped
        // before the level is completed.
        if (Active("Canvas/GameplayPanels/DialoguePanel"))
            h.Do("click Canvas/GameplayPanels/DialoguePanel/SkipButton");
        Call("LevelManagers", "LevelManager", "SetLevelComplete");
        EXPECT_TRUE(
            UntilShown("gameplay", "Canvas/GameplayPanels/PassPanel/Window/Buttons", "at the pass", 5));
        h.Do("run 1");
        WithMrec();
        Scan("gameplay", "PassPanel",
             {"Canvas/GameplayPanels/PassPanel/Window/Buttons/NextButton",
              "Canvas/GameplayPanels/PassPanel/Window/Earned/Amount"});
        if (ads) { // the double reward's interlude beside the MREC, then its advertisement left early
            h.Do("click Canvas/GameplayPanels/PassPanel/Window/Buttons/DoubleRewardButton");
            h.Do("frames 2");
            Scan("gameplay", "PassPanel, the double reward's interlude",
                 {"Canvas/GameplayPanels/DummyLoading/Loading"});
            // The pass panel's buttons may be showing already, in which case this wait ends before
            // any advertisement is up. Hence the two further frames and the second CloseAd()
            // below, which does nothing if the first one was closed on the way.
            EXPECT_TRUE(UntilShown("gameplay", "Canvas/GameplayPanels/PassPanel/Window/Buttons",
                                   "for the double reward", 5));
            h.Do("frames 2");
            CloseAd("gameplay", "for the double reward");
            // Asked for again after the full-screen advertisement, so that the doubled reward's
            // view is also checked beside the MREC.
            WithMrec();
        }
        NoVideo("PassPanel", "Canvas/GameplayPanels/PassPanel/Window/Buttons/DoubleRewardButton");
        // The reward is granted by a direct call, because neither path above earns it: with ads
        // the video was left early, and without them there was none.
        Call("LevelManagers", "LevelManager", "DoubleReward_AdReward");
        h.Do("frames 1");
        Scan("gameplay", "PassPanel, reward doubled",
             {"Canvas/GameplayPanels/PassPanel/Window/DoubleRewardPaid"});
    }
};

// The consent SDK's form, its privacy-options form, and the game's popup when consent cannot be asked.
void Consent(LayoutCheck& check, const Device& device) {
    {
        // The braces end the first game before the second starts. The folder is declared before
        // the tour, so it is still there while the game shuts down.
        TempFolder dir;
        Tour t(check, device, false, dir.path);
        t.h.Do("consent region required");
        auto form = [] { return sdk::ConsentService::Get().FormUp(); };
        // The form waits behind the privacy terms, so the condition also accepts them whenever
        // they are up. The region has to be set before that, as the answer decides whether a form
        // is due.
        EXPECT_TRUE(t.Until(
            [&] {
                if (t.Active("Canvas/PrivacyPanel")) t.h.Do(kAccept);
                return form() == sdk::ConsentService::Form::Consent;
            },
            10))
            << t.View("splash", "consent form");
        check.ScanOverlay(t.View("splash", "consent form"), sdk::OverlayView::Kind::ConsentForm);
        t.h.Do("consent answer accept");
        t.h.Do("frames 2");
        // Asked for only after the first form is answered and two frames have run, so the next
        // wait sees the second form and not the first.
        t.Call("Ads", "GoogleMobileAdsController", "OpenPrivacyOptions");
        EXPECT_TRUE(t.Until([&] { return form() == sdk::ConsentService::Form::PrivacyOptions; }, 3))
            << t.View("splash", "privacy options form");
        check.ScanOverlay(t.View("splash", "privacy options form"),
                          sdk::OverlayView::Kind::PrivacyOptionsForm);
        t.h.Do("consent answer accept");
    }
    // A new folder makes this a first start again, with no terms accepted and no consent answer
    // kept from the run above.
    TempFolder dir;
    Tour t(check, device, false, dir.path);
    t.h.Do("consent fail on");
    EXPECT_TRUE(t.Until(
        [&] {
            if (t.Active("Canvas/PrivacyPanel")) t.h.Do(kAccept);
            // The popup hangs under the Ads object and not under the scene's Canvas, so its paths
            // begin there.
            return t.Active("Ads/AdsCanvas/ConsentErrorPopup");
        },
        10));
    t.Scan("splash", "ConsentErrorPopup",
           {"Ads/AdsCanvas/ConsentErrorPopup/Window/CloseButton",
            "Ads/AdsCanvas/ConsentErrorPopup/Window/PrivacyOptionsButton"});
}

TEST(LayoutCheck, EveryPanelOfEverySceneFitsEveryScreenWithAndWithoutAdvertisements) {
    FreshVehicleAsset asset;
    // One check for all devices, so that the findings and the view count at the end cover the
    // whole test.
    LayoutCheck check;
    for (const Device& device : Devices()) {
        for (bool ads : {false, true}) {
            // Shared by the two tours below: the first fills the folder, and the later start needs
            // what it left there.
            TempFolder dir;
            {
                // The inner block ends this game before `later` is built on the same folder. The
                // steps must keep this order, as each begins on the screen where the one before it
                // stopped.
                Tour t(check, device, ads, dir.path);
                t.Splash();
                t.Home();
                t.ToGameplay();
                t.HowToPlay();
                t.Hud();
                t.Outcomes();
            }
            Tour later(check, device, ads, dir.path);
            later.LaterStart();
        }
        // Outside the loop over `ads`, because both consent tours run with nothing filled; once
        // for each device is enough.
        Consent(check, device);
    }
    std::ostringstream all;
    for (const std::string& f : check.findings)
        all << f << "\n";
    // The number of views shows how much was really looked at, which an empty list of findings
    // alone would not.
    std::cout << check.findings.size() << " findings in " << check.views << " views\n";
    // Findings are only gathered until this point, so a single run reports every misplaced item on
    // every device instead of stopping at the first.
    EXPECT_TRUE(check.findings.empty()) << all.str();
}

} // namespace
} // namespace dp::test
