#pragma once
// The game played headless up to its home scene, for the home and economy tests.
#include <string>
#include "ads/GoogleMobileAdsController.h"
#include "core/GameDataManager.h"
#include "core/Harness.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/packages/VehicleSettings.h"

namespace dp::test {

// Advertisements that are always ready: each show is counted, a rewarded one pays at once.
class CountingAppOpen : public AppOpenAdController {
public:
    int shown = 0;
    void LoadAd() override {}
    void ShowAd() override { ++shown; }
};
class CountingInterstitial : public InterstitialAdController {
public:
    int shown = 0;
    void LoadAd() override {}
    void ShowAd() override { ++shown; }
};
class CountingMrec : public BannerViewMrecController {
public:
    int shown = 0, hidden = 0;
    void LoadAd() override {}
    void ShowAd() override { ++shown; }
    void HideAd() override { ++hidden; }
};
class PayingRewarded : public RewardedAdController {
public:
    int shown = 0;
    bool completes = true;
    void LoadAd() override {}
    void ShowAd(std::function<void()> callback) override {
        ++shown;
        if (completes) callback();
    }
};

struct Ads {
    CountingAppOpen* appOpen = nullptr;
    CountingInterstitial* interstitial = nullptr;
    CountingMrec* mrec = nullptr;
    PayingRewarded* rewarded = nullptr;
    // Made in the first scene and kept, as the real coordinator is.
    void Install() {
        GameObject* go = GameObject::Create("Ads");
        auto* coordinator = go->AddComponent<GoogleMobileAdsController>();
        coordinator->appOpenAdController =
            Ref<AppOpenAdController>(appOpen = go->AddComponent<CountingAppOpen>());
        coordinator->interstitialAdController =
            Ref<InterstitialAdController>(interstitial = go->AddComponent<CountingInterstitial>());
        coordinator->bannerViewMrecController =
            Ref<BannerViewMrecController>(mrec = go->AddComponent<CountingMrec>());
        coordinator->rewardedAdController =
            Ref<RewardedAdController>(rewarded = go->AddComponent<PayingRewarded>());
    }
};

// The vehicle settings asset lives for the process: each test starts from, and leaves, the asset's values.
struct FreshVehicleAsset {
    FreshVehicleAsset() { VehicleSettings::Instance().Reload(); }
    ~FreshVehicleAsset() { VehicleSettings::Instance().Reload(); }
};

// A first start taken through the privacy terms to the home scene's main menu.
struct AtHome {
    FreshVehicleAsset asset;
    TempFolder dir;
    Harness h;
    Ads ads;
    explicit AtHome(Session::Options o = {}, bool withAds = false) : h(dir.path, o) {
        EXPECT_TRUE(h.started) << h.startError;
        if (withAds) ads.Install();
        h.Do("run 2.1");
        h.Do(kAccept);
        h.Do("run 7");
        EXPECT_EQ(h.Ask("print scene"), "home");
    }
    std::string Active(const std::string& path) { return h.Ask("print active \"" + path + "\""); }
    std::string Text(const std::string& path) { return h.Ask("print text \"" + path + "\""); }
    void Click(const std::string& path) { h.Do("click \"" + path + "\""); }
    void Call(const std::string& method) { h.Do("call Managers HomeSceneManager " + method); }
    GameData& Record() { return GameDataManager::instance->gameData; }
    // Times an effect was started, by its clip: "click", "gun_shot", "gun_reload".
    static int Played(const std::string& clip) {
        return dynamic_cast<NullAudioBackend&>(AudioBackend::Get()).PlayCount("sfx/" + clip);
    }
};

inline const std::string kCars = "Canvas/ItemSelectionPanel/CarsView/";
inline const std::string kWeapons = "Canvas/ItemSelectionPanel/WeaponsView/";

} // namespace dp::test
