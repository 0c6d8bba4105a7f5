#include "ads/NativeOverlayAdController.h"
#include "ads/AdLines.h"
#include "ads/AdSettings.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "platform/engine/Log.h"

namespace dp {

namespace {
// Nothing is loaded or shown before consent has been gathered.
bool ConsentAllowsAds() {
    return GoogleMobileAdsConsentController::AllowsAds("Native Overlay ad");
}
} // namespace

void NativeOverlayAdController::OnStart() {
    adUnitId = use_testId ? "ca-app-pub-3940256099942544/2247696110" : AdSettings::Get().nativeAdUnitId;
    LoadAd();
}

void NativeOverlayAdController::LoadAd() {
    if (!ConsentAllowsAds()) return;
    DestroyAd();
    Log::Info("Loading native overlay ad.");
    sdk::NativeOverlayAd::Load(adUnitId, sdk::AdRequest{}, Option,
                               [self = Ref<NativeOverlayAdController>(this)](
                                   std::shared_ptr<sdk::NativeOverlayAd> ad, const sdk::LoadAdError* error) {
                                   if (self) self->TakeLoadAnswer(std::move(ad), error);
                               });
}

void NativeOverlayAdController::TakeLoadAnswer(std::shared_ptr<sdk::NativeOverlayAd> ad,
                                               const sdk::LoadAdError* error) {
    if (error || !ad) {
        Log::Error(
            error ? "Native Overlay ad failed to load an ad with error : " + error->ToString()
                  : "Unexpected error: Native Overlay ad load event fired with  null ad and null error.");
        is_adLoaded = false;
        return;
    }
    Log::Info("Native Overlay ad loaded with response : " + ResponseText(ad->GetResponseInfo()));
    _nativeOverlayAd = std::move(ad);
    is_adLoaded = true;
    RenderAd();
    RegisterEventHandlers(*_nativeOverlayAd);
}

void NativeOverlayAdController::RegisterEventHandlers(sdk::NativeOverlayAd& ad) {
    ad.OnAdPaid.Add([](sdk::AdValue v) { Log::Info("Native Overlay ad paid " + PaidText(v) + "."); });
    ad.OnAdImpressionRecorded.Add([] { Log::Info("Native Overlay ad recorded an impression."); });
    ad.OnAdClicked.Add([] { Log::Info("Native Overlay ad was clicked."); });
    ad.OnAdFullScreenContentOpened.Add([] { Log::Info("Native Overlay ad full screen content opened."); });
    ad.OnAdFullScreenContentClosed.Add([] { Log::Info("Native Overlay ad full screen content closed."); });
}

void NativeOverlayAdController::RenderAd() {
    if (!_nativeOverlayAd) return;
    Log::Info("Rendering Native Overlay ad.");
    _nativeOverlayAd->RenderTemplate(Style, sdk::AdPosition::Bottom);
}

void NativeOverlayAdController::ShowAd() {
    if (!_nativeOverlayAd || !ConsentAllowsAds()) return;
    Log::Info("Showing Native Overlay ad.");
    _nativeOverlayAd->Show();
    is_adLoaded = false;
}

void NativeOverlayAdController::HideAd() {
    if (!_nativeOverlayAd) return;
    Log::Info("Hiding Native Overlay ad.");
    _nativeOverlayAd->Hide();
}

void NativeOverlayAdController::DestroyAd() {
    if (!_nativeOverlayAd) return;
    Log::Info("Destroying Native Overlay ad.");
    _nativeOverlayAd->Destroy();
    _nativeOverlayAd.reset();
}

void NativeOverlayAdController::LogResponseInfo() {
    if (_nativeOverlayAd && _nativeOverlayAd->GetResponseInfo())
        Log::Info(_nativeOverlayAd->GetResponseInfo()->ToString());
}

void NativeOverlayAdController::Describe(TypeInfo<NativeOverlayAdController>& t) {
    t.Field("adUnitId", &NativeOverlayAdController::adUnitId);
    t.Field("use_testId", &NativeOverlayAdController::use_testId);
    t.Field("is_adLoaded", &NativeOverlayAdController::is_adLoaded);
    t.Field("AdPlacmentTarget", &NativeOverlayAdController::AdPlacmentTarget);
    t.Method("LoadAd", &NativeOverlayAdController::LoadAd);
    t.Method("RenderAd", &NativeOverlayAdController::RenderAd);
    t.Method("ShowAd", &NativeOverlayAdController::ShowAd);
    t.Method("HideAd", &NativeOverlayAdController::HideAd);
    t.Method("DestroyAd", &NativeOverlayAdController::DestroyAd);
    t.Method("LogResponseInfo", &NativeOverlayAdController::LogResponseInfo);
}

DP_COMPONENT(NativeOverlayAdController);

} // namespace dp
