#include "ads/InterstitialAdController.h"
#include "ads/AdSettings.h"

namespace dp {

// Failures of this format are silent: a missed interstitial costs the player nothing.
const FullScreenAdController::Words& InterstitialAdController::Texts() const {
    static const Words words{"Interstitial ad",
                             "Loading interstitial ad.",
                             nullptr,
                             "Destroying interstitial ad.",
                             "ca-app-pub-3940256099942544/1033173712",
                             false};
    return words;
}

std::string InterstitialAdController::ProductionAdUnitId() const {
    return AdSettings::Get().interstitialAdUnitId;
}

void InterstitialAdController::LoadAd() {
    if (!ConsentAllowsAds()) return;
    DestroyAd();
    Log::Info(Texts().loading);
    sdk::InterstitialAd::Load(adUnitId, sdk::AdRequest{},
                              [self = Ref<InterstitialAdController>(this)](
                                  std::shared_ptr<sdk::InterstitialAd> ad, const sdk::LoadAdError* error) {
                                  if (!self || !self->TakeLoadAnswer(ad.get(), error)) return;
                                  self->interstitialAd = ad;
                                  self->RegisterEventHandlers(*ad);
                              });
}

void InterstitialAdController::ShowAd() {
    if (!ConsentAllowsAds()) return;
    if (!interstitialAd || !interstitialAd->CanShowAd()) {
        LoadAd();
        return;
    }
    Log::Info("Showing interstitial ad.");
    interstitialAd->Show();
    is_adLoaded = false;
}

void InterstitialAdController::DestroyAd() {
    DestroyHeld(interstitialAd);
}

void InterstitialAdController::Describe(TypeInfo<InterstitialAdController>& t) {
    DescribeCommon(t);
    t.Method("ShowAd", &InterstitialAdController::ShowAd);
}

DP_COMPONENT(InterstitialAdController);

} // namespace dp
