#pragma once
#include "ads/BannerAdController.h"
#include "platform/engine/Hook.h"

namespace dp {

// The medium-rectangle banner at the bottom left: hidden until a panel shows it, and hidden again by every
// later load.
class BannerViewMrecController : public BannerAdController {
public:
    // Raised as the MREC shows: the windows shown with it move beside it in this frame, before anyone sees
    // them under it.
    static inline Event<> onShown;

    // Without a banner view this only starts the first load; the banner stays hidden until asked again.
    void ShowAd() override;
    static void Describe(TypeInfo<BannerViewMrecController>& t);

protected:
    const AdWords& Words() const override { return AdWords::Of(sdk::AdFormat::Mrec); }
    sdk::AdSize Size() const override { return sdk::AdSize::MediumRectangle(); }
    sdk::AdPosition Position() const override { return sdk::AdPosition::BottomLeft; }
    void OnBannerLoaded() override { HideAd(); }
};

} // namespace dp
