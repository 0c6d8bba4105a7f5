/*
 * Declares the logging component together with its state: public flags that begin false, and a
 * static reference to the copy that started last. Operations with an empty body are complete here,
 * while those that log or change a flag are defined in the source file.
 */
#pragma once
#include <string>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// The operations of an advertising and analytics service that does nothing but log: each operation writes
// at most one information line or sets one of its own flags. Nothing calls it but what scenes wire to it.
class appodeal : public Component {
public:
    // The SDK-style callbacks' arguments, never read.
    struct EventArgs {};

    // Being inline, this static member is defined right here and stays one object however many
    // sources include the header. OnStart fills it, so code running before the first start finds
    // it as it was default-constructed.
    static inline Ref<appodeal> instance;
    bool is_interstitialLoaded = false;
    // Raised by OnInterstitialShown and not lowered again when the interstitial closes, so it
    // tells that one has been shown, not that one is on screen.
    bool is_interstitialShown = false;
    bool is_interstitialClosed = false;
    bool is_appodealBannerLoaded = false;

    void LogLevelStarted(int32_t level);
    // Accepts its three strings and drops them; the int32_t overload-like sibling above, with a
    // capital L, is the one that logs.
    void logLevelStarted(const std::string& world, const std::string& level, const std::string& levelNo);
    void logSelectedMode(const std::string& world, const std::string& level, const std::string& levelNo);
    void logModeClear(const std::string& world, const std::string& level, const std::string& levelNo);
    void logModeFailed(const std::string& world, const std::string& level, const std::string& levelNo);
    void IapButtonClicked(const std::string& Clicked);
    void hidebanner();
    void destroybanner();
    // The empty operations here still need to exist, because Describe takes their addresses to
    // register them.
    void showbanner() {}
    void CacheBanner() {}
    void ShowInterstitialAd() {}
    void cacherewarded() {}
    void cacheinterstitial();
    void OnInitializationFinished(const std::vector<std::string>&) {}
    void OnBannerFailedToLoad(Object* sender, const EventArgs& args);
    void OnBannerShowFailed(Object* sender, const EventArgs& args);
    void OnBannerShown(Object* sender, const EventArgs& args);
    void OnBannerClicked(Object* sender, const EventArgs& args);
    void OnBannerExpired(Object* sender, const EventArgs& args);
    void OnInterstitialFailedToLoad(Object* sender, const EventArgs& args);
    void OnInterstitialShowFailed(Object* sender, const EventArgs& args);
    void OnInterstitialShown(Object* sender, const EventArgs& args);
    void OnInterstitialClosed(Object* sender, const EventArgs& args);
    void OnInterstitialClicked(Object* sender, const EventArgs& args);
    void OnInterstitialExpired(Object* sender, const EventArgs& args);
    void OnRewardedVideoLoaded(bool) {}
    void OnRewardedVideoFailedToLoad();
    void OnRewardedVideoShowFailed() {}
    void OnRewardedVideoShown();
    void OnRewardedVideoFinished(double, const std::string&) {}
    void OnRewardedVideoClosed(bool) {}
    void OnRewardedVideoExpired() {}
    void OnRewardedVideoClicked() {}
    static void Describe(TypeInfo<appodeal>& t);

protected:
    void OnStart() override;
};

} // namespace dp
