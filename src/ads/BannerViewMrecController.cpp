#include "ads/BannerViewMrecController.h"
#include "ads/AdSettings.h"

namespace dp {

std::string BannerViewMrecController::ProductionAdUnitId() const {
    return AdSettings::Get().mrecAdUnitId;
}

void BannerViewMrecController::ShowAd() {
    if (!ConsentAllowsAds()) return;
    if (!bannerView) {
        LoadAd();
        return;
    }
    ShowView();
}

void BannerViewMrecController::Describe(TypeInfo<BannerViewMrecController>& t) {
    DescribeCommon(t);
}

DP_COMPONENT(BannerViewMrecController);

} // namespace dp
