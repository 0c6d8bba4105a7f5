#pragma once
#include "ads/BannerAdController.h"

namespace dp {

// The medium-rectangle banner at the bottom left: hidden until a panel shows it, and hidden again by every
// later load.
class BannerViewMrecController : public BannerAdController {
public:
    // Without a banner view this only starts the first load; the banner stays hidden until asked again.
    void ShowAd() override;
    static void Describe(TypeInfo<BannerViewMrecController>& t);

protected:
    sdk::AdSize Size() const override { return sdk::AdSize::MediumRectangle(); }
    sdk::AdPosition Position() const override { return sdk::AdPosition::BottomLeft; }
    std::string ProductionAdUnitId() const override;
    void OnBannerLoaded() override { HideAd(); }
};

} // namespace dp
