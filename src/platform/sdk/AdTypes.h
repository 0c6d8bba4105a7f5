#pragma once
// Plain values of the simulated mobile-ads SDK: requests, errors, rewards, sizes, positions and the start-up
// status. Nothing here talks to a network; the test ad network (AdNetwork) answers every request itself.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dp::sdk {

enum class AdFormat { AppOpen, Banner, Mrec, Interstitial, Rewarded, RewardedInterstitial, Native };
inline constexpr AdFormat kAllAdFormats[] = {AdFormat::AppOpen,  AdFormat::Banner,
                                             AdFormat::Mrec,     AdFormat::Interstitial,
                                             AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                                             AdFormat::Native};
// "app-open", "banner", "mrec", "interstitial", "rewarded", "rewarded-interstitial", "native".
const char* AdFormatName(AdFormat format);
// The same, as the overlay shows it: "App open", "Banner", ...
const char* AdFormatTitle(AdFormat format);
bool AdFormatFromName(const std::string& name, AdFormat& format);
bool IsFullScreen(AdFormat format);

// A plain request: the game sends no targeting.
struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
    // "Code: 3, Message: No fill."
    std::string ToString() const;
};
using LoadAdError = AdError;
using AdInspectorError = AdError;

// Which answer served an advertisement.
struct ResponseInfo {
    std::string responseId;
    std::string adapterClassName;
    std::string ToString() const;
};

// What an impression earned: micros of the currency.
struct AdValue {
    int64_t value = 0;
    std::string currencyCode;
};

struct Reward {
    double amount = 0;
    std::string type;
};

// In density-independent pixels.
struct AdSize {
    int width = 0, height = 0;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

enum class AdapterState { NotReady, Ready };
const char* AdapterStateName(AdapterState state); // "NotReady", "Ready"

struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string description;
    int latency = 0; // milliseconds
};

// The mediation adapters and their states, in the order the SDK reports them.
struct InitializationStatus {
    std::vector<std::pair<std::string, AdapterStatus>> adapterStatusMap;
};

// Native overlay advertisements.
enum class MediaAspectRatio { Any, Landscape, Portrait, Square };
enum class AdChoicesPlacement { TopLeftCorner, TopRightCorner, BottomRightCorner, BottomLeftCorner };
struct VideoOptions {
    bool startMuted = true;
    bool clickToExpandRequested = false;
    bool customControlsRequested = false;
};
struct NativeAdOptions {
    MediaAspectRatio mediaAspectRatio = MediaAspectRatio::Any;
    AdChoicesPlacement adChoicesPlacement = AdChoicesPlacement::TopRightCorner;
    VideoOptions videoOptions;
};
struct NativeTemplateStyle {
    std::string templateId; // "small" or "medium"
};

} // namespace dp::sdk
