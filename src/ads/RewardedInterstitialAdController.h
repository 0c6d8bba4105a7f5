#pragma once
#include <memory>
#include "ads/FullScreenAdController.h"
#include "platform/engine/Hook.h"
#include "platform/sdk/RewardedInterstitialAd.h"

namespace dp {

// Rewarded interstitial advertisements. No game code loads or shows one; a scene may wire its operations and
// listen to `onRewardGranted`.
class RewardedInterstitialAdController : public FullScreenAdController {
public:
    std::shared_ptr<sdk::RewardedInterstitialAd> rewardedInterstitialAd;
    Hook<> onRewardGranted;

    void LoadAd() override { LoadInto(&RewardedInterstitialAdController::rewardedInterstitialAd); }
    void ShowAd();
    void DestroyAd() override;
    static void Describe(TypeInfo<RewardedInterstitialAdController>& t);

protected:
    void OnStart() override { CheckAdUnitId(); }
    const AdWords& Words() const override { return AdWords::Of(sdk::AdFormat::RewardedInterstitial); }
    const sdk::FullScreenAd* Held() const override { return rewardedInterstitialAd.get(); }
};

} // namespace dp
