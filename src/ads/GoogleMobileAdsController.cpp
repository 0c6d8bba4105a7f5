#include "ads/GoogleMobileAdsController.h"
#include "platform/engine/Engine.h"

namespace dp {

void GoogleMobileAdsController::OnCreate() {
    // A later scene's copy gives way to the one that has served since the first scene.
    if (instance && instance.get() != this) {
        Destroy(this);
        return;
    }
    instance = Ref<GoogleMobileAdsController>(this);
    KeepAcrossScenes(gameObject());
}

// An unset controller is skipped: the format may not be configured in this build.
void GoogleMobileAdsController::ShowBanner() {
    if (bannerViewController) bannerViewController->ShowAd();
}

void GoogleMobileAdsController::HideBanner() {
    if (bannerViewController) bannerViewController->HideAd();
}

void GoogleMobileAdsController::ShowMrecBanner() {
    if (bannerViewMrecController) bannerViewMrecController->ShowAd();
}

void GoogleMobileAdsController::HideMrecBanner() {
    if (bannerViewMrecController) bannerViewMrecController->HideAd();
}

void GoogleMobileAdsController::ShowAppOpen() {
    if (appOpenAdController) appOpenAdController->ShowAd();
}

void GoogleMobileAdsController::ShowInterstitial() {
    if (interstitialAdController) interstitialAdController->ShowAd();
}

void GoogleMobileAdsController::ShowRewardedAd(std::function<void()> callback) {
    if (rewardedAdController) rewardedAdController->ShowAd(std::move(callback));
}

void GoogleMobileAdsController::Describe(TypeInfo<GoogleMobileAdsController>& t) {
    t.Field("appOpenAdController", &GoogleMobileAdsController::appOpenAdController);
    t.Field("bannerViewController", &GoogleMobileAdsController::bannerViewController);
    t.Field("bannerViewMrecController", &GoogleMobileAdsController::bannerViewMrecController);
    t.Field("interstitialAdController", &GoogleMobileAdsController::interstitialAdController);
    t.Field("rewardedAdController", &GoogleMobileAdsController::rewardedAdController);
    t.Method("ShowBanner", &GoogleMobileAdsController::ShowBanner);
    t.Method("HideBanner", &GoogleMobileAdsController::HideBanner);
    t.Method("ShowMrecBanner", &GoogleMobileAdsController::ShowMrecBanner);
    t.Method("HideMrecBanner", &GoogleMobileAdsController::HideMrecBanner);
}

DP_COMPONENT(GoogleMobileAdsController);

} // namespace dp
