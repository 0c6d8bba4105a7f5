/*
 * Takes advertising from accepted terms to loading formats. PrivacyAccepted starts
 * ConnectivityRoutine, whose first check with a connection calls StartAds; that gathers consent,
 * and InitializeSdk runs as soon as consent permits, after which OnInitialized has the formats
 * load. Guards keep these steps from running twice: waitingForConnection belongs to the object,
 * while internetAvailable and _isInitialized are shared by the whole run. The Show and Hide
 * methods forward to whichever format controllers are set.
 */
#include "ads/GoogleMobileAdsController.h"
#include "ads/AdSettings.h"
#include "ads/PrivacyTerms.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/ConsentInformation.h"
#include "platform/sdk/MobileAds.h"

namespace dp {

namespace {
constexpr double kConnectivityCheckSeconds = 10; // game time
}

const std::vector<std::string>& GoogleMobileAdsController::TestDeviceIds() {
    // The static is filled once, so later changes to the settings are not seen and the error line
    // is written at most once. A valid device id gives two entries, a rejected one leaves just
    // "SIMULATOR".
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> list{"SIMULATOR"};
        const std::string& device = AdSettings::Get().testDeviceId;
        if (AdSettings::IsTestDeviceId(device))
            list.push_back(device);
        else
            Log::Error("AdSettings.json: testDeviceId '" + device +
                       "' is not 32 upper-case hexadecimal characters; only the simulator is a test device.");
        return list;
    }();
    return ids;
}

// Clearing both values lets StartAds and InitializeSdk run again. The instance and the list of
// test devices are left as they are.
void GoogleMobileAdsController::StartNewRun() {
    internetAvailable = false;
    _isInitialized.reset();
}

void GoogleMobileAdsController::OnCreate() {
    // A later scene's copy gives way to the one that has served since the first scene.
    if (instance && instance.get() != this) {
        Destroy(this);
        return;
    }
    instance = Ref<GoogleMobileAdsController>(this);
    // The format controllers are reached through this object in later scenes too, so it must
    // survive a scene change.
    KeepAcrossScenes(gameObject());
}

// Nothing of advertising runs, not even a banner over the privacy panel, before the terms are accepted.
void GoogleMobileAdsController::OnStart() {
    if (PrivacyTerms::Accepted()) PrivacyAccepted();
}

void GoogleMobileAdsController::PrivacyAccepted() {
    // The first test keeps a duplicate that OnCreate gave up from starting a routine of its own;
    // the second makes repeated acceptance harmless, as one routine is enough.
    if (instance.get() != this || waitingForConnection) return;
    waitingForConnection = true;
    StartRoutine(ConnectivityRoutine());
}

// The first check comes before any wait, later ones every 10 seconds: a connection that appears 12
// seconds in is noticed at about 20. The loop has no end, but once internetAvailable is set its
// checks do nothing, and losing the connection later does not clear the flag.
Routine GoogleMobileAdsController::ConnectivityRoutine() {
    while (true) {
        if (AppServices::Get().InternetReachability() != Reachability::NotReachable && !internetAvailable) {
            // Set before the call, so StartAds is not repeated by the next check even when it
            // returns early for want of a consent controller.
            internetAvailable = true;
            StartAds();
        }
        co_await WaitSeconds(kConnectivityCheckSeconds);
    }
}

// Runs once per run of the app. With consent stored from an earlier run the SDK starts at once; gathering
// consent asks again in any case.
void GoogleMobileAdsController::StartAds() {
    sdk::MobileAds::SetiOSAppPauseOnBackground(true);
    // Asks for advertisement events on the main thread, where handlers can work with components.
    sdk::MobileAds::SetRaiseAdEventsOnMainThread(true);
    // Comes before InitializeSdk, so the first loads are already made with the test devices
    // configured.
    sdk::MobileAds::SetRequestConfiguration(sdk::RequestConfiguration{TestDeviceIds()});
    if (!_consentController) {
        Log::Error("Google Mobile Ads has no consent controller: no advertisement is requested.");
        return;
    }
    // Does not wait for the consent answer, so formats can load sooner. When that answer arrives
    // its own call to InitializeSdk finds the state set and returns, unless this first attempt has
    // failed by then, in which case it tries again.
    if (_consentController->CanRequestAds()) InitializeSdk();
    Log::Info("Google Mobile Ads gathering consent.");
    _consentController->GatherConsent(
        [self = Ref<GoogleMobileAdsController>(this)](const std::optional<std::string>& error) {
            if (error)
                Log::Error("Failed to gather consent with error: " + *error);
            else
                Log::Info(std::string("Google Mobile Ads consent updated: ") +
                          sdk::ConsentStatusName(sdk::ConsentInformation::GetConsentStatus()));
            // Asked even after an error: a failed update need not cancel consent stored by an
            // earlier run.
            if (self && self->_consentController && self->_consentController->CanRequestAds())
                self->InitializeSdk();
        });
}

