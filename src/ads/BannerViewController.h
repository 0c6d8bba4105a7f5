#pragma once
#include <vector>
#include "ads/BannerAdController.h"
#include "platform/engine/Hook.h"

namespace dp {

// The standard banner at the top right, shown whenever it has an advertisement; the screen's safe-area
// elements move below it.
class BannerViewController : public BannerAdController {
public:
    // Raised by each load once the banner shows, with `screenSafeArea` emptied: the safe-area elements list
    // themselves there and fit below the banner.
    static inline Event<BannerViewController&> onAdLoaded;
    std::vector<Ref<Component>> screenSafeArea; // found at the last load

    void ShowAd() override;
    static void Describe(TypeInfo<BannerViewController>& t);

protected:
    const AdWords& Words() const override { return AdWords::Of(sdk::AdFormat::Banner); }
    sdk::AdSize Size() const override { return sdk::AdSize::Banner(); }
    sdk::AdPosition Position() const override { return sdk::AdPosition::TopRight; }
    void OnBannerLoaded() override;
};

} // namespace dp
