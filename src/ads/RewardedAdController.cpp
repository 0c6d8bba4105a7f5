/*
 * Answers a show request with callback when a reward is granted, or with cannotShow when nothing
 * can go on screen. A failed check answers at once; otherwise cannotShow waits in whenCannotShow
 * until the presentation fails or the advertisement closes.
 */
#include "ads/RewardedAdController.h"
#include <utility>
#include "ads/AdLines.h"

namespace dp {

void RewardedAdController::ShowAd(std::function<void()> callback, std::function<void()> cannotShow) {
    // Drops what an earlier request left, so a late failure cannot answer the wrong caller.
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
    // Stored before Show, in case the failure is reported during that call.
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
    // The exchange empties the member before the call, so cannotShow runs once and may itself call
    // ShowAd without its new callback being wiped.
    if (auto cannotShow = std::exchange(whenCannotShow, nullptr)) cannotShow();
}

void RewardedAdController::DestroyAd() {
    DestroyHeld(Words(), rewardedAd);
}

void RewardedAdController::Describe(TypeInfo<RewardedAdController>& t) {
    DescribeCommon(t);
}

DP_COMPONENT(RewardedAdController);

} // namespace dp
