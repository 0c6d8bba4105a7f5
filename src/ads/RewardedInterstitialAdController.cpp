#include "ads/RewardedInterstitialAdController.h"
#include "ads/AdLines.h"
#include "ads/AdSettings.h"

namespace dp {

const FullScreenAdController::Words& RewardedInterstitialAdController::Texts() const {
    static const Words words{
        "Rewarded interstitial ad",
        "Loading rewarded interstitial ad.",
        "Unexpected error: Rewarded interstitial load event fired with null ad and null error.",
        "Destroying rewarded interstitial ad.",
        "ca-app-pub-3940256099942544/5354046379",
        true};
    return words;
}

std::string RewardedInterstitialAdController::ProductionAdUnitId() const {
    return AdSettings::Get().rewardedInterstitialAdUnitId;
}

void RewardedInterstitialAdController::LoadAd() {
    if (!ConsentAllowsAds()) return;
    DestroyAd();
    Log::Info(Texts().loading);
    sdk::RewardedInterstitialAd::Load(
        adUnitId, sdk::AdRequest{},
        [self = Ref<RewardedInterstitialAdController>(this)](std::shared_ptr<sdk::RewardedInterstitialAd> ad,
                                                             const sdk::LoadAdError* error) {
            if (!self || !self->TakeLoadAnswer(ad.get(), error)) return;
            self->rewardedInterstitialAd = ad;
            self->RegisterEventHandlers(*ad);
        });
}

void RewardedInterstitialAdController::ShowAd() {
    if (!ConsentAllowsAds()) return;
    if (!rewardedInterstitialAd || !rewardedInterstitialAd->CanShowAd()) {
        LoadAd();
        Log::Error("Rewarded interstitial ad is not ready yet.");
        return;
    }
    rewardedInterstitialAd->Show([self = Ref<RewardedInterstitialAdController>(this)](sdk::Reward reward) {
        if (!self) return;
        self->is_adLoaded = false;
        Log::Info("Rewarded interstitial ad rewarded : " + AmountText(reward.amount));
        self->onRewardGranted.Invoke();
    });
}

void RewardedInterstitialAdController::DestroyAd() {
    DestroyHeld(rewardedInterstitialAd);
}

void RewardedInterstitialAdController::Describe(TypeInfo<RewardedInterstitialAdController>& t) {
    DescribeCommon(t);
    t.Field("onRewardGranted", &RewardedInterstitialAdController::onRewardGranted);
    t.Method("ShowAd", &RewardedInterstitialAdController::ShowAd);
}

DP_COMPONENT(RewardedInterstitialAdController);

} // namespace dp
