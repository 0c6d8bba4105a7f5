/*
 * Runs the home menu as a set of panels of which the show methods turn some on and others off, all
 * through SwitchPanels. OnCreate subscribes to the loading event and takes the vehicle settings,
 * OnStart then picks the first panel and sets up touch controls, and OnDestroy gives back both
 * listeners. GoBack reads which panels are up and calls the show method one step nearer the main
 * menu. The level panel first reads how far the player has got in the selected mode, then has the
 * level buttons marked from that count. Advertisement and carousel calls are skipped when their
 * instance is absent.
 */
#include "home/HomeSceneManager.h"
#include "ads/GoogleMobileAdsController.h"
#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "core/LoadingManager.h"
#include "home/ItemSelection.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Prefs.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/packages/VirtualCamera.h"

namespace dp {

namespace {
using M = MainMenuSceneUi;

// Null when no advertisement controller exists, so callers test the result before using it.
GoogleMobileAdsController* Ads() {
    return GoogleMobileAdsController::instance.get();
}
} // namespace

void HomeSceneManager::OnCreate() {
    instance = Ref<HomeSceneManager>(this);
    // The callback captures this component, so the returned id is kept for OnDestroy to remove it;
    // otherwise a later scene change would call into a destroyed object.
    loadingPanelListener = LoadingManager::onShowLoadingPanel.Add([this] { ShowLoadingPanel(); });
    // The asset is the package's one instance for the game, not an object a scene file could point at.
    if (!rccSettings) rccSettings = &VehicleSettings::Instance();
}

void HomeSceneManager::OnStart() {
    if (GameDataManager::instance) GameDataManager::instance->DisplayScoreValue();
    // Only a stored 1 opens the menu at mode selection; a missing key reads as 0 and gives the
    // main menu.
    if (Prefs::GetInt("ShowModeSelectionPanel", 0) == 1)
        ShowModeSelectionPanel();
    else
        ShowMainMenuPanel();
    if (AudioManager::instance) AudioManager::instance->PlayMainMenuSound(true);
    // The loading panel belongs to loadingUi, which SwitchPanels cannot reach, so it is lowered
    // here by itself.
    SetPanel(uiManager->loadingUi.loadingPanel, false);
    SwitchOnTouchControls();
}

void HomeSceneManager::OnDestroy() {
    LoadingManager::onShowLoadingPanel.Remove(loadingPanelListener);
    // An id of 0 means no touch listener was added, as on Android or with a touch screen reported
    // at start.
    if (firstTouchListener) AppServices::Get().RemoveFirstTouchListener(firstTouchListener);
    firstTouchListener = 0;
}

// The pedals and steering buttons belong on any device that can be touched: a phone, or a desktop whose
// system reports a touch screen or that has just been touched.
void HomeSceneManager::SwitchOnTouchControls() {
    AppServices& app = AppServices::Get();
    // Touch is already known here, so the setting is switched on at once and no listener is
    // needed.
    if (app.Platform() == "android" || app.HasTouchScreen()) {
        rccSettings->useMobileController = true;
        return;
    }
    // The callback captures the settings pointer rather than this component, so it does not depend
    // on the component's members when the first touch comes.
    VehicleSettings* settings = rccSettings;
    firstTouchListener = app.AddFirstTouchListener([settings] { settings->useMobileController = true; });
}

void HomeSceneManager::SwitchPanels(std::initializer_list<PanelField> shown,
                                    std::initializer_list<PanelField> hidden, const char* title) {
    MainMenuSceneUi& ui = uiManager->mainMenuUi;
    // Showing comes before hiding, so a panel named in both lists would end hidden. A panel in
    // neither list keeps its state, which lets one panel stay up beneath another.
    for (PanelField p : shown)
        SetPanel(ui.*p, true);
    for (PanelField p : hidden)
        SetPanel(ui.*p, false);
    // A null title leaves the text of the previous panel standing.
    if (title && ui.panelTitleText) ui.panelTitleText->SetText(title);
}

bool HomeSceneManager::IsShown(PanelField panel) const {
    const Panel& p = uiManager->mainMenuUi.*panel;
    // An unwired panel counts as not shown, so GoBack passes over it.
    return p && p->activeInHierarchy();
}

// The main menu passes 1 and 0, item selection 0 and 1. No other panel calls this, so the
// priorities last until one of those two is shown again.
void HomeSceneManager::SetCameras(int32_t character, int32_t weapon) {
    if (characterCam) characterCam->SetPriority(character);
    if (weaponCam) weaponCam->SetPriority(weapon);
}

void HomeSceneManager::ShowMainMenuPanel() {
    // This hides the quit, shop and daily reward panels too, which several other show methods
    // leave alone; a new panel that can lead back here belongs in this list.
    SwitchPanels({&M::mainMenuPanel},
                 {&M::itemSelectionPanel, &M::modeSelectionPanel, &M::challengeSelectionPanel,
                  &M::levelSelectionPanel, &M::iapSelectionPanel, &M::settingsPanel, &M::comingSoonPanel,
                  &M::quitPanel, &M::dailyRewardPanel},
                 "Main Menu");
    SetCameras(1, 0);
    AudioManager::Play("click");
}

void HomeSceneManager::ShowModeSelectionPanel() {
    SwitchPanels({&M::modeSelectionPanel},
                 {&M::mainMenuPanel, &M::itemSelectionPanel, &M::challengeSelectionPanel,
                  &M::levelSelectionPanel, &M::settingsPanel, &M::comingSoonPanel},
                 "Mode Selection");
    AudioManager::Play("click");
    // Asked for whenever this panel is shown, including at scene start and on the way back from
    // challenge selection.
    if (auto* ads = Ads()) ads->ShowAppOpen();
}

void HomeSceneManager::ShowChallengeSelectionPanel() {
    SwitchPanels({&M::challengeSelectionPanel},
                 {&M::mainMenuPanel, &M::itemSelectionPanel, &M::modeSelectionPanel, &M::levelSelectionPanel,
                  &M::settingsPanel, &M::comingSoonPanel},
                 "Challenge Selection");
    AudioManager::Play("click");
}

void HomeSceneManager::ShowLevelSelectionPanel() {
    const GameData* data = GameDataManager::Record();
    // The count is kept per mode: with "story mode" selected the key is "story
    // mode_unlockedLevelNo". Changing a mode's name therefore starts it on a fresh count.
    const std::string mode = data ? data->selectedMode : "";
    // A stored count below 0 would lock every level for good, one past the buttons mark nothing more.
    unlockedLevelNo = Prefs::GetIntWithin(mode + "_unlockedLevelNo", 0, 0,
                                          static_cast<int32_t>(levels_button_container.size()));
    SwitchPanels({&M::levelSelectionPanel},
                 {&M::mainMenuPanel, &M::itemSelectionPanel, &M::modeSelectionPanel,
                  &M::challengeSelectionPanel, &M::settingsPanel, &M::comingSoonPanel},
                 "Level Selection");
    // Must follow the read of unlockedLevelNo above, since the buttons are marked from that field.
    UnlockPlayedLevels();
    AudioManager::Play("click");
    if (auto* ads = Ads()) ads->ShowInterstitial();
}

void HomeSceneManager::ShowItemSelectionPanel() {
    SwitchPanels({&M::itemSelectionPanel},
                 {&M::mainMenuPanel, &M::modeSelectionPanel, &M::challengeSelectionPanel,
                  &M::levelSelectionPanel, &M::settingsPanel, &M::comingSoonPanel},
                 "Item Selection");
    ItemSelection* carousel = ItemSelection::instance.get();
    // The carousel returns to the stored choice each time the panel opens, dropping an item that
    // was only browsed to. The index has to be set before ShowItem below.
    if (carousel) carousel->currentItemIndex = carousel->StoredSelection();
    SetCameras(0, 1);
    AudioManager::Play("gunReload");
    if (carousel) carousel->ShowItem();
}

void HomeSceneManager::ShowIAPSelectionPanel() {
    SwitchPanels({&M::iapSelectionPanel},
                 {&M::mainMenuPanel, &M::itemSelectionPanel, &M::modeSelectionPanel,
                  &M::challengeSelectionPanel, &M::levelSelectionPanel, &M::settingsPanel,
                  &M::comingSoonPanel},
                 "Shop");
    AudioManager::Play("click");
}

void HomeSceneManager::ShowSettingsPanel() {
    SwitchPanels({&M::settingsPanel},
                 {&M::mainMenuPanel, &M::itemSelectionPanel, &M::modeSelectionPanel,
                  &M::challengeSelectionPanel, &M::levelSelectionPanel, &M::comingSoonPanel,
                  &M::iapSelectionPanel},
                 "Settings");
    AudioManager::Play("click");
}

void HomeSceneManager::ShowQuitPanel() {
    SwitchPanels({&M::quitPanel},
                 {&M::mainMenuPanel, &M::itemSelectionPanel, &M::modeSelectionPanel,
                  &M::challengeSelectionPanel, &M::levelSelectionPanel, &M::settingsPanel,
                  &M::comingSoonPanel},
                 "Quit?");
    AudioManager::Play("click");
    // The banner is not a panel, so SwitchPanels does not remove it; answering no in
    // OnQuitPanelQuerie hides it.
    if (auto* ads = Ads()) ads->ShowMrecBanner();
}

void HomeSceneManager::ShowDailyRewardPanel() {
    // Only the main menu is hidden; ShowMainMenuPanel closes this panel again.
    SwitchPanels({&M::dailyRewardPanel}, {&M::mainMenuPanel}, "Daily Rewards");
    AudioManager::Play("click");
}

void HomeSceneManager::ShowCommingSoonPanel() {
    // Nothing is hidden and the title is kept, so this panel lies over whatever was open.
    SwitchPanels({&M::comingSoonPanel}, {}, nullptr);
}

void HomeSceneManager::ShowLoadingPanel() {
    SwitchPanels({},
                 {&M::mainMenuPanel, &M::itemSelectionPanel, &M::modeSelectionPanel,
                  &M::challengeSelectionPanel, &M::levelSelectionPanel, &M::settingsPanel,
                  &M::comingSoonPanel, &M::quitPanel},
                 nullptr);
    // Raised directly because SwitchPanels takes only members of the main menu group.
    SetPanel(uiManager->loadingUi.loadingPanel, true);
}

// Each test looks at the panels as the earlier steps left them.
void HomeSceneManager::GoBack() {
    // The order makes one call go back one step: a panel that a later step opens has already been
    // tested. From level selection, only the sixth test passes and opens challenge selection,
    // whose own test is over. Were the tests reversed, the same call would run on through mode
    // selection and the main menu to the quit question.
    if (IsShown(&M::mainMenuPanel)) ShowQuitPanel();
    if (IsShown(&M::modeSelectionPanel)) ShowMainMenuPanel();
    if (IsShown(&M::challengeSelectionPanel)) ShowModeSelectionPanel();
    if (IsShown(&M::iapSelectionPanel)) ShowMainMenuPanel();
    if (IsShown(&M::itemSelectionPanel)) ShowMainMenuPanel();
    if (IsShown(&M::levelSelectionPanel)) ShowChallengeSelectionPanel();
    if (IsShown(&M::settingsPanel)) ShowMainMenuPanel();
    if (IsShown(&M::comingSoonPanel)) ShowMainMenuPanel();
}

// Clears the marks first, then applies unlockedLevelNo, so it can be run again after the mode
// changes. With 5 buttons and a count of 2, levels 0 and 1 are marked completed and levels 0, 1
// and 2 can be pressed, while 3 and 4 stay disabled by the first loop.
void HomeSceneManager::UnlockPlayedLevels() {
    const auto n = static_cast<int32_t>(levels_button_container.size());
    for (auto& level : levels_button_container)
        if (level)
            if (auto* button = level->GetComponent<Button>()) button->SetInteractable(false);
    for (int32_t i = 0; i < n; ++i)
        LevelCompletedLayer(i, false);
    // Once every level is completed u reaches n: the marks stop at the last button.
    for (int32_t i = 0; i < unlockedLevelNo && i < n; ++i)
        LevelCompletedLayer(i, true);
    // The bound is inclusive because the level after the last completed one is open to play: a
    // count of 0 opens level 0. With 5 buttons and a count of 5, i < n ends the loop at button 4.
    for (int32_t i = 0; i <= unlockedLevelNo && i < n; ++i)
        LevelLockedLayer(i, true);
}

namespace {
// Gives null when the object has too few children, so a level button built without a mark is
// skipped. The object itself must not be null.
GameObject* ChildAt(GameObject* go, size_t index) {
    const auto& children = go->transform.children();
    return index < children.size() ? children[index]->gameObject() : nullptr;
}
} // namespace

void HomeSceneManager::LevelCompletedLayer(int32_t index, bool on) {
    if (index < 0 || index >= static_cast<int32_t>(levels_button_container.size())) return;
    GameObject* level = levels_button_container[index].get();
    if (!level) return;
    // The completed mark is found by position, as the second child; reordering a level button's
    // children would switch the wrong object.
    if (GameObject* completed = ChildAt(level, 1)) completed->SetActive(on);
}

// The flag means unlocked, the reverse of what the name suggests: true enables the button and
// hides its third child, false disables it and shows that child. An index out of range or an empty
// slot does nothing.
void HomeSceneManager::LevelLockedLayer(int32_t index, bool unlocked) {
    if (index < 0 || index >= static_cast<int32_t>(levels_button_container.size())) return;
    GameObject* level = levels_button_container[index].get();
    if (!level) return;
    if (auto* button = level->GetComponent<Button>()) button->SetInteractable(unlocked);
    if (GameObject* locked = ChildAt(level, 2)) locked->SetActive(!unlocked);
}

// The strings are separate from the C++ names, so renaming a member in code does not change the
// name it is registered under. The settings pointer is left out because OnCreate fills it, and the
// two level layer methods are called only with an index from code.
void HomeSceneManager::Describe(TypeInfo<HomeSceneManager>& t) {
    t.Field("uiManager", &HomeSceneManager::uiManager);
    t.Field("characterCam", &HomeSceneManager::characterCam);
    t.Field("weaponCam", &HomeSceneManager::weaponCam);
    t.Field("levels_button_container", &HomeSceneManager::levels_button_container);
    t.Field("unlockedLevelNo", &HomeSceneManager::unlockedLevelNo);
    t.Method("ShowMainMenuPanel", &HomeSceneManager::ShowMainMenuPanel);
    t.Method("ShowModeSelectionPanel", &HomeSceneManager::ShowModeSelectionPanel);
    t.Method("ShowChallengeSelectionPanel", &HomeSceneManager::ShowChallengeSelectionPanel);
    t.Method("ShowLevelSelectionPanel", &HomeSceneManager::ShowLevelSelectionPanel);
    t.Method("ShowItemSelectionPanel", &HomeSceneManager::ShowItemSelectionPanel);
    t.Method("ShowIAPSelectionPanel", &HomeSceneManager::ShowIAPSelectionPanel);
    t.Method("ShowSettingsPanel", &HomeSceneManager::ShowSettingsPanel);
    t.Method("ShowQuitPanel", &HomeSceneManager::ShowQuitPanel);
    t.Method("ShowDailyRewardPanel", &HomeSceneManager::ShowDailyRewardPanel);
    t.Method("ShowCommingSoonPanel", &HomeSceneManager::ShowCommingSoonPanel);
    t.Method("ShowLoadingPanel", &HomeSceneManager::ShowLoadingPanel);
    t.Method("GoBack", &HomeSceneManager::GoBack);
    t.Method("SelectMode", &HomeSceneManager::SelectMode);
    t.Method("SelectChallenge", &HomeSceneManager::SelectChallenge);
    t.Method("SelectLevel", &HomeSceneManager::SelectLevel);
    t.Method("PlayGame", &HomeSceneManager::PlayGame);
    t.Method("Select_BuyItem", &HomeSceneManager::Select_BuyItem);
    t.Method("SelectItemIndex", &HomeSceneManager::SelectItemIndex);
    t.Method("SelectIAPCatalog", &HomeSceneManager::SelectIAPCatalog);
    t.Method("IAPPurchase", &HomeSceneManager::IAPPurchase);
    t.Method("MoreGamesURL", &HomeSceneManager::MoreGamesURL);
    t.Method("RateUsURL", &HomeSceneManager::RateUsURL);
    t.Method("GetCoins_ShowAd", &HomeSceneManager::GetCoins_ShowAd);
    t.Method("GetCoins_AdReward", &HomeSceneManager::GetCoins_AdReward);
    t.Method("OnQuitPanelQuerie", &HomeSceneManager::OnQuitPanelQuerie);
    t.Method("CheckForDailyRewardPanel", &HomeSceneManager::CheckForDailyRewardPanel);
    t.Method("UnlockPlayedLevels", &HomeSceneManager::UnlockPlayedLevels);
}

DP_COMPONENT(HomeSceneManager);

} // namespace dp
