/*
 * Loads the advertising settings from JSON and keeps one copy for the ad controllers. Get builds
 * the path and calls Read when that path is new; Read reports trouble to the log and always hands
 * back a usable object, so callers need no error path but must expect empty ids.
 */
#include "ads/AdSettings.h"
#include <algorithm>
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveFile.h"
#include "platform/engine/Serialize.h"

namespace dp {

void AdSettings::Describe(Fields& f) {
    f("testDeviceId", testDeviceId);
    f("appOpenAdUnitId", appOpenAdUnitId);
    f("bannerAdUnitId", bannerAdUnitId);
    f("mrecAdUnitId", mrecAdUnitId);
    f("interstitialAdUnitId", interstitialAdUnitId);
    f("rewardedAdUnitId", rewardedAdUnitId);
    f("rewardedInterstitialAdUnitId", rewardedInterstitialAdUnitId);
    f("nativeAdUnitId", nativeAdUnitId);
}

// Lower-case letters fail the test, as does any length other than 32.
bool AdSettings::IsTestDeviceId(const std::string& id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
           });
}

namespace {

AdSettings Read(const std::string& path) {
    AdSettings settings;
    FileRead read = ReadFileUpTo(path, 64 * 1024);
    if (read.status != FileRead::Status::Read) {
        Log::Error("The ad settings cannot be read (" + read.error + "): production ad units are unset.");
        return settings;
    }
    std::string error;
    std::vector<std::string> problems;
    // Text that does not parse yields a fresh object, so half-filled values never get out.
    // Problems listed after a successful parse are logged, and the settings are kept.
    if (!FromJsonText(read.bytes, settings, error, &problems)) {
        Log::Error(path + ": " + error + "; production ad units are unset.");
        return AdSettings{};
    }
    for (const std::string& problem : problems)
        Log::Error(path + ": " + problem);
    return settings;
}

} // namespace

const AdSettings& AdSettings::Get() {
    static std::string readFrom;
    static AdSettings settings;
    const std::string path = Engine::Get().ContentRoot() + "/settings/AdSettings.json";
    if (path != readFrom) {
        // The path is stored before reading, so a failed read is remembered too and not repeated
        // on every call. A changed content root triggers a new read into the same object that
        // earlier callers refer to.
        readFrom = path;
        settings = Read(path);
    }
    return settings;
}

} // namespace dp
