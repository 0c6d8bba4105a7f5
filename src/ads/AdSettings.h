#pragma once
#include <string>
#include "platform/engine/Reflect.h"

namespace dp {

// The advertising settings in content/settings/AdSettings.json: the production ad unit of each format,
// used when a controller's `use_testId` is off, and this game's test device.
struct AdSettings {
    std::string testDeviceId; // 32 upper-case hexadecimal characters
    std::string appOpenAdUnitId;
    std::string bannerAdUnitId;
    std::string mrecAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string rewardedInterstitialAdUnitId;
    std::string nativeAdUnitId;

    void Describe(Fields& f);
    // Read on first use from the content folder; a missing or broken file is reported and leaves the values
    // empty.
    static const AdSettings& Get();
    static bool IsTestDeviceId(const std::string& id);
};

} // namespace dp
