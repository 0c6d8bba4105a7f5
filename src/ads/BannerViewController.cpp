/*
 * Each load tries to show the banner, then empties the safe-area list before raising the event,
 * since listeners add themselves while it runs and a later clear would lose them.
 */
#include "ads/BannerViewController.h"

namespace dp {

void BannerViewController::ShowAd() {
    if (bannerView && ConsentAllowsAds()) ShowView();
}

void BannerViewController::OnBannerLoaded() {
    ShowAd();
    screenSafeArea.clear();
    onAdLoaded.Invoke(*this);
}

void BannerViewController::Describe(TypeInfo<BannerViewController>& t) {
    DescribeCommon(t);
    t.Field("screenSafeArea", &BannerViewController::screenSafeArea);
}

DP_COMPONENT(BannerViewController);

} // namespace dp
