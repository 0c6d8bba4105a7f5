#include "ads/BannerViewMrecController.h"
#include "ads/AdSettings.h"
#include "platform/engine/Engine.h"
#include "ui_effects/BesideMrecBanner.h"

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
    // The windows shown with it move beside it in this frame, before anyone sees them under it.
    for (BesideMrecBanner* window : Engine::Get().FindAll<BesideMrecBanner>())
        window->Place();
}

void BannerViewMrecController::Describe(TypeInfo<BannerViewMrecController>& t) {
    DescribeCommon(t);
}

DP_COMPONENT(BannerViewMrecController);

} // namespace dp
