#pragma once
#include <vector>
#include "ads/BannerAdController.h"

namespace dp {

class ScreenSafeArea;

// The standard banner at the top right, shown whenever it has an advertisement; the screen's safe-area
// elements move below it.
class BannerViewController : public BannerAdController {
public:
    std::vector<Ref<ScreenSafeArea>> screenSafeArea; // found at the last load

    void ShowAd() override;
    static void Describe(TypeInfo<BannerViewController>& t);

protected:
    sdk::AdSize Size() const override { return sdk::AdSize::Banner(); }
    sdk::AdPosition Position() const override { return sdk::AdPosition::TopRight; }
    std::string ProductionAdUnitId() const override;
    void OnBannerLoaded() override;
};

} // namespace dp
