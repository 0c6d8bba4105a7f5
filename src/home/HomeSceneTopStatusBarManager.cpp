/*
 * Keeps the coin label in step with the stored cash and passes the back and settings presses on to
 * the home scene's controller. While enabled it listens for the balance event and reads the figure
 * afresh each time.
 */
#include "home/HomeSceneTopStatusBarManager.h"
#include "core/GameDataManager.h"
#include "home/HomeSceneManager.h"
#include "platform/engine/Prefs.h"

namespace dp {

// Draws once straight away, since changes made while the bar was disabled did not reach it.
void HomeSceneTopStatusBarManager::OnEnable() {
    if (!gameDataManager) gameDataManager = GameDataManager::instance;
    balanceListener = GameDataManager::onBalanceChanged.Add([this] { OnUpdateValues(); });
    OnUpdateValues();
}

// The listener captures this object, so every enable needs its matching removal.
void HomeSceneTopStatusBarManager::OnDisable() {
    GameDataManager::onBalanceChanged.Remove(balanceListener);
    balanceListener = 0;
}

// The event carries no amount: code that changes the cash must store it before raising the event,
// as AddAdCoins does.
void HomeSceneTopStatusBarManager::OnUpdateValues() {
    if (coinText) coinText->SetText(std::to_string(Prefs::GetInt("totalCash", 0)));
}

void HomeSceneTopStatusBarManager::OnClickBack() {
    if (homeSceneManager) homeSceneManager->GoBack();
}

void HomeSceneTopStatusBarManager::OnClickSettings() {
    if (homeSceneManager) homeSceneManager->ShowSettingsPanel();
}

void HomeSceneTopStatusBarManager::Describe(TypeInfo<HomeSceneTopStatusBarManager>& t) {
    t.Field("gameDataManager", &HomeSceneTopStatusBarManager::gameDataManager);
    t.Field("homeSceneManager", &HomeSceneTopStatusBarManager::homeSceneManager);
    t.Field("backBtn", &HomeSceneTopStatusBarManager::backBtn);
    t.Field("_AvatarImage", &HomeSceneTopStatusBarManager::_AvatarImage);
    t.Field("username", &HomeSceneTopStatusBarManager::username);
    t.Field("gemText", &HomeSceneTopStatusBarManager::gemText);
    t.Field("coinText", &HomeSceneTopStatusBarManager::coinText);
    t.Method("OnUpdateValues", &HomeSceneTopStatusBarManager::OnUpdateValues);
    t.Method("OnClickBack", &HomeSceneTopStatusBarManager::OnClickBack);
    t.Method("OnClickSettings", &HomeSceneTopStatusBarManager::OnClickSettings);
}

DP_COMPONENT(HomeSceneTopStatusBarManager);

} // namespace dp
