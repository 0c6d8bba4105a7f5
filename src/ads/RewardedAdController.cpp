#include "ads/RewardedAdController.h"
#include <utility>
#include "ads/AdLines.h"
#include "ads/AdSettings.h"

namespace dp {

const FullScreenAdController::Words& RewardedAdController::Texts() const {
    static const Words words{"Rewarded ad",
                             "Loading rewarded ad.",
                             "Unexpected error: Rewarded load event fired with null ad and null error.",
                             "Destroying rewarded ad.",
                             "ca-app-pub-3940256099942544/5224354917",
                             true};
    return words;
}

std::string RewardedAdController::ProductionAdUnitId() const {
    return AdSettings::Get().rewardedAdUnitId;
}

void RewardedAdController::LoadAd() {
    if (!ConsentAllowsAds()) return;
    DestroyAd();
    Log::Info(Texts().loading);
    sdk::RewardedAd::Load(adUnitId, sdk::AdRequest{},
                          [self = Ref<RewardedAdController>(this)](std::shared_ptr<sdk::RewardedAd> ad,
                                                                   const sdk::LoadAdError* error) {
                              if (!self || !self->TakeLoadAnswer(ad.get(), error)) return;
                              self->rewardedAd = ad;
                              self->RegisterEventHandlers(*ad);
                          });
}

void RewardedAdController::ShowAd(std::function<void()> callback, std::function<void()> cannotShow) {
    whenCannotShow = nullptr;
    if (!ConsentAllowsAds()) {
        if (cannotShow) cannotShow();
        return;
    }
    if (!rewardedAd || !rewardedAd->CanShowAd()) {
        LoadAd();
        Log::Error("Rewarded ad is not ready yet.");
        if (cannotShow) cannotShow();
        return;
    }
    Log::Info("Showing rewarded ad.");
    whenCannotShow = std::move(cannotShow);
    rewardedAd->Show([self = Ref<RewardedAdController>(this), callback](sdk::Reward reward) {
        if (self) self->is_adLoaded = false;
        Log::Info("Rewarded ad granted a reward: " + AmountText(reward.amount) + " " + reward.type);
        if (callback) callback();
    });
}

void RewardedAdController::OnContentClosed() {
    whenCannotShow = nullptr;
    LoadAd();
}

void RewardedAdController::OnShowFailed() {
    if (auto cannotShow = std::exchange(whenCannotShow, nullptr)) cannotShow();
}

void RewardedAdController::DestroyAd() {
    DestroyHeld(rewardedAd);
}

void RewardedAdController::Describe(TypeInfo<RewardedAdController>& t) {
    DescribeCommon(t);
}

DP_COMPONENT(RewardedAdController);

} // namespace dp
