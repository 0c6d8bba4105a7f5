/*
 * Shows the MREC on request and raises onShown only after ShowView, so the path that merely starts
 * a load moves no windows.
 */
#include "ads/BannerViewMrecController.h"

namespace dp {

void BannerViewMrecController::ShowAd() {
    if (!ConsentAllowsAds()) return;
    if (!bannerView) {
        LoadAd();
        return;
    }
    ShowView();
    onShown.Invoke();
}

void BannerViewMrecController::Describe(TypeInfo<BannerViewMrecController>& t) {
    DescribeCommon(t);
}

DP_COMPONENT(BannerViewMrecController);

} // namespace dp
