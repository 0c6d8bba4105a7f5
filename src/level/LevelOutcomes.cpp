// The half of the level manager that ends or interrupts a run: pass, fail, pause, revive, rewards, and the
// ways out of the scene.
#include <array>
#include <limits>
#include "ads/GoogleMobileAdsController.h"
#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "core/LoadingManager.h"
#include "level/GameplaySceneManager.h"
#include "level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "ui_effects/CountingNumber.h"
#include "ui_effects/Notice.h"

namespace dp {
namespace {

GoogleMobileAdsController* Ads() {
    return GoogleMobileAdsController::instance.get();
}

void ShowMrec() {
    if (auto* ads = Ads()) ads->ShowMrecBanner();
}

// The one cash credit, and what it paid: the balance stops at the top of its range.
int64_t Credit(int64_t amount) {
    const int32_t before = Prefs::GetInt("totalCash", 0);
    return int64_t{GameDataManager::AddCash(amount)} - before;
}

// The scene is being left: no outcome panel may open under the loading panel.
bool Leaving() {
    return LoadingManager::instance && LoadingManager::instance->IsLoading();
}

} // namespace

// With an MREC banner loaded, the panel's buttons give way to a loading look-alike for a moment while the
// banner is on screen. Returns whether the caller must wait before EndInterlude.
bool LevelManager::StartInterlude() {
    GoogleMobileAdsController* ads = Ads();
    if (!ads || !ads->bannerViewMrecController || !ads->bannerViewMrecController->is_adLoaded) return false;
    SetPanel(panel_dummyLoading, true);
    SetPanel(pausePanel_contentBx, false);
    SetPanel(failPanel_contentBx, false);
    SetPanel(completePanel_contentBx, false);
    return true;
}

void LevelManager::EndInterlude() {
    SetPanel(panel_dummyLoading, false);
    if (auto* ads = Ads()) ads->HideMrecBanner();
}

// An offer that ends without a reward (none ready, the advertisement failing or left early) must leave its
// panel as it was: the time scale is 0 there and the buttons are the only way on.
Routine LevelManager::AfterInterlude(std::function<void()> then, bool restoresButtons) {
    const std::array<Ref<GameObject>, 3> boxes{pausePanel_contentBx, failPanel_contentBx,
                                               completePanel_contentBx};
    std::array<bool, 3> wasActive{};
    for (size_t i = 0; i < boxes.size(); ++i)
        wasActive[i] = boxes[i] && boxes[i]->activeSelf();
    if (StartInterlude()) {
        co_await WaitRealSeconds(panel_dummyLoadingTime);
        EndInterlude();
        if (restoresButtons)
            for (size_t i = 0; i < boxes.size(); ++i)
                if (wasActive[i] && boxes[i]) boxes[i]->SetActive(true);
    }
    then();
}

// The reward runs only once the player has earned it, and not at all once this manager is gone. Without a
// video to show, the button pressed says so.
void LevelManager::OfferRewarded(void (LevelManager::*reward)(), const Ref<GameObject>& offeredBy) {
    OfferRewardedVideo(
        [self = Ref<LevelManager>(this), reward] {
            if (self) (self.get()->*reward)();
        },
        offeredBy);
}

// A level that has ended runs out of time no more, so the revive offer cannot come over its pass or fail
// panel. It ends once: a second finish (two hooks, a drop after a fail) would pay or unlock again, or put a
// second panel over the first.
bool LevelManager::EndOnce(const char* outcome) {
    if (levelEnded) {
        Log::Warning(std::string("The level has ended already: ") + outcome + " is ignored");
        return false;
    }
    StopCountdown();
    levelEnded = true;
    return true;
}

void LevelManager::SetLevelComplete() {
    if (!EndOnce("a second completion")) return;
    currentLevel.onLevelComplete.Invoke();
    StartRoutine(LevelEndRoutine(LevelEnd::Pass, 2.0f));
    if (auto* ads = Ads()) ads->ShowInterstitial();
}

void LevelManager::ShowFailPanel() {
    if (!EndOnce("a fail")) return;
    StartRoutine(LevelEndRoutine(LevelEnd::Fail, 1.0f));
    if (auto* ads = Ads()) ads->ShowInterstitial();
}

Routine LevelManager::LevelEndRoutine(LevelEnd end, float delay) {
    co_await WaitRealSeconds(delay);
    if (end == LevelEnd::Pass)
        OpenPassPanel();
    else
        OpenFailPanel();
}

// A pass is paid even when the player has already left for another scene; only the panel stays shut. The
// panel counts up what the pass paid.
void LevelManager::OpenPassPanel() {
    RecordPass();
    if (Leaving()) return;
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    SetPanel(ui.revivePanel, false);
    SetPanel(ui.passPanel, true);
    completePanel_contentBx->SetActive(true);
    if (ui.passPanelCash) {
        ui.passPanelCash->Show(0);
        ui.passPanelCash->CountTo(cashPaid);
    }
    Time::timeScale = 0;
    ShowMrec();
}

// The reward, the unlock and the tutorial marks are stored as one step: all of them, or none. The record
// (which holds the tutorial mark of the scene) is saved then too.
void LevelManager::RecordPass() {
    const std::string tutorialKey = selectedMode + "_tutorial";
    const std::string unlockKey = selectedMode + "_unlockedLevelNo";
    Prefs::Together([&] {
        if (!Prefs::HasKey(tutorialKey)) {
            Prefs::SetInt(tutorialKey, 1);
            Log::Info(tutorialKey);
        }
        // Only the highest unlocked level opens the next one: replays and skipped-to levels unlock nothing. A
        // stored count below 0 reads as 0, or no pass would ever unlock again.
        if (currentLevelIndex == Prefs::GetIntWithin(unlockKey, 0, 0, std::numeric_limits<int32_t>::max()))
            Prefs::SetInt(unlockKey, currentLevelIndex + 1);
        cashPaid += Credit(currentLevel.reward);
        if (!Prefs::HasKey("tutorialPassed")) Prefs::SetInt("tutorialPassed", 1);
    });
    if (GameDataManager::instance) GameDataManager::instance->SaveGameData();
}

void LevelManager::OpenFailPanel() {
    if (Leaving()) return;
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    ui.revivePanel->SetActive(false);
    SetPanel(ui.failPanel, true);
    failPanel_contentBx->SetActive(true);
    Time::timeScale = 0;
}

void LevelManager::ShowPausePanel() {
    if (levelEnded || Leaving()) return; // the pass or fail panel is on its way, or the scene is being left
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    SetPanel(ui.pausePanel, true);
    SetPanel(ui.revivePanel, false);
    pausePanel_contentBx->SetActive(true);
    Time::timeScale = 0;
    AudioManager::Play("click");
    AudioListener::SetPause(true);
    ShowMrec();
}

void LevelManager::ShowRevivePanel() {
    if (levelEnded || Leaving()) return;
    uiManager->gameplaySceneUi.revivePanel->SetActive(true);
    Time::timeScale = 0;
    ShowMrec();
}

void LevelManager::ResumeGame() {
    StartRoutine(AfterInterlude([this] {
        SetPanel(uiManager->gameplaySceneUi.pausePanel, false);
        Time::timeScale = 1;
        AudioManager::Play("click");
        AudioListener::SetPause(false);
    }));
}

void LevelManager::GoToHomeScene() {
    StartRoutine(AfterInterlude([this] {
        Prefs::SetInt("ShowModeSelectionPanel", 1);
        LoadingManager::Load("home");
        AudioManager::Play("click");
        Time::timeScale = 1;
        AudioListener::SetPause(false);
    }));
}

void LevelManager::RestartGame() {
    StartRoutine(AfterInterlude([this] {
        LoadingManager::Load("gameplay");
        AudioManager::Play("click");
        Time::timeScale = 1;
        AudioListener::SetPause(false);
    }));
}

void LevelManager::NextLevel() {
    StartRoutine(AfterInterlude(
        [this] {
            if (GameDataManager::instance) {
                GameData& data = GameDataManager::instance->gameData;
                data.currentLevelIndex = FollowingLevelIndex(data.currentLevelIndex);
                Log::Info("_incrementedLevelIndex" + std::to_string(data.currentLevelIndex));
            }
            SetPanel(uiManager->gameplaySceneUi.passPanel, false);
            LoadingManager::Load("gameplay");
            Time::timeScale = 1;
            AudioListener::SetPause(false);
        },
        true));
}

void LevelManager::RevivePlayer_ShowAd() {
    StartRoutine(AfterInterlude(
        [this, pressed = Pressed()] { OfferRewarded(&LevelManager::RevivePlayer_AdReward, pressed); }, true));
}

void LevelManager::RevivePlayer_AdReward() {
    uiManager->gameplaySceneUi.revivePanel->SetActive(false);
    if (GameplaySceneManager::instance) {
        GameplaySceneManager& gsm = *GameplaySceneManager::instance;
        gsm.maxTime = currentLevel.completionTime;
        gsm.currentTime = currentLevel.completionTime;
        gsm.is_timeUp = false;
        gsm.check_countDown = true;
    }
    Time::timeScale = 1;
}

// Gems cost nothing yet, but the revive they buy must bring the game back as the advertisement's does.
void LevelManager::RevivePlayer_Gem() {
    if (auto* ads = Ads()) ads->HideMrecBanner();
    RevivePlayer_AdReward();
}

void LevelManager::DoubleReward_ShowAd() {
    if (doubleRewardPaid) return;
    StartRoutine(AfterInterlude(
        [this, pressed = Pressed()] { OfferRewarded(&LevelManager::DoubleReward_AdReward, pressed); }, true));
}

// Paid once a level: a second advertisement watched, or a callback run twice, pays nothing more.
void LevelManager::DoubleReward_AdReward() {
    if (doubleRewardPaid) return;
    doubleRewardPaid = true;
    SetPanel(doubleRewardButton, false);
    const int32_t oldCash = Prefs::GetInt("totalCash", 0);
    const int64_t paid = Credit(2 * int64_t{currentLevel.reward});
    const int64_t newCash = oldCash + paid;
    cashPaid += paid;
    doublRreward->SetActive(true);
    if (auto* text = doublRreward->GetComponent<Label>())
        text->SetText("Reward doubled! +" + CountingNumber::Text(paid));
    if (auto& cash = uiManager->gameplaySceneUi.passPanelCash) cash->CountTo(cashPaid);
    Log::Info("old cash " + std::to_string(oldCash) + " reward value " + std::to_string(currentLevel.reward) +
              " & new cash after double reward " + std::to_string(newCash));
}

void LevelManager::SkipLevel_ShowAd() {
    StartRoutine(AfterInterlude(
        [this, pressed = Pressed()] { OfferRewarded(&LevelManager::SkipLevel_AdReward, pressed); }, true));
}

void LevelManager::SkipLevel_AdReward() {
    NextLevel();
}

// An open-world fare: paid as the passenger gets out, and shown for a moment over the ride that follows.
void LevelManager::PayFare() {
    PayFareOf(currentLevel.reward);
}

void LevelManager::PayFareOf(int32_t fare) {
    const int64_t paid = Credit(fare);
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    if (ui.farePaidPanel) ui.farePaidPanel->Show();
    if (ui.farePaidCash) {
        ui.farePaidCash->Show(0);
        ui.farePaidCash->CountTo(paid);
    }
}

// The control the player pressed for an offer: a message that the offer cannot be made goes on it.
Ref<GameObject> LevelManager::Pressed() {
    return Ref<GameObject>(EventSystem::Selected());
}

} // namespace dp
