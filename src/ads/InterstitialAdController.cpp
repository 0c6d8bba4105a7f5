/*
 * Shows the held interstitial when it can go on screen, and otherwise uses the request to load one
 * without showing it afterwards.
 */
#include "ads/InterstitialAdController.h"
#include "ads/AdLines.h"

namespace dp {

void InterstitialAdController::ShowAd() {
    if (!ConsentAllowsAds()) return;
    if (!interstitialAd || !interstitialAd->CanShowAd()) {
        LoadAd();
        return;
    }
    Log::Info("Showing interstitial ad.");
    interstitialAd->Show();
    // Only the flag changes: the used advertisement stays in interstitialAd until the next load
    // destroys it.
    is_adLoaded = false;
}

void InterstitialAdController::DestroyAd() {
    DestroyHeld(Words(), interstitialAd);
}

void InterstitialAdController::Describe(TypeInfo<InterstitialAdController>& t) {
    DescribeCommon(t);
    t.Method("ShowAd", &InterstitialAdController::ShowAd);
}

DP_COMPONENT(InterstitialAdController);

} // namespace dp
