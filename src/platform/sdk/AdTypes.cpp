/*
 * Turns ad formats, errors and responses into text, and format names back into formats. One table
 * serves both directions, so a name printed by AdFormatName is accepted by AdFormatFromName.
 */
#include "platform/sdk/AdTypes.h"

namespace dp::sdk {

namespace {
struct Names {
    AdFormat format;
    const char* name;
    const char* title;
};
// Each AdFormat needs a row here; one without it would print as "unknown" and could not be looked
// up by name.
constexpr Names kNames[] = {
    {AdFormat::AppOpen, "app-open", "App open"},
    {AdFormat::Banner, "banner", "Banner"},
    {AdFormat::Mrec, "mrec", "Medium rectangle"},
    {AdFormat::Interstitial, "interstitial", "Interstitial"},
    {AdFormat::Rewarded, "rewarded", "Rewarded"},
    {AdFormat::RewardedInterstitial, "rewarded-interstitial", "Rewarded interstitial"},
    {AdFormat::Native, "native", "Native"},
};
} // namespace

const char* AdFormatName(AdFormat format) {
    for (const Names& n : kNames)
        if (n.format == format) return n.name;
    return "unknown";
}

const char* AdFormatTitle(AdFormat format) {
    for (const Names& n : kNames)
        if (n.format == format) return n.title;
    return "Unknown";
}

// Matches exactly, case included: "mrec" gives Mrec, while "MREC" returns false and leaves
// `format` untouched.
bool AdFormatFromName(const std::string& name, AdFormat& format) {
    for (const Names& n : kNames)
        if (name == n.name) {
            format = n.format;
            return true;
        }
    return false;
}

bool IsFullScreen(AdFormat format) {
    return format == AdFormat::AppOpen || format == AdFormat::Interstitial || format == AdFormat::Rewarded ||
           format == AdFormat::RewardedInterstitial;
}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message;
}

std::string ResponseInfo::ToString() const {
    return "{ Response ID: " + responseId + ", Mediation Adapter Class Name: " + adapterClassName + " }";
}

const char* AdapterStateName(AdapterState state) {
    // Any value other than Ready reads as "NotReady".
    return state == AdapterState::Ready ? "Ready" : "NotReady";
}

} // namespace dp::sdk
