#include "ads/FullScreenAdController.h"
#include "ads/AdLines.h"
#include "ads/GoogleMobileAdsConsentController.h"

namespace dp {

void FullScreenAdController::CheckAdUnitId() {
    adUnitId = use_testId ? Texts().testAdUnitId : ProductionAdUnitId();
}

void FullScreenAdController::LogResponseInfo() {
    if (const sdk::FullScreenAd* ad = Held()) Log::Info(ResponseText(ad->GetResponseInfo()));
}

bool FullScreenAdController::ConsentAllowsAds() const {
    return GoogleMobileAdsConsentController::AllowsAds(Texts().name);
}

bool FullScreenAdController::TakeLoadAnswer(const sdk::FullScreenAd* ad, const sdk::LoadAdError* error) {
    const Words& w = Texts();
    if (error || !ad) {
        if (error && w.logsFailures)
            Log::Error(std::string(w.name) + " failed to load an ad with error : " + error->ToString());
        else if (!error && w.unexpected)
            Log::Error(w.unexpected);
        is_adLoaded = false;
        return false;
    }
    Log::Info(std::string(w.name) + " loaded with response : " + ResponseText(ad->GetResponseInfo()));
    is_adLoaded = true;
    return true;
}

// The handlers outlive nothing: once this controller is gone its advertisement's events are dropped.
void FullScreenAdController::RegisterEventHandlers(sdk::FullScreenAd& ad) {
    Ref<FullScreenAdController> self(this);
    const std::string name = Texts().name;
    ad.OnAdPaid.Add([name](sdk::AdValue v) { Log::Info(name + " paid " + PaidText(v) + "."); });
    ad.OnAdImpressionRecorded.Add([name] { Log::Info(name + " recorded an impression."); });
    ad.OnAdClicked.Add([name] { Log::Info(name + " was clicked."); });
    ad.OnAdFullScreenContentOpened.Add([name] { Log::Info(name + " full screen content opened."); });
    ad.OnAdFullScreenContentClosed.Add([self, name] {
        Log::Info(name + " full screen content closed.");
        if (self) self->OnContentClosed();
    });
    ad.OnAdFullScreenContentFailed.Add([self, name](const sdk::AdError& error) {
        if (!self) return;
        if (self->Texts().logsFailures)
            Log::Error(name + " failed to open full screen content with error : " + error.ToString());
        self->OnShowFailed();
    });
}

} // namespace dp
