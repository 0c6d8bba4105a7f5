#pragma once
#include "platform/sdk/FullScreenAd.h"

namespace dp::sdk {

class RewardedAd : public FullScreenAd {
public:
    static void Load(const std::string& adUnitId, const AdRequest&,
                     std::function<void(std::shared_ptr<RewardedAd>, const LoadAdError*)> answer) {
        LoadAs<RewardedAd>(AdFormat::Rewarded, adUnitId, std::move(answer));
    }
    // `userEarnedReward` runs once the player has watched to the end, and never when they leave early.
    void Show(std::function<void(Reward)> userEarnedReward) { Present(std::move(userEarnedReward)); }

private:
    friend class FullScreenAd;
    RewardedAd(std::string adUnitId, ResponseInfo response)
        : FullScreenAd(AdFormat::Rewarded, std::move(adUnitId), std::move(response)) {}
};

} // namespace dp::sdk
