#include "ads/AppOpenAdController.h"
#include "ads/AdSettings.h"
#include "ads/GoogleMobileAdsController.h"
#include "core/LoadingManager.h"
#include "core/SplashManager.h"
#include "platform/engine/DeviceClock.h"

namespace dp {

const FullScreenAdController::Words& AppOpenAdController::Texts() const {
    static const Words words{"App open ad",
                             "Loading app open ad.",
                             "Unexpected error: App open ad load event fired with  null ad and null error.",
                             "Destroying app open ad.",
                             "ca-app-pub-3940256099942544/9257395921",
                             true};
    return words;
}

std::string AppOpenAdController::ProductionAdUnitId() const {
    return AdSettings::Get().appOpenAdUnitId;
}

void AppOpenAdController::LoadAd() {
    if (!ConsentAllowsAds()) return;
    DestroyAd();
    Log::Info(Texts().loading);
    sdk::AppOpenAd::Load(adUnitId, sdk::AdRequest{},
                         [self = Ref<AppOpenAdController>(this)](std::shared_ptr<sdk::AppOpenAd> ad,
                                                                 const sdk::LoadAdError* error) {
                             if (!self || !self->TakeLoadAnswer(ad.get(), error)) return;
                             self->appOpenAd = ad;
                             self->expireTime = DeviceClock::NowLocalSeconds() + TIMEOUT;
                             self->RegisterEventHandlers(*ad);
                         });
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
    DestroyHeld(appOpenAd);
}

// Closing the advertisement at the splash is what takes the player home; later closings only reload.
void AppOpenAdController::OnContentClosed() {
    isShowingAd = false;
    LoadAd();
    After(3, [this] { ShowAvailableBanner(); });
    if (SplashManager::instance && SplashManager::instance->can_loadMainMenu) LoadingManager::Load("home");
}

void AppOpenAdController::ShowAvailableBanner() {
    if (GoogleMobileAdsController::instance) GoogleMobileAdsController::instance->ShowBanner();
}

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
