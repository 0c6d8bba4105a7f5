/*
 * Keeps one banner view and drives it from creation through loading, showing and hiding to
 * destruction. LoadAd creates the view when there is none and reuses it afterwards; its event
 * handlers then record whether an advertisement arrived.
 */
#include "ads/BannerAdController.h"
#include "ads/AdLines.h"

namespace dp {

void BannerAdController::LoadAd() {
    if (!ConsentAllowsAds()) return;
    if (!bannerView) CreateBannerView();
    Log::Info(Words().loading);
    bannerView->LoadAd(sdk::AdRequest{});
}

// Any view still held is destroyed first, so a direct call replaces the banner. Handlers are
// attached before LoadAd makes its request, so its answer is not missed.
void BannerAdController::CreateBannerView() {
    Log::Info("Creating banner view.");
    DestroyAd();
    bannerView = sdk::BannerView::Create(adUnitId, Size(), Position());
    RegisterEventHandlers(*bannerView);
    Log::Info("Banner view created.");
}

void BannerAdController::RegisterEventHandlers(sdk::BannerView& view) {
    Ref<BannerAdController> self(this);
    const AdWords& words = Words();
    view.OnBannerAdLoaded.Add([self, &view, &words] {
        LogLoadAnswer(words, true, view.GetResponseInfo(), nullptr);
        // The answer is logged even when the controller is gone; its fields are touched only while
        // it exists.
        if (!self) return;
        self->is_adLoaded = true;
        self->OnBannerLoaded();
    });
    view.OnBannerAdLoadFailed.Add([self, &words](const sdk::LoadAdError& error) {
        LogLoadAnswer(words, false, nullptr, &error);
        if (self) self->is_adLoaded = false;
    });
    LogAdEvents(view, words);
}

// Needs an existing view, unlike HideAd, which does nothing without one.
void BannerAdController::ShowView() {
    Log::Info("Showing banner view.");
    bannerView->Show();
}

void BannerAdController::HideAd() {
    if (!bannerView) return;
    Log::Info("Hiding banner view.");
    bannerView->Hide();
}

void BannerAdController::DestroyAd() {
    DestroyHeld(Words(), bannerView);
}

void BannerAdController::LogResponseInfo() {
    if (bannerView) LogResponse(bannerView->GetResponseInfo());
}

} // namespace dp
