#include "ads/AppOpenAdController.h"
#include "ads/AdLines.h"
#include "ads/GoogleMobileAdsController.h"
#include "platform/engine/DeviceClock.h"

namespace dp {

void AppOpenAdController::OnAdLoaded() {
    expireTime = DeviceClock::NowLocalSeconds() + TIMEOUT;
}

void AppOpenAdController::ShowAd() {
    if (!ConsentAllowsAds()) return;
    if (!appOpenAd || !appOpenAd->CanShowAd() || DeviceClock::NowLocalSeconds() >= expireTime) {
        LoadAd();
        return;
    }
    Log::Info("Showing app open ad.");
    if (GoogleMobileAdsController* ads = GoogleMobileAdsController::instance.get())
        if (ads->bannerViewController) ads->bannerViewController->HideAd();
    isShowingAd = true;
    appOpenAd->Show();
}

// A destroyed advertisement is off the screen and will never report closing: the splash must not wait for it.
void AppOpenAdController::DestroyAd() {
    if (appOpenAd) isShowingAd = false;
    DestroyHeld(Words(), appOpenAd);
}

// Closing the advertisement at the splash is what takes the player home; later closings only reload.
void AppOpenAdController::OnContentClosed() {
    isShowingAd = false;
    LoadAd();
    After(3, [this] { ShowAvailableBanner(); });
    onClosed.Invoke();
}

void AppOpenAdController::ShowAvailableBanner() {
    if (GoogleMobileAdsController::instance) GoogleMobileAdsController::instance->ShowBanner();
}

// A return is logged only after a loss of focus was seen, so a first focus event at launch passes
// silently.
void AppOpenAdController::OnAppFocus(bool focused) {
    if (!focusSubscribed) return;
    if (!focused) {
        Log::Info("App is now in the background.");
        isAppInBackground = true;
    } else if (isAppInBackground) {
        Log::Info("App returned from background.");
        isAppInBackground = false;
    }
}

void AppOpenAdController::Describe(TypeInfo<AppOpenAdController>& t) {
    DescribeCommon(t);
    t.Field("isAppInBackground", &AppOpenAdController::isAppInBackground);
    t.Field("isShowingAd", &AppOpenAdController::isShowingAd);
    t.Method("ShowAd", &AppOpenAdController::ShowAd);
}

DP_COMPONENT(AppOpenAdController);

} // namespace dp
