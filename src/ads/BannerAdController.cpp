#include "ads/BannerAdController.h"
#include "ads/AdLines.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "platform/engine/Log.h"

namespace dp {

namespace {
constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
}

void BannerAdController::OnStart() {
    adUnitId = use_testId ? kTestBannerUnit : ProductionAdUnitId();
}

bool BannerAdController::ConsentAllowsAds() {
    return GoogleMobileAdsConsentController::AllowsAds("Banner ad");
}

void BannerAdController::LoadAd() {
    if (!ConsentAllowsAds()) return;
    if (!bannerView) CreateBannerView();
    Log::Info("Loading banner ad.");
    bannerView->LoadAd(sdk::AdRequest{});
}

void BannerAdController::CreateBannerView() {
    Log::Info("Creating banner view.");
    DestroyAd();
    bannerView = sdk::BannerView::Create(adUnitId, Size(), Position());
    RegisterEventHandlers(*bannerView);
    Log::Info("Banner view created.");
}

void BannerAdController::RegisterEventHandlers(sdk::BannerView& view) {
    Ref<BannerAdController> self(this);
    view.OnBannerAdLoaded.Add([self, &view] {
        Log::Info("Banner view loaded an ad with response : " + ResponseText(view.GetResponseInfo()));
        if (!self) return;
        self->is_adLoaded = true;
        self->OnBannerLoaded();
    });
    view.OnBannerAdLoadFailed.Add([self](const sdk::LoadAdError& error) {
        Log::Error("Banner view failed to load an ad with error : " + error.ToString());
        if (self) self->is_adLoaded = false;
    });
    view.OnAdPaid.Add([](sdk::AdValue v) { Log::Info("Banner view paid " + PaidText(v) + "."); });
    view.OnAdImpressionRecorded.Add([] { Log::Info("Banner view recorded an impression."); });
    view.OnAdClicked.Add([] { Log::Info("Banner view was clicked."); });
    view.OnAdFullScreenContentOpened.Add([] { Log::Info("Banner view full screen content opened."); });
    view.OnAdFullScreenContentClosed.Add([] { Log::Info("Banner view full screen content closed."); });
}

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
    if (!bannerView) return;
    Log::Info("Destroying banner view.");
    bannerView->Destroy();
    bannerView.reset();
}

void BannerAdController::LogResponseInfo() {
    if (bannerView && bannerView->GetResponseInfo()) Log::Info(bannerView->GetResponseInfo()->ToString());
}

} // namespace dp
