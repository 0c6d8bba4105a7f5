#include "ads/RewardedAdController.h"
#include "ads/AdLines.h"

namespace dp {

void RewardedAdController::ShowAd(std::function<void()> callback) {
    if (!ConsentAllowsAds()) return;
    if (!rewardedAd || !rewardedAd->CanShowAd()) {
        LoadAd();
        Log::Error("Rewarded ad is not ready yet.");
        return;
    }
    Log::Info("Showing rewarded ad.");
    rewardedAd->Show([self = Ref<RewardedAdController>(this), callback](sdk::Reward reward) {
        if (self) self->is_adLoaded = false;
        Log::Info("Rewarded ad granted a reward: " + AmountText(reward.amount) + " " + reward.type);
        if (callback) callback();
    });
}

void RewardedAdController::DestroyAd() {
    DestroyHeld(Words(), rewardedAd);
}

void RewardedAdController::Describe(TypeInfo<RewardedAdController>& t) {
    DescribeCommon(t);
}

DP_COMPONENT(RewardedAdController);

} // namespace dp
