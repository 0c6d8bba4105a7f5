/*
 * Stands in for an advertising service by writing log lines and keeping four flags about
 * interstitials and the banner. Calls arrive by name through the table Describe fills, or directly
 * on the object OnStart puts in the shared instance. The banner, interstitial and rewarded
 * callbacks request nothing and pass nothing on: a call ends with its log line and, in a few
 * cases, a flag change. The flags belong to the object and not the class, so a copy that takes
 * over as instance brings its own values.
 */
#include "ads/appodeal.h"
#include <algorithm>
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace dp {

namespace {
// Takes its text by value, so the replacing works on a copy and the caller's string keeps its
// spaces: "Free Ride 2" is logged as "Free_Ride_2".
std::string Underscored(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}
} // namespace

// Unlike the other long-lived components, a later copy simply takes over.
void appodeal::OnStart() {
    // Replaces whatever instance held without a check. The earlier copy is not destroyed here, and
    // its flags are not carried over.
    instance = Ref<appodeal>(this);
    KeepAcrossScenes(gameObject());
}

// Differs from logLevelStarted only in the case of its first letter. This one takes a number and
// logs, so level 7 gives "LevelStarted = 7"; the other takes three strings and does nothing.
void appodeal::LogLevelStarted(int32_t level) {
    Log::Info("LevelStarted = " + std::to_string(level));
}

void appodeal::logLevelStarted(const std::string&, const std::string&, const std::string&) {}

// Only the second of the three strings reaches the log, here and in the clear and failed variants;
// the unnamed ones are ignored.
void appodeal::logSelectedMode(const std::string&, const std::string& level, const std::string&) {
    Log::Info("Mode Name: " + Underscored(level));
}

void appodeal::logModeClear(const std::string&, const std::string& level, const std::string&) {
    Log::Info("Mode Clear: " + Underscored(level));
}

void appodeal::logModeFailed(const std::string&, const std::string& level, const std::string&) {
    Log::Info("Mode Failed: " + Underscored(level));
}

void appodeal::IapButtonClicked(const std::string& Clicked) {
    Log::Info("IapButton_" + Clicked);
}

void appodeal::hidebanner() {
    Log::Info("Appodeal-hide Banner");
}

// Unlike hidebanner, which leaves the flag alone, this also marks the banner as no longer loaded.
void appodeal::destroybanner() {
    Log::Info("Appodeal-destroy Banner");
    is_appodealBannerLoaded = false;
}

void appodeal::cacheinterstitial() {
    Log::Info("Appodeal-AdLoading: interstitial");
}

void appodeal::OnBannerFailedToLoad(Object*, const EventArgs&) {
    Log::Info("Appodeal-Banner failed to load");
}
void appodeal::OnBannerShowFailed(Object*, const EventArgs&) {
    Log::Info("Appodeal-Banner show failed");
}
void appodeal::OnBannerShown(Object*, const EventArgs&) {
    Log::Info("Appodeal-Banner shown");
}
void appodeal::OnBannerClicked(Object*, const EventArgs&) {
    Log::Info("Appodeal-Banner clicked");
}
void appodeal::OnBannerExpired(Object*, const EventArgs&) {
    Log::Info("Appodeal-Banner expired");
}
void appodeal::OnInterstitialFailedToLoad(Object*, const EventArgs&) {
    Log::Info("Appodeal-Interstitial failed to load");
}
void appodeal::OnInterstitialShowFailed(Object*, const EventArgs&) {
    Log::Info("Appodeal-Interstitial show failed");
}
// A shown interstitial is used up, so loaded drops in the same call that raises shown.
void appodeal::OnInterstitialShown(Object*, const EventArgs&) {
    Log::Info("Appodeal-AdShown_interstitial");
    is_interstitialLoaded = false;
    is_interstitialShown = true;
}
void appodeal::OnInterstitialClosed(Object*, const EventArgs&) {
    Log::Info("Appodeal-Interstitial closed");
    is_interstitialClosed = true;
}
void appodeal::OnInterstitialClicked(Object*, const EventArgs&) {
    Log::Info("Appodeal-Interstitial clicked");
}
void appodeal::OnInterstitialExpired(Object*, const EventArgs&) {
    Log::Info("Appodeal-Interstitial expired");
}

void appodeal::OnRewardedVideoFailedToLoad() {
    Log::Info("Appodeal-RewardedVideo finished");
}

void appodeal::OnRewardedVideoShown() {
    Log::Info("Appodeal-Reward Video Show");
}

// Scenes reach the operations of at most one argument.
void appodeal::Describe(TypeInfo<appodeal>& t) {
    // The strings are the names the members are registered under, separate from the C++
    // identifiers, so renaming a member does not change its string.
    t.Field("is_interstitialLoaded", &appodeal::is_interstitialLoaded);
    t.Field("is_interstitialShown", &appodeal::is_interstitialShown);
    t.Field("is_interstitialClosed", &appodeal::is_interstitialClosed);
    t.Field("is_appodealBannerLoaded", &appodeal::is_appodealBannerLoaded);
    // The callbacks taking a sender and arguments, and the reports taking three strings, are not
    // registered and can be reached only from C++.
    t.Method("LogLevelStarted", &appodeal::LogLevelStarted);
    t.Method("IapButtonClicked", &appodeal::IapButtonClicked);
    t.Method("hidebanner", &appodeal::hidebanner);
    t.Method("destroybanner", &appodeal::destroybanner);
    t.Method("showbanner", &appodeal::showbanner);
    t.Method("CacheBanner", &appodeal::CacheBanner);
    t.Method("ShowInterstitialAd", &appodeal::ShowInterstitialAd);
    t.Method("cacherewarded", &appodeal::cacherewarded);
    t.Method("cacheinterstitial", &appodeal::cacheinterstitial);
    t.Method("OnRewardedVideoLoaded", &appodeal::OnRewardedVideoLoaded);
    t.Method("OnRewardedVideoFailedToLoad", &appodeal::OnRewardedVideoFailedToLoad);
    t.Method("OnRewardedVideoShowFailed", &appodeal::OnRewardedVideoShowFailed);
    t.Method("OnRewardedVideoShown", &appodeal::OnRewardedVideoShown);
    t.Method("OnRewardedVideoClosed", &appodeal::OnRewardedVideoClosed);
    t.Method("OnRewardedVideoExpired", &appodeal::OnRewardedVideoExpired);
    t.Method("OnRewardedVideoClicked", &appodeal::OnRewardedVideoClicked);
}

DP_COMPONENT(appodeal);

} // namespace dp
