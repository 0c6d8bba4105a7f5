#include "ads/BannerViewController.h"
#include "ads/AdSettings.h"
#include "platform/engine/Engine.h"
#include "ui_effects/ScreenSafeArea.h"

namespace dp {

std::string BannerViewController::ProductionAdUnitId() const {
    return AdSettings::Get().bannerAdUnitId;
}

void BannerViewController::ShowAd() {
    if (bannerView && ConsentAllowsAds()) ShowView();
}

void BannerViewController::OnBannerLoaded() {
    ShowAd();
    screenSafeArea.clear();
    for (ScreenSafeArea* area : Engine::Get().FindAll<ScreenSafeArea>())
        if (area->isActiveAndEnabled()) screenSafeArea.emplace_back(area);
    for (const Ref<ScreenSafeArea>& area : screenSafeArea)
        if (area) area->CheckRenderArea();
}

void BannerViewController::Describe(TypeInfo<BannerViewController>& t) {
    DescribeCommon(t);
    t.Field("screenSafeArea", &BannerViewController::screenSafeArea);
}

DP_COMPONENT(BannerViewController);

} // namespace dp
