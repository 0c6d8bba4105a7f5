#pragma once
// The real game, headless, with the test ad network filling every format: the splash scene's advertising
// object and its controllers, scripted through the SDKs and the runner's commands.
#include <string>
#include "ads/AdSettings.h"
#include "ads/GoogleMobileAdsController.h"
#include "core/Harness.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SaveFile.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/ConsentService.h"
#include "platform/sdk/MobileAds.h"
#include "platform/engine/Input.h"

namespace dp::test {

// A start after the privacy terms were accepted on an earlier one: advertising starts with the first frame
// (the splash then goes on to home once its company screen is over).
inline void TermsAcceptedBefore() {
    Prefs::SetInt("privacyAccepted", 1);
}

// Tells the coordinator at the first frame that the privacy terms are accepted, as the splash's accept button
// does, without the splash going on.
struct AcceptsTermsAtStart : Component {
    void OnStart() override {
        if (GoogleMobileAdsController::instance) GoogleMobileAdsController::instance->PrivacyAccepted();
    }
};

// A stored consent as an earlier run in a region where none is required leaves it; written before anything
// asks the consent SDK, it is what this run finds.
inline void StoreConsentOfAnEarlierRun(const std::string& folder) {
    EXPECT_EQ(WriteFileAtomic(folder + "/consent.json",
                              R"({"consentStatus": "NotRequired", "privacyOptionsRequirementStatus": )"
                              R"("NotRequired", "answer": ""})"),
              "");
}

struct AdsGame {
    TempFolder dir;
    Harness h;
    // The terms are accepted with the first frame while the splash still waits on its panel, so nothing but
    // advertising moves.
    explicit AdsGame(Session::Options o = {}) : h(dir.path, o) {
        EXPECT_TRUE(h.started) << h.startError;
        h.Do("ads fill all on");
        GameObject::Create("AcceptsTerms")->AddComponent<AcceptsTermsAtStart>();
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
