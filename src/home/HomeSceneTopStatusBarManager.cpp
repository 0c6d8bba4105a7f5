/*
 * Keeps two balance labels in step with the stored figures while the component is enabled.
 * Enabling subscribes to the balance event and draws both figures at once without counting. Each
 * later event goes through OnUpdateValues to Show, which reads the cash from the preferences and
 * the coins from the record. Disabling drops the subscription, and the two button handlers pass
 * the press on to the home scene manager.
 */
#include "home/HomeSceneTopStatusBarManager.h"
#include "core/GameDataManager.h"
#include "home/HomeSceneManager.h"
#include "platform/engine/Prefs.h"
#include "ui_effects/CountingNumber.h"

namespace dp {

void HomeSceneTopStatusBarManager::OnEnable() {
    if (!gameDataManager) gameDataManager = GameDataManager::instance;
    balanceListener = GameDataManager::onBalanceChanged.Add([this] { OnUpdateValues(); });
    Show(false); // arriving, the balances are read as they are
}

void HomeSceneTopStatusBarManager::OnDisable() {
    // The listener captures this component, so it must not outlive the enabled state; the handle
    // is zeroed because it names nothing after the removal.
    GameDataManager::onBalanceChanged.Remove(balanceListener);
    balanceListener = 0;
}

void HomeSceneTopStatusBarManager::OnUpdateValues() {
    Show(true);
}

void HomeSceneTopStatusBarManager::Show(bool counted) {
    CountingNumber::ShowOn(coinText.get(), Prefs::GetInt("totalCash", 0), counted);
    // Without a record the coin label keeps its last text, while the cash is still drawn.
    if (const GameData* data = GameDataManager::Record())
        CountingNumber::ShowOn(recordCoinText.get(), data->coins, counted);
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
    t.Field("recordCoinText", &HomeSceneTopStatusBarManager::recordCoinText);
    t.Method("OnUpdateValues", &HomeSceneTopStatusBarManager::OnUpdateValues);
    t.Method("OnClickBack", &HomeSceneTopStatusBarManager::OnClickBack);
    t.Method("OnClickSettings", &HomeSceneTopStatusBarManager::OnClickSettings);
}

DP_COMPONENT(HomeSceneTopStatusBarManager);

} // namespace dp
