/*
 * Runs the scene's shared state during a level: the countdown, the passengers' clothing materials,
 * and which panels are up. Each frame OnUpdate either holds the game still for the how-to-play
 * panel or ticks the clock, and OnLateUpdate then fits the HUD to the cutscene bars.
 * SetSessionTime starts the clock; when it runs out, the level manager is asked once for the
 * revive panel, and RevivePlayer makes it ready to ask again. Most panel methods work through
 * uiManager and need it to be set. Leaving the level comes in through the loading manager's
 * callback, which is removed on destruction.
 */
#include "level/GameplaySceneManager.h"
#include <cctype>
#include <cmath>
#include <cstdio>
#include "ads/GoogleMobileAdsController.h"
#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "core/InternetReachability.h"
#include "core/LoadingManager.h"
#include "level/LevelManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Animator.h"
#include "platform/graphics/Renderers.h"
#include "platform/packages/TiltSensor.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/packages/VirtualCamera.h"
#include "ui_effects/TextEffect.h"

namespace dp {
namespace {

// An empty list gives a default Material, so no index is drawn from nothing.
Material Pick(const std::vector<Material>& list) {
    if (list.empty()) return {};
    return list[Random::Range(0, static_cast<int>(list.size()))];
}

// The countdown's colours, with components from 0 to 1: 235/255 is about 0.92.
constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

} // namespace

void GameplaySceneManager::OnCreate() {
    instance = Ref<GameplaySceneManager>(this);
    // The callback list outlives this scene object, so the lambda holds a checked Ref rather than
    // a bare this, and the id is kept for OnDestroy to take it off.
    loadingPanelListener = LoadingManager::onShowLoadingPanel.Add([self = Ref<GameplaySceneManager>(this)] {
        if (self) self->ShowLoadingPanel();
    });
    // Picked at creation so that passengers starting later in the scene find them.
    currentFemaleBottomMaterial = Pick(femaleBottomMaterials);
    currentFemaleTopMaterial = Pick(femaleTopMaterials);
    currentMaleBottomMaterial = Pick(maleBottomMaterials);
    currentMaleTopMaterial = Pick(maleTopMaterials);
}

// When no current player is set, the on-foot controls are shown too. The sounds are switched here
// as well: loading and menu music off, gameplay music on.
void GameplaySceneManager::OnStart() {
    // The hero's controls are for the hero on foot: a level that starts at the wheel shows the car's alone.
    if (!currentPlayer || currentPlayer->activeInHierarchy())
        SetPanel(uiManager->gameplaySceneUi.invectorPanel, true);
    if (AudioManager::instance) {
        AudioManager& audio = *AudioManager::instance;
        audio.PlayLoadingSound(false);
        audio.PlayMainMenuSound(false);
        audio.PlayGameplaySound(true);
    }
}

void GameplaySceneManager::OnUpdate() {
    // Whatever else restarts game time (a connection coming back), the level waits for HOW TO PLAY: the
    // clock does not take the frame that slipped through either.
    if (HowToPlayShowing()) {
        Time::timeScale = 0;
        return;
    }
    if (check_countDown) TickCountdown();
}

// Done after the updates, so a panel opened or closed by one of them is answered in the same
// frame.
void GameplaySceneManager::OnLateUpdate() {
    FitHudToCutscene();
}

// Hides what a subtree draws without deactivating its objects, so their scripts keep running. It
// records just the graphics it switched off itself; one that was already off is not in the list
// and so stays off after Lift. A graphic enabled later, while the veil is on, is not covered.
void GameplaySceneManager::Veil::Cover(const GameObject* root) {
    if (!root) return;
    on = true;
    for (Graphic* g : root->GetComponentsInChildren<Graphic>(true))
        if (g->enabled()) {
            g->SetEnabled(false);
            covered.emplace_back(g);
        }
}

// Graphics destroyed while covered are skipped through their Refs. Clearing the list matters: a
// later Lift must not switch on pieces from an earlier cover.
void GameplaySceneManager::Veil::Lift() {
    for (Ref<Graphic>& g : covered)
        if (g) g->SetEnabled(true);
    covered.clear();
    on = false;
}

// Acts on changes, not on states: the veils' on flags remember what was done, so a cutscene
// lasting many frames hides the HUD once and gives it back once.
void GameplaySceneManager::FitHudToCutscene() {
    if (!uiManager) return;
    const GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    const bool bars = ui.busyLoadingPanel && ui.busyLoadingPanel->activeInHierarchy();
    if (bars && !hudVeil.on) {
        // Remembered only if the canvas was active here, so that a canvas someone else had hidden
        // is not shown when the bars go.
        if (hudCanvas && hudCanvas->activeSelf()) {
            hudCanvas->SetActive(false);
            hudCanvasHidden = true;
        }
        for (const Ref<GameObject>& piece : hudPieces)
            hudVeil.Cover(piece.get());
        // Cover leaves the flag alone for a null root, and there may be no pieces at all. Without
        // this line the flag could stay false, and the canvas hidden above would never be given
        // back.
        hudVeil.on = true;
    } else if (!bars && hudVeil.on) {
        hudVeil.Lift();
        if (hudCanvasHidden && hudCanvas) hudCanvas->SetActive(true);
        hudCanvasHidden = false;
    }
    // An outcome panel takes the screen from the cutscene: its bars do not stay up under it.
    auto shown = [](const Panel& p) { return p && p->activeInHierarchy(); };
    // Revive, fail and pass count alike; activeInHierarchy means that a panel under an inactive
    // parent does not.
    const bool outcome = shown(ui.revivePanel) || shown(ui.failPanel) || shown(ui.passPanel);
    // The bars are veiled, not deactivated: switching the panel off would make bars false next
    // frame and bring the HUD back in the middle of the cutscene.
    if (bars && outcome && !barsVeil.on)
        barsVeil.Cover(ui.busyLoadingPanel.get());
    else if ((!bars || !outcome) && barsVeil.on)
        barsVeil.Lift();
}

void GameplaySceneManager::OnDestroy() {
    // Uses the id stored at creation, so other listeners on the same callback list stay.
    LoadingManager::onShowLoadingPanel.Remove(loadingPanelListener);
}

// Rounds down and clamps at zero: 125.9 gives "02:05", 59.9 gives "00:59" and -0.2 gives "00:00".
// Minutes are not folded into hours, so 3600 gives "60:00".
std::string GameplaySceneManager::TimeText(float seconds) {
    const float left = std::max(seconds, 0.0f);
    const int minutes = static_cast<int>(std::floor(left / 60.0f));
    const int secs = static_cast<int>(std::floor(std::fmod(left, 60.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, secs);
    return text;
}

// Runs only while check_countDown is set, and needs the timer label to exist. The frame that takes
// the time to zero or below still shows "00:00"; the next one takes the other branch and reports
// the end.
void GameplaySceneManager::TickCountdown() {
    Label& label = *uiManager->gameplaySceneUi.levelTimerText;
    if (currentTime > 0.0f) {
        currentTime -= Time::deltaTime;
        label.text = TimeText(currentTime);
        label.color = kGreen;
        // A maxTime of zero would divide by zero, so the share is then taken as 0. With maxTime
        // 120, 90 seconds left is 75 percent and stays green, 59 left is about 49 and turns
        // yellow, and 35 left is about 29 and turns red.
        const float percent = maxTime > 0.0f ? currentTime / maxTime * 100.0f : 0.0f;
        if (percent > 30.0f && percent < 50.0f) label.color = kYellow;
        if (percent > 0.0f && percent < 30.0f) label.color = kRed;
    } else if (!is_timeUp) {
        label.text = "Time's up!";
        if (levelManager) levelManager->ShowRevivePanel();
        // Latched so that the following frames, with the time still at zero, do not ask for the
        // panel again.
        is_timeUp = true;
    }
}

void GameplaySceneManager::Dress(const Ref<ClothingRenderer>& renderer, const Material& material) {
    if (renderer) renderer->SetMaterial(material);
}

// Fills the clock and starts it in one step; maxTime is what the colour thresholds are measured
// against. It leaves is_timeUp as it was, so after a time-out RevivePlayer must also be called for
// the next one to be reported.
void GameplaySceneManager::SetSessionTime(float seconds) {
    maxTime = seconds;
    currentTime = seconds;
    check_countDown = true;
}

// While the countdown runs, its next tick writes over this text.
void GameplaySceneManager::UpdateTime(const std::string& text) {
    if (uiManager->gameplaySceneUi.levelTimerText) uiManager->gameplaySceneUi.levelTimerText->text = text;
}

void GameplaySceneManager::ShowRevivePanel() {
    const Panel& panel = uiManager->gameplaySceneUi.revivePanel;
    // A panel already up is left alone, so a second request does not replay its opening animation.
    if (panel->activeSelf()) return;
    panel->SetActive(true);
    if (auto* animator = panel->GetComponent<Animator>()) animator->SetTrigger("ShowPanel");
}

// Starts the closing animation and nothing more: the panel is not deactivated here, and while it
// stays active ShowRevivePanel does nothing.
void GameplaySceneManager::CloseRevivePanel() {
    if (auto* animator = uiManager->gameplaySceneUi.revivePanel->GetComponent<Animator>())
        animator->SetTrigger("ClosePanel");
}

// Clears the latch but adds no time. If currentTime is still zero and the countdown is on, the
// next tick reports the end again, so new time has to be set before that tick.
void GameplaySceneManager::RevivePlayer() {
    is_timeUp = false;
}

// Shows the text letter by letter when the label has a TextEffect, and calls onDone once it has
// been typed. Without the effect the text appears whole and onDone is not called, so the panel
// stays up until something else hides it.
void GameplaySceneManager::TypeInto(const Ref<Label>& label, const std::string& text,
                                    void (GameplaySceneManager::*onDone)()) {
    if (!label) return;
    auto* effect = label->GetComponent<TextEffect>();
    if (!effect) {
        label->text = text;
        return;
    }
    effect->StartTypingEffect(text);
    // Added again for every text shown, as the banner has always done: each completion runs them all.
    effect->OnEffectCompleted.AddListener([self = Ref<GameplaySceneManager>(this), onDone] {
        // The Ref is checked because the typing may end after this manager is gone.
        if (self) (self.get()->*onDone)();
    });
}

void GameplaySceneManager::ShowInstructionBanner(const std::string& text) {
    AudioManager::Play("popUpMessagae");
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    SetPanel(ui.instructionBanner, true);
    TypeInto(ui.instructionBannerText, text, &GameplaySceneManager::HideInstructionBanner);
}

// Also runs when the typing completes. Hiding twice leaves the same state as hiding once, so
// repeated calls do no harm.
void GameplaySceneManager::HideInstructionBanner() {
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    if (ui.instructionBannerText) ui.instructionBannerText->text.clear();
    SetPanel(ui.instructionBanner, false);
}

void GameplaySceneManager::ShowInstructionPanel(const std::string& text) {
    AudioManager::Play("popUpMessagae");
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    SetPanel(ui.instructionPanel, true);
    TypeInto(ui.instructionsPanelText, text, &GameplaySceneManager::HideInstructions);
}

// Closes the banner along with the panel, so a banner still up when the panel's text finishes goes
// too; only the panel's text is cleared.
void GameplaySceneManager::HideInstructions() {
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    if (ui.instructionsPanelText) ui.instructionsPanelText->text.clear();
    SetPanel(ui.instructionPanel, false);
    SetPanel(ui.instructionBanner, false);
}

// The level is being left: its countdown stops, so that it cannot run out under the loading panel.
void GameplaySceneManager::ShowLoadingPanel() {
    // SetSessionTime turns it on again.
    check_countDown = false;
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    SetPanel(ui.gameplayPanel, false);
    SetPanel(ui.pausePanel, false);
    SetPanel(ui.passPanel, false);
    SetPanel(ui.failPanel, false);
    SetPanel(ui.instructionPanel, false);
    SetPanel(ui.revivePanel, false);
    // With the bars gone, the next late update lifts both veils, so no graphic is left switched
    // off.
    SetPanel(ui.busyLoadingPanel, false);
    SetPanel(ui.tutorialPanel, false);
    SetPanel(uiManager->loadingUi.loadingPanel, true);
}

// Swaps the player and the gameplay panel for the selection panel and its cameras.
// HideItemSelectionPanel undoes the same five switches, so a change to one belongs in the other.
void GameplaySceneManager::ShowItemSelectionPanel() {
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    SetPanel(ui.gameplayPanel, false);
    SetPanel(ui.itemSelectionPanel, true);
    SetPanel(currentPlayer, false);
    SetPanel(cam4cinemachine, true);
    if (itemSelectionCamera) itemSelectionCamera->gameObject()->SetActive(true);
}

void GameplaySceneManager::HideItemSelectionPanel() {
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    SetPanel(ui.gameplayPanel, true);
    SetPanel(ui.itemSelectionPanel, false);
    SetPanel(currentPlayer, true);
    SetPanel(cam4cinemachine, false);
    if (itemSelectionCamera) itemSelectionCamera->gameObject()->SetActive(false);
}

// Changes the record in memory only; unlike CloseHowToPlay it does not save it.
void GameplaySceneManager::SetTutorialPassed() {
    if (GameDataManager::instance) GameDataManager::instance->gameData.tutorialPassed = 1;
}

// Builds the text from shared lines around a driving part that depends on the steering setting.
// With touch and the steering wheel, for example, it reads stick and car entry, then GAS, BRAKE
// and the wheel, then handbrake, horn and pause. Without touch the steering setting is not looked
// at.
std::string GameplaySceneManager::ControlsText(bool touch, VehicleSettings::MobileController steering) {
    if (!touch)
        return "<b>Arrows</b> or <b>WASD</b>  drive and walk\n<b>E</b>  get in or out of the "
               "car\n<b>Space</b>  "
               "handbrake\n<b>H</b>  horn\n<b>II</b> (top right)  pause";
    // The car's buttons are the ones the settings' steering shows.
    using Steer = VehicleSettings::MobileController;
    std::string driving;
    switch (steering) {
    case Steer::Joystick:
        driving = "<b>The stick</b>  drive and steer\n";
        break;
    case Steer::SteeringWheel:
        driving = "<b>GAS</b> / <b>BRAKE</b>  drive, reverse\n<b>The wheel</b>  steer\n";
        break;
    case Steer::Gyro:
        // Tilt steering may be chosen on a device that cannot do it, in which case the arrows are
        // described instead.
        driving = TiltSensor::Steers()
                      ? "<b>GAS</b> / <b>BRAKE</b>  drive, reverse\n<b>Tilt the phone</b>  steer\n"
                      : "<b>GAS</b> / <b>BRAKE</b>  drive, reverse\n<b>The arrows</b>  steer (this device "
                        "cannot tell its tilt)\n";
        break;
    case Steer::TouchScreen:
        driving = "<b>GAS</b> / <b>BRAKE</b>  drive, reverse\n<b>The arrows</b>  steer\n";
        break;
    }
    return "<b>Stick</b>  walk\n<b>GET IN</b> / <b>GET OUT</b>  the car\n" + driving +
           "<b>HAND</b>  handbrake\n<b>HORN</b>  horn\n<b>II</b>  pause";
}

bool GameplaySceneManager::HowToPlayShowing() const {
    // Without a UI manager this is an empty Panel, so the answer is false. The conditional makes a
    // temporary, which the const reference keeps alive to the end of the function.
    const Panel& panel = uiManager ? uiManager->gameplaySceneUi.tutorialPanel : Panel{};
    return panel && panel->activeInHierarchy();
}

// With no data manager there is no record to go by, and the answer is no. Before it has been
// passed, "story mode" at index 3 gives false and index 0 gives true, while another mode gives
// true at either.
bool GameplaySceneManager::HowToPlayDue(const std::string& mode, int32_t levelIndex) const {
    if (!GameDataManager::instance || GameDataManager::instance->gameData.tutorialPassed == 1) return false;
    // The story teaches on its first level; a player who starts in the open world meets it on the first ride
    // there, whichever level the record last held.
    return mode != "story mode" || levelIndex == 0;
}

void GameplaySceneManager::ShowHowToPlay() {
    if (!uiManager) return;
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    // A second call while it is up must stop here: the pause panel is hidden by then, so
    // howToPlayOverPause would be overwritten with false and the pause lost on closing.
    if (!ui.tutorialPanel || HowToPlayShowing()) return;
    // The device in use is the one whose press came last: a finger's means the on-screen controls.
    if (Transform* t = ui.tutorialPanel->transform.Find("Window/Controls"))
        if (auto* label = t->gameObject()->GetComponent<Label>())
            label->text =
                ControlsText(Input::LastPressWasTouch(), VehicleSettings::Instance().mobileController);
    // Read before the next line hides the pause panel, since closing relies on it to know what to
    // return to.
    howToPlayOverPause = ui.pausePanel && ui.pausePanel->activeSelf();
    SetPanel(ui.pausePanel, false);
    // Its two columns want the whole screen: the pause panel's MREC gives way until it is back.
    if (howToPlayOverPause && GoogleMobileAdsController::instance)
        GoogleMobileAdsController::instance->HideMrecBanner();
    SetPanel(ui.tutorialPanel, true);
    // OnUpdate sets this again each frame while the panel is up.
    Time::timeScale = 0;
}

void GameplaySceneManager::CloseHowToPlay() {
    if (!HowToPlayShowing()) return;
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    // Hidden before time is restored below: while it shows, OnUpdate would put the time scale back
    // to zero.
    SetPanel(ui.tutorialPanel, false);
    AudioManager::Play("click");
    // Seen is enough: it does not come by itself again, even if this level is left unfinished.
    if (GameDataManager::instance && GameDataManager::instance->gameData.tutorialPassed != 1) {
        // Saved only on the first closing; opening the panel again later writes nothing.
        GameDataManager::instance->gameData.tutorialPassed = 1;
        GameDataManager::instance->SaveGameData();
    }
    if (howToPlayOverPause) {
        SetPanel(ui.pausePanel, true); // still paused: the pause panel's own buttons go on from here
        if (GoogleMobileAdsController::instance) GoogleMobileAdsController::instance->ShowMrecBanner();
    } else if (!(ui.pausePanel && ui.pausePanel->activeSelf())) {
        Time::timeScale = 1; // a pause that came up meanwhile keeps the game paused
    }
    howToPlayOverPause = false;
}

// Set in memory only; saving is left to others.
void GameplaySceneManager::SetGameStoryIntroCutscenePlayed() {
    if (GameDataManager::instance) GameDataManager::instance->gameData.gameStoryIntroCutscenePlayed = 1;
}

void GameplaySceneManager::CheckInternetReachability() {
    if (InternetReachability::instance) InternetReachability::instance->CheckInternetReachability();
}

// Feedback has nowhere to go yet: the panel closes and the text is cleared so the player is not left
// looking at a form that seems stuck.
void GameplaySceneManager::SubmitFeedback() {
    CommonForAllScenesUi& ui = uiManager->commonForAllScenesUi;
    if (ui.feedbackText) ui.feedbackText->text.clear();
    SetPanel(ui.feedbackPanel, false);
}

// Percent-encodes byte by byte, leaving letters, digits and - _ . ~ as they are. '&' is 0x26, so
// its high half 2 and low half 6 give "%26"; a UTF-8 é is two bytes and becomes "%C3%A9".
std::string GameplaySceneManager::EscapeURL(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned matters: a negative char would be outside what isalnum accepts, and its shifted
    // value would index before the start of hex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += "%20";
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Each name is a string apart from the C++ member, so renaming a member does not rename what is
// registered. The veils, the listener id and howToPlayOverPause are left out, being state of the
// running scene.
void GameplaySceneManager::Describe(TypeInfo<GameplaySceneManager>& t) {
    t.Field("levelManager", &GameplaySceneManager::levelManager);
    t.Field("uiManager", &GameplaySceneManager::uiManager);
    t.Field("rccPlayerScript", &GameplaySceneManager::rccPlayerScript);
    t.Field("cityEnv", &GameplaySceneManager::cityEnv);
    t.Field("cam4cinemachine", &GameplaySceneManager::cam4cinemachine);
    t.Field("itemSelectionCamera", &GameplaySceneManager::itemSelectionCamera);
    t.Field("currentPlayer", &GameplaySceneManager::currentPlayer);
    t.Field("playerParent", &GameplaySceneManager::playerParent);
    t.Field("maxTime", &GameplaySceneManager::maxTime);
    t.Field("currentTime", &GameplaySceneManager::currentTime);
    t.Field("vehicleExitCount", &GameplaySceneManager::vehicleExitCount);
    t.Field("vehicleEnterCount", &GameplaySceneManager::vehicleEnterCount);
    t.Field("is_inGameplay", &GameplaySceneManager::is_inGameplay);
    t.Field("is_timeUp", &GameplaySceneManager::is_timeUp);
    t.Field("check_countDown", &GameplaySceneManager::check_countDown);
    t.Field("can_startLevelTimer", &GameplaySceneManager::can_startLevelTimer);
    t.Field("coinValue", &GameplaySceneManager::coinValue);
    t.Field("femaleTopMaterials", &GameplaySceneManager::femaleTopMaterials);
    t.Field("femaleBottomMaterials", &GameplaySceneManager::femaleBottomMaterials);
    t.Field("maleTopMaterials", &GameplaySceneManager::maleTopMaterials);
    t.Field("maleBottomMaterials", &GameplaySceneManager::maleBottomMaterials);
    t.Field("currentFemaleTopMaterial", &GameplaySceneManager::currentFemaleTopMaterial);
    t.Field("currentFemaleBottomMaterial", &GameplaySceneManager::currentFemaleBottomMaterial);
    t.Field("currentMaleTopMaterial", &GameplaySceneManager::currentMaleTopMaterial);
    t.Field("currentMaleBottomMaterial", &GameplaySceneManager::currentMaleBottomMaterial);
    t.Field("hudCanvas", &GameplaySceneManager::hudCanvas);
    t.Field("hudPieces", &GameplaySceneManager::hudPieces);

    t.Method("SetSessionTime", &GameplaySceneManager::SetSessionTime);
    t.Method("UpdateTime", &GameplaySceneManager::UpdateTime);
    t.Method("ShowRevivePanel", &GameplaySceneManager::ShowRevivePanel);
    t.Method("CloseRevivePanel", &GameplaySceneManager::CloseRevivePanel);
    t.Method("RevivePlayer", &GameplaySceneManager::RevivePlayer);
    t.Method("ShowInstructionBanner", &GameplaySceneManager::ShowInstructionBanner);
    t.Method("HideInstructionBanner", &GameplaySceneManager::HideInstructionBanner);
    t.Method("ShowInstructionPanel", &GameplaySceneManager::ShowInstructionPanel);
    t.Method("HideInstructions", &GameplaySceneManager::HideInstructions);
    t.Method("ShowLoadingPanel", &GameplaySceneManager::ShowLoadingPanel);
    t.Method("ShowItemSelectionPanel", &GameplaySceneManager::ShowItemSelectionPanel);
    t.Method("HideItemSelectionPanel", &GameplaySceneManager::HideItemSelectionPanel);
    t.Method("SetTutorialPassed", &GameplaySceneManager::SetTutorialPassed);
    t.Method("ShowHowToPlay", &GameplaySceneManager::ShowHowToPlay);
    t.Method("CloseHowToPlay", &GameplaySceneManager::CloseHowToPlay);
    t.Method("SetGameStoryIntroCutscenePlayed", &GameplaySceneManager::SetGameStoryIntroCutscenePlayed);
    t.Method("CheckInternetReachability", &GameplaySceneManager::CheckInternetReachability);
    t.Method("SubmitFeedback", &GameplaySceneManager::SubmitFeedback);
}

DP_COMPONENT(GameplaySceneManager);

} // namespace dp
