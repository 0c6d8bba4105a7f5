#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// What the coordinator and its callers rely on from each advertisement format: the format controllers
// implement these when advertising is built.
class AppOpenAdController : public Component {
public:
    bool is_adLoaded = false;
    bool isShowingAd = false; // between the advertisement opening full screen and its closing
    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
};

class BannerViewController : public Component {
public:
    bool is_adLoaded = false;
    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;
};

class BannerViewMrecController : public Component {
public:
    bool is_adLoaded = false;
    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;
};

class InterstitialAdController : public Component {
public:
    bool is_adLoaded = false;
    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
};

class RewardedAdController : public Component {
public:
    bool is_adLoaded = false;
    virtual void LoadAd() = 0;
    // The callback runs once, only when the reward is earned.
    virtual void ShowAd(std::function<void()> callback) = 0;
};

class GoogleMobileAdsConsentController;

// The one way into advertising. Callers test `instance` first and skip every advertising step without it.
// Only the forwarding operations exist so far; the start-up (connectivity wait, consent, initialisation)
// comes with the advertising work.
class GoogleMobileAdsController : public Component {
public:
    static inline Ref<GoogleMobileAdsController> instance;
    Ref<AppOpenAdController> appOpenAdController;
    Ref<BannerViewController> bannerViewController;
    Ref<BannerViewMrecController> bannerViewMrecController;
    Ref<InterstitialAdController> interstitialAdController;
    Ref<RewardedAdController> rewardedAdController;
    Ref<GoogleMobileAdsConsentController> _consentController;

    static inline bool internetAvailable = false;
    static inline std::optional<bool> _isInitialized;

    void ShowBanner();
    void HideBanner();
    void ShowMrecBanner();
    void HideMrecBanner();
    void ShowAppOpen();
    void ShowInterstitial();
    void ShowRewardedAd(std::function<void()> callback);
    static void Describe(TypeInfo<GoogleMobileAdsController>& t);

protected:
    void OnCreate() override;
};

} // namespace dp
