#pragma once
// The game played headless up to its home scene, for the home and economy tests.
#include <string>
#include "core/GameDataManager.h"
#include "core/Harness.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/packages/VehicleSettings.h"

namespace dp::test {

// What the advertisements did, read from the log as the coordinator's controllers write it.
struct Ads {
    Harness* h = nullptr;
    int Count(const std::string& line) const { return h ? h->CountLogged(line) : 0; }
    int AppOpensShown() const { return Count("info: Showing app open ad."); }
    int InterstitialsShown() const { return Count("info: Showing interstitial ad."); }
    int RewardedShown() const { return Count("info: Showing rewarded ad."); }
    std::string Mrec() const { return h ? AdState(*h, "mrec") : ""; }
};

// A first start taken through the privacy terms to the home scene's main menu.
struct AtHome {
    FreshVehicleAsset asset;
    TempFolder dir;
    Harness h;
    Ads ads;
    explicit AtHome(Session::Options o = {}, bool withAds = false) : h(dir.path, o) {
        EXPECT_TRUE(h.started) << h.startError;
        // With advertisements, the test ad network fills every format, as it does outside the tests.
        if (withAds) {
            ads.h = &h;
            h.Do("ads fill all on");
            h.ReachHome(); // closes the app-open advertisement at the splash
            return;
        }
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
