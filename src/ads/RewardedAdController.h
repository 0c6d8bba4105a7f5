#pragma once
#include <functional>
#include <memory>
#include "ads/FullScreenAdController.h"
#include "platform/sdk/RewardedAd.h"

namespace dp {

// Rewarded advertisements: every reward in the game (revive, double reward, skip, free cash) is paid through
// ShowAd's callback, which runs once, only when the player has watched to the end.
class RewardedAdController : public FullScreenAdController {
public:
    std::shared_ptr<sdk::RewardedAd> rewardedAd;

    void LoadAd() override { LoadInto(&RewardedAdController::rewardedAd); }
    // Shows the loaded advertisement; when none can be shown, starts a load, logs it and never calls back.
    // `cannotShow` (may be null) runs instead when no advertisement can go on screen: at once when none is
    // ready or consent is not gathered, or as the one shown fails to open. Leaving a video early is no
    // such case.
    void ShowAd(std::function<void()> callback, std::function<void()> cannotShow = {});
    void DestroyAd() override;
    static void Describe(TypeInfo<RewardedAdController>& t);

protected:
    void OnStart() override { CheckAdUnitId(); }
    const AdWords& Words() const override { return AdWords::Of(sdk::AdFormat::Rewarded); }
    const sdk::FullScreenAd* Held() const override { return rewardedAd.get(); }
    void OnContentClosed() override;
    void OnShowFailed() override;

private:
    std::function<void()> whenCannotShow; // of the presentation under way
};

} // namespace dp
