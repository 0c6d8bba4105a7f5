/*
 * Loads one native overlay at start, renders it from the template as soon as it arrives, and then
 * lets it be shown, hidden or destroyed. The methods that act on the overlay test
 * _nativeOverlayAd, not is_adLoaded, so they do nothing until a load has succeeded.
 */
#include "ads/NativeOverlayAdController.h"
#include "ads/AdLines.h"

namespace dp {

void NativeOverlayAdController::OnStart() {
    CheckAdUnitId();
    LoadAd();
}

void NativeOverlayAdController::LoadAd() {
    if (!ConsentAllowsAds()) return;
    // Done before the request, so an overlay about to be replaced does not stay on screen with
    // nothing left pointing to it.
    DestroyAd();
    Log::Info(Words().loading);
    sdk::NativeOverlayAd::Load(adUnitId, sdk::AdRequest{}, Option,
                               [self = Ref<NativeOverlayAdController>(this)](
                                   std::shared_ptr<sdk::NativeOverlayAd> ad, const sdk::LoadAdError* error) {
                                   // The answer can come after the component is destroyed; it is
                                   // then dropped without a log line.
                                   if (self) self->TakeLoadAnswer(std::move(ad), error);
                               });
}

void NativeOverlayAdController::TakeLoadAnswer(std::shared_ptr<sdk::NativeOverlayAd> ad,
                                               const sdk::LoadAdError* error) {
    // Reads the response from ad while it still owns the advertisement, before the move below
    // empties it.
    is_adLoaded = LogLoadAnswer(Words(), ad != nullptr, ad ? ad->GetResponseInfo() : nullptr, error);
    if (!is_adLoaded) return;
    _nativeOverlayAd = std::move(ad);
    // Must follow the move, since RenderAd works on the member and returns at once when it is
    // null. For the same reason the handlers are attached through the member, not through ad.
    RenderAd();
    LogAdEvents(*_nativeOverlayAd, Words());
}

void NativeOverlayAdController::RenderAd() {
    if (!_nativeOverlayAd) return;
    Log::Info("Rendering Native Overlay ad.");
    _nativeOverlayAd->RenderTemplate(Style, sdk::AdPosition::Bottom);
}

void NativeOverlayAdController::ShowAd() {
    // Without an overlay this returns quietly and starts no load, unlike the interstitial's
    // ShowAd.
    if (!_nativeOverlayAd || !ConsentAllowsAds()) return;
    Log::Info("Showing Native Overlay ad.");
    _nativeOverlayAd->Show();
    // The overlay itself is kept, so after HideAd it can be shown again although the flag is
    // false.
    is_adLoaded = false;
}

void NativeOverlayAdController::HideAd() {
    // Hiding asks for no consent, so an overlay can be taken off the screen even if consent has
    // since been reset.
    if (!_nativeOverlayAd) return;
    Log::Info("Hiding Native Overlay ad.");
    _nativeOverlayAd->Hide();
}

void NativeOverlayAdController::DestroyAd() {
    DestroyHeld(Words(), _nativeOverlayAd);
}

void NativeOverlayAdController::LogResponseInfo() {
    if (_nativeOverlayAd) LogResponse(_nativeOverlayAd->GetResponseInfo());
}

void NativeOverlayAdController::Describe(TypeInfo<NativeOverlayAdController>& t) {
    DescribeFields(t);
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
