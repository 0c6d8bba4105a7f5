#pragma once
// The real game, headless, with the test ad network filling every format: the splash scene's advertising
// object and its controllers, scripted through the SDKs and the runner's commands.
#include <string>
#include "ads/AdSettings.h"
#include "ads/GoogleMobileAdsController.h"
#include "core/Harness.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/ConsentService.h"
#include "platform/sdk/MobileAds.h"
#include "platform/engine/Input.h"

namespace dp::test {

struct AdsGame {
    TempFolder dir;
    Harness h;
    // Without the privacy terms accepted the splash waits on its panel, so nothing but advertising moves.
    explicit AdsGame(Session::Options o = {}) : h(dir.path, o) {
        EXPECT_TRUE(h.started) << h.startError;
        h.Do("ads fill all on");
    }
    GoogleMobileAdsController& Ads() { return *GoogleMobileAdsController::instance; }
    sdk::AdNetwork& Network() { return sdk::AdNetwork::Get(); }
    // The state `print ads` gives for one format.
    std::string State(const std::string& format) { return AdState(h, format); }
    // Lines written from here on.
    size_t Mark() const { return h.lines.size(); }
    int CountSince(size_t mark, const std::string& line) const {
        int n = 0;
        for (size_t i = mark; i < h.lines.size(); ++i)
            n += h.lines[i] == line;
        return n;
    }
    bool LoggedSince(size_t mark, const std::string& line) const { return CountSince(mark, line) > 0; }
    // Through the start-up: consent, initialisation and the first loads answered.
    void Started() {
        h.Do("run 1");
        ASSERT_TRUE(h.Logged("info: Google Mobile Ads initialization complete."));
    }
};

} // namespace dp::test