void GoogleMobileAdsController::InitializeSdk() {
    // Both false (under way) and true (done) count as started; testing the value instead of
    // has_value would let a second initialisation begin while the first is pending.
    if (_isInitialized.has_value()) return;
    _isInitialized = false;
    Log::Info("Google Mobile Ads Initializing.");
    sdk::MobileAds::Initialize(
        [self = Ref<GoogleMobileAdsController>(this)](const sdk::InitializationStatus* s) {
            // The state belongs to the run, so the result is recorded even when this object is
            // gone; otherwise it would stay at "under way" and block later attempts. No format is
            // loaded in that case.
            if (self)
                self->OnInitialized(s);
            else
                _isInitialized = s ? std::optional<bool>(true) : std::nullopt;
        });
}

// A null status means failure: the state goes back to none, so a later InitializeSdk may try
// again, and no format loads.
void GoogleMobileAdsController::OnInitialized(const sdk::InitializationStatus* status) {
    if (!status) {
        Log::Error("Google Mobile Ads initialization failed.");
        _isInitialized.reset();
        return;
    }
    for (const auto& [adapter, adapterStatus] : status->adapterStatusMap)
        Log::Info("Adapter " + adapter + " is " + sdk::AdapterStateName(adapterStatus.state));
    Log::Info("Google Mobile Ads initialization complete.");
    // These are first loads, and an unset format is skipped. The native overlay is not among them
    // because it loads from its own OnStart.
    if (appOpenAdController) appOpenAdController->LoadAd();
    if (bannerViewController) bannerViewController->LoadAd();
    if (bannerViewMrecController) bannerViewMrecController->LoadAd();
    if (interstitialAdController) interstitialAdController->LoadAd();
    if (rewardedAdController) rewardedAdController->LoadAd();
    // Set after the loads have been asked for, so during those calls the state still reads false.
    _isInitialized = true;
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

// With the rewarded controller set, both callbacks are handed over and it decides which one runs;
// without it cannotShow is answered here, so the caller is not left waiting.
void GoogleMobileAdsController::ShowRewardedAd(std::function<void()> callback,
                                               std::function<void()> cannotShow) {
    if (rewardedAdController)
        rewardedAdController->ShowAd(std::move(callback), std::move(cannotShow));
    else if (cannotShow)
        cannotShow();
}

void GoogleMobileAdsController::OpenAdInspector() {
    Log::Info("Opening ad Inspector.");
    // The callback captures nothing, so it does not matter whether this object still exists when
    // the answer comes.
    sdk::MobileAds::OpenAdInspector([](const sdk::AdInspectorError* error) {
        if (error)
            Log::Info("Ad Inspector failed to open with error: " + error->message);
        else
            Log::Info("Ad Inspector opened successfully.");
    });
}

bool GoogleMobileAdsController::PrivacyOptionsRequired() const {
    return _consentController && _consentController->PrivacyOptionsRequired();
}

void GoogleMobileAdsController::OpenPrivacyOptions() {
    if (!_consentController) return;
    // This callback only writes the log; the consent controller runs it first and then shows any
    // error in its popup.
    _consentController->ShowPrivacyOptionsForm([](const std::optional<std::string>& error) {
        if (error)
            Log::Error("Failed to show consent privacy form with error: " + *error);
        else
            Log::Info("Privacy form opened successfully.");
    });
}

// ShowRewardedAd, which takes callables, and PrivacyOptionsRequired, which returns a value, are
// not registered here.
void GoogleMobileAdsController::Describe(TypeInfo<GoogleMobileAdsController>& t) {
    t.Field("appOpenAdController", &GoogleMobileAdsController::appOpenAdController);
    t.Field("bannerViewController", &GoogleMobileAdsController::bannerViewController);
    t.Field("bannerViewMrecController", &GoogleMobileAdsController::bannerViewMrecController);
    t.Field("interstitialAdController", &GoogleMobileAdsController::interstitialAdController);
    t.Field("rewardedAdController", &GoogleMobileAdsController::rewardedAdController);
    t.Field("_consentController", &GoogleMobileAdsController::_consentController);
    t.Method("ShowBanner", &GoogleMobileAdsController::ShowBanner);
    t.Method("HideBanner", &GoogleMobileAdsController::HideBanner);
    t.Method("ShowMrecBanner", &GoogleMobileAdsController::ShowMrecBanner);
    t.Method("HideMrecBanner", &GoogleMobileAdsController::HideMrecBanner);
    t.Method("ShowAppOpen", &GoogleMobileAdsController::ShowAppOpen);
    t.Method("ShowInterstitial", &GoogleMobileAdsController::ShowInterstitial);
    t.Method("OpenAdInspector", &GoogleMobileAdsController::OpenAdInspector);
    t.Method("OpenPrivacyOptions", &GoogleMobileAdsController::OpenPrivacyOptions);
    t.Method("PrivacyAccepted", &GoogleMobileAdsController::PrivacyAccepted);
}

DP_COMPONENT(GoogleMobileAdsController);

} // namespace dp
