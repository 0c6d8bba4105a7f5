#pragma once
#include <memory>
#include "ads/FullScreenAdController.h"
#include "platform/sdk/InterstitialAd.h"

namespace dp {

// Interstitial advertisements, at level ends and on the level panel. A shown one is used up: the next show
// request loads a new one instead.
class InterstitialAdController : public FullScreenAdController {
public:
    std::shared_ptr<sdk::InterstitialAd> interstitialAd;

    void LoadAd() override { LoadInto(&InterstitialAdController::interstitialAd); }
    void ShowAd();
    void DestroyAd() override;
    static void Describe(TypeInfo<InterstitialAdController>& t);

protected:
    void OnStart() override { CheckAdUnitId(); }
    const AdWords& Words() const override { return AdWords::Of(sdk::AdFormat::Interstitial); }
    const sdk::FullScreenAd* Held() const override { return interstitialAd.get(); }
};

} // namespace dp
