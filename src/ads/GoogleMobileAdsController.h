#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "ads/AppOpenAdController.h"
#include "ads/BannerViewController.h"
#include "ads/BannerViewMrecController.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "ads/InterstitialAdController.h"
#include "ads/RewardedAdController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp::sdk {
struct InitializationStatus;
}

namespace dp {

// The one way into advertising, from the first scene for the whole run. Once the privacy terms are accepted
// and the device has a connection it gathers consent, initialises the SDK and has each format load; after
// that it forwards requests. Callers test `instance` first and skip every advertising step without it.
class GoogleMobileAdsController : public Component {
public:
    static inline Ref<GoogleMobileAdsController> instance;
    Ref<AppOpenAdController> appOpenAdController;
    Ref<BannerViewController> bannerViewController;
    Ref<BannerViewMrecController> bannerViewMrecController;
    Ref<InterstitialAdController> interstitialAdController;
    Ref<RewardedAdController> rewardedAdController;
    Ref<GoogleMobileAdsConsentController> _consentController;

    // Class-wide: they belong to the run of the app, not to the object.
    static inline bool internetAvailable = false;
    static inline std::optional<bool> _isInitialized; // none: not started or failed; false: under way
    // "SIMULATOR", then this game's test device from the ad settings; built on first use.
    static const std::vector<std::string>& TestDeviceIds();

    void ShowBanner();
    void HideBanner();
    void ShowMrecBanner();
    void HideMrecBanner();
    void ShowAppOpen();
    void ShowInterstitial();
    // `callback` runs once, only when the reward is earned; may be null. `cannotShow` (may be null) runs when
    // no advertisement can go on screen, the rewarded format unset included.
    void ShowRewardedAd(std::function<void()> callback, std::function<void()> cannotShow = {});
    void OpenAdInspector();
    void OpenPrivacyOptions();
    // Where consent applies, the privacy options form stays within the player's reach.
    bool PrivacyOptionsRequired() const;
    // The player has accepted the privacy terms: the wait for a connection begins (once). Later starts,
    // where they were accepted before, begin it at once.
    void PrivacyAccepted();
    static void Describe(TypeInfo<GoogleMobileAdsController>& t);

    // A new run of the app in the same process (the runner and tests start one per session).
    static void StartNewRun();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine ConnectivityRoutine();
    void StartAds();
    void InitializeSdk();
    void OnInitialized(const sdk::InitializationStatus* status);
    bool waitingForConnection = false;
};

} // namespace dp
