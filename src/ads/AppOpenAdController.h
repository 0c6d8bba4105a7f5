#pragma once
#include <cstdint>
#include <memory>
#include "ads/FullScreenAdController.h"
#include "platform/engine/Hook.h"
#include "platform/sdk/AppOpenAd.h"

namespace dp {

// App-open advertisements: at the splash (whose closing takes the player home) and on the return to the mode
// panel. A held advertisement is shown for at most four hours after it loaded.
class AppOpenAdController : public FullScreenAdController {
public:
    // Raised each time an advertisement has closed, once the next one is asked for: the splash, while it
    // waits for the one it showed, goes home then.
    static inline Event<> onClosed;
    std::shared_ptr<sdk::AppOpenAd> appOpenAd;
    static constexpr int64_t TIMEOUT = 4 * 3600; // seconds
    int64_t expireTime = 0;                      // device local seconds
    bool isAppInBackground = false;
    bool isShowingAd = false; // from a successful show request until the advertisement closes or fails

    void LoadAd() override { LoadInto(&AppOpenAdController::appOpenAd); }
    void ShowAd();
    void DestroyAd() override;
    static void Describe(TypeInfo<AppOpenAdController>& t);

protected:
    void OnCreate() override { CheckAdUnitId(); }
    void OnStart() override { focusSubscribed = true; }
    void OnDestroy() override { focusSubscribed = false; }
    void OnAppFocus(bool focused) override;
    const AdWords& Words() const override { return AdWords::Of(sdk::AdFormat::AppOpen); }
    const sdk::FullScreenAd* Held() const override { return appOpenAd.get(); }
    void OnAdLoaded() override;
    void OnContentClosed() override;
    void OnShowFailed() override { isShowingAd = false; }

private:
    void ShowAvailableBanner();
    bool focusSubscribed = false;
};

} // namespace dp
