// The half of the home menu that answers the player's choices: mode, challenge and level, the item and shop
// buttons, the store links, the free-coins advertisement and the quit question.
#include "ads/GoogleMobileAdsController.h"
#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "core/LoadingManager.h"
#include "home/ControlHelpers.h"
#include "home/HomeSceneManager.h"
#include "home/ItemSelection.h"
#include "home/RewardDate.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "ui_effects/Notice.h"

namespace dp {

namespace {
// The reward may arrive when nothing of the home scene is left to thank: it only needs the store and the
// bars.
void AddAdCoins() {
    const int32_t before = Prefs::GetInt("totalCash", 0);
    const int32_t after = GameDataManager::AddCash(HomeSceneManager::kGetCoinsReward);
    Log::Info("old cash " + std::to_string(before) + " reward value " +
              std::to_string(HomeSceneManager::kGetCoinsReward) + " & new cash after double reward " +
              std::to_string(after));
}
} // namespace

void HomeSceneManager::SelectMode() {
    if (GameData* data = GameDataManager::Record()) data->selectedMode = ControlHelpers::SelectedName();
    ShowChallengeSelectionPanel();
    AudioManager::Play("click");
}

void HomeSceneManager::SelectChallenge() {
    GameData* data = GameDataManager::Record();
    if (data) {
        data->selectedChallenge = ControlHelpers::SelectedName();
        if (data->selectedMode == "story mode")
            ShowLevelSelectionPanel();
        else if (data->selectedMode == "open world mode")
            PlayGame();
    }
    AudioManager::Play("click");
}

void HomeSceneManager::SelectLevel() {
    int32_t level = 0;
    if (!ControlHelpers::ParseIndex(ControlHelpers::SelectedName(), level)) level = 0;
    currentLevelNo = level;
    Log::Info("currentLevelNo_" + std::to_string(currentLevelNo));
    if (GameData* data = GameDataManager::Record()) data->currentLevelIndex = currentLevelNo;
    LoadingManager::Load("gameplay");
    AudioManager::Play("click");
}

void HomeSceneManager::PlayGame() {
    SetPanel(uiManager->mainMenuUi.backBtnTopBar, false);
    LoadingManager::Load("gameplay");
}

void HomeSceneManager::Select_BuyItem() {
    if (ItemSelection::instance) ItemSelection::instance->Select_BuyItem();
    AudioManager::Play("gunShot");
}

void HomeSceneManager::SelectItemIndex() {
    if (ItemSelection::instance) ItemSelection::instance->SelectItemIndex();
    AudioManager::Play("gunReload");
}

// Nothing is sold for real money: the shop's buttons only answer with a click.
void HomeSceneManager::SelectIAPCatalog() {
    AudioManager::Play("click");
}

void HomeSceneManager::IAPPurchase() {
    AudioManager::Play("click");
}

void HomeSceneManager::MoreGamesURL() {
    if (ApplicationManager::instance) ApplicationManager::instance->MoreGames();
}

void HomeSceneManager::RateUsURL() {
    if (ApplicationManager::instance) ApplicationManager::instance->RateUs();
}

void HomeSceneManager::GetCoins_ShowAd() {
    OfferRewardedVideo([] { AddAdCoins(); }, Ref<GameObject>(EventSystem::Selected()));
}

void HomeSceneManager::GetCoins_AdReward() {
    AddAdCoins();
}

void HomeSceneManager::OnQuitPanelQuerie(bool quit) {
    if (quit) {
        AppServices::Get().Quit();
    } else {
        ShowMainMenuPanel();
        if (auto* ads = GoogleMobileAdsController::instance.get()) ads->HideMrecBanner();
    }
    AudioManager::Play("click");
}

void HomeSceneManager::CheckForDailyRewardPanel() {
    GameData* data = GameDataManager::Record();
    if (!data) return;
    if (RewardDate::Due(data->dailyRewardLastLogin)) SetPanel(uiManager->mainMenuUi.dailyRewardPanel, true);
}

} // namespace dp
