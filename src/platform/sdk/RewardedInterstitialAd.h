/*
 * Offers the rewarded interstitial format on top of the shared full-screen flow, which handles
 * loading, the countdown and the reward.
 */
#pragma once
#include "platform/sdk/FullScreenAd.h"

namespace dp::sdk {

class RewardedInterstitialAd : public FullScreenAd {
public:
    static void
    Load(const std::string& adUnitId, const AdRequest&,
         std::function<void(std::shared_ptr<RewardedInterstitialAd>, const LoadAdError*)> answer) {
        LoadAs<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, adUnitId, std::move(answer));
    }
    void Show(std::function<void(Reward)> userEarnedReward) { Present(std::move(userEarnedReward)); }

private:
    // Lets LoadAs reach the private constructor, so instances come only from a load.
    friend class FullScreenAd;
    RewardedInterstitialAd(std::string adUnitId, ResponseInfo response)
        : FullScreenAd(AdFormat::RewardedInterstitial, std::move(adUnitId), std::move(response)) {}
};

} // namespace dp::sdk
