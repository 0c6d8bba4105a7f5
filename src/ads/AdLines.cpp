/*
 * Turns advertising answers and events into log lines, taking the wording from the format's
 * AdWords. LogLoadAnswer also gives its caller the verdict on a load.
 */
#include "ads/AdLines.h"
#include <sstream>

namespace dp {

std::string ResponseText(const sdk::ResponseInfo* response) {
    return response ? response->ToString() : std::string();
}

void LogResponse(const sdk::ResponseInfo* response) {
    if (response) Log::Info(response->ToString());
}

// The stream drops trailing zeros, where std::to_string would write 2.500000. It keeps six
// significant digits, so 1234567 comes out as 1.23457e+06.
std::string AmountText(double amount) {
    std::ostringstream out;
    out << amount;
    return out.str();
}

bool LogLoadAnswer(const AdWords& words, bool hasAd, const sdk::ResponseInfo* response,
                   const sdk::LoadAdError* error) {
    // An error outweighs an advertisement: with both present the load counts as failed.
    if (error || !hasAd) {
        if (error && words.logsFailures)
            Log::Error(std::string(words.name) + " failed to load an ad with error : " + error->ToString());
        else if (!error && words.unexpected)
            Log::Error(words.unexpected);
        return false;
    }
    Log::Info(words.loaded + ResponseText(response));
    return true;
}

void LogAdEvents(sdk::AdEvents& ad, const AdWords& words) {
    // Each handler copies the name, because it runs after this call has returned.
    const std::string name = words.name;
    ad.OnAdPaid.Add([name](sdk::AdValue v) {
        Log::Info(name + " paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
    });
    ad.OnAdImpressionRecorded.Add([name] { Log::Info(name + " recorded an impression."); });
    ad.OnAdClicked.Add([name] { Log::Info(name + " was clicked."); });
    ad.OnAdFullScreenContentOpened.Add([name] { Log::Info(name + " full screen content opened."); });
    ad.OnAdFullScreenContentClosed.Add([name] { Log::Info(name + " full screen content closed."); });
}

} // namespace dp
