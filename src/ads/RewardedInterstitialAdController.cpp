/*
 * Shows the held rewarded interstitial once consent allows it and passes an earned reward on
 * through `onRewardGranted`; a call that finds none ready starts a load and returns without
 * showing anything.
 */
#include "ads/RewardedInterstitialAdController.h"
#include "ads/AdLines.h"

namespace dp {

void RewardedInterstitialAdController::ShowAd() {
    if (!ConsentAllowsAds()) return;
    if (!rewardedInterstitialAd || !rewardedInterstitialAd->CanShowAd()) {
        LoadAd();
        Log::Error("Rewarded interstitial ad is not ready yet.");
        return;
    }
    // The reward arrives later, when this component may be gone, so the callback holds a Ref and
    // checks it before touching any member.
    rewardedInterstitialAd->Show([self = Ref<RewardedInterstitialAdController>(this)](sdk::Reward reward) {
        if (!self) return;
        self->is_adLoaded = false;
        Log::Info("Rewarded interstitial ad rewarded : " + AmountText(reward.amount));
        self->onRewardGranted.Invoke();
    });
}

void RewardedInterstitialAdController::DestroyAd() {
    DestroyHeld(Words(), rewardedInterstitialAd);
}

void RewardedInterstitialAdController::Describe(TypeInfo<RewardedInterstitialAdController>& t) {
    DescribeCommon(t);
    t.Field("onRewardGranted", &RewardedInterstitialAdController::onRewardGranted);
    t.Method("ShowAd", &RewardedInterstitialAdController::ShowAd);
}

DP_COMPONENT(RewardedInterstitialAdController);

} // namespace dp
