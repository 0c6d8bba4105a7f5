#include "ads/GoogleMobileAdsController.h"
#include "core/Harness.h"
#include "core/LoadingManager.h"
#include "core/SplashManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"

namespace dp::test {
namespace {

// An app-open advertisement that either opens full screen (and closes when told) or fails to open.
class FakeAppOpen : public AppOpenAdController {
public:
    bool opens = true;
    int shown = 0;
    void LoadAd() override {}
    void ShowAd() override {
        ++shown;
        if (opens) isShowingAd = true;
    }
    // What the controller's closed handler does at the splash.
    void Close() {
        isShowingAd = false;
        if (SplashManager::instance && SplashManager::instance->can_loadMainMenu)
            LoadingManager::instance->LoadScene("home");
    }
};

struct SecondStartWithAnAd {
    TempFolder dir;
    Harness h{dir.path};
    FakeAppOpen* ad = nullptr;
    SecondStartWithAnAd(bool opens) {
        Prefs::SetInt("privacyAccepted", 1);
        GameObject* go = GameObject::Create("Ads");
        auto* coordinator = go->AddComponent<GoogleMobileAdsController>();
        ad = go->AddComponent<FakeAppOpen>();
        ad->opens = opens;
        ad->is_adLoaded = true;
        coordinator->appOpenAdController = Ref<AppOpenAdController>(ad);
    }
};

TEST(SplashAd, ALoadedAppOpenAdShowsBehindTheDummyPanelAndHomeLoadsWhenItCloses) {
    SecondStartWithAnAd s(true);
    s.h.Do("run 2.1");
    EXPECT_EQ(s.h.Ask("print active Canvas/DummyLoadingPanel"), "true");
    EXPECT_EQ(s.ad->shown, 0) << "the dummy loading panel stays for dummyLoadingTime first";
    s.h.Do("run 1.6");
    EXPECT_EQ(s.ad->shown, 1);
    s.h.Do("run 8");
    EXPECT_EQ(s.h.Ask("print scene"), "splash") << "home waits for the advertisement to close";
    s.ad->Close();
    s.h.Do("run 6.5");
    EXPECT_EQ(s.h.Ask("print scene"), "home");
}

TEST(SplashAd, AnAppOpenAdThatFailsToOpenStillLeadsHome) {
    SecondStartWithAnAd s(false);
    s.h.Do("run 3.7");
    EXPECT_EQ(s.ad->shown, 1);
    s.h.Do("run 6.5");
    EXPECT_EQ(s.h.Ask("print scene"), "home");
    EXPECT_EQ(s.ad->shown, 1) << "the advertisement is asked for once";
}

} // namespace
} // namespace dp::test
