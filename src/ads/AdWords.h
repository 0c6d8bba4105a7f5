#pragma once
#include <string>
#include "ads/AdSettings.h"
#include "platform/sdk/AdTypes.h"

namespace dp {

// What an advertisement format writes in the log and which ad units it uses: one row a format. The standard
// and MREC banners write the same words; the log does not tell them apart.
struct AdWords {
    const char* name;       // "Rewarded ad": the start of its event lines and of its load error line
    const char* loading;    // "Loading rewarded ad."
    const char* loaded;     // "Rewarded ad loaded with response : ", followed by the response information
    const char* unexpected; // the line for an answer with neither advertisement nor error; null for none
    const char* destroying; // "Destroying rewarded ad."
    const char* requested;  // what the consent line says is not requested: "Rewarded ad"
    bool logsFailures;      // load errors and failed presentations get an error line
    const char* testAdUnitId;
    std::string AdSettings::*productionAdUnitId;

    static const AdWords& Of(sdk::AdFormat format);
};

} // namespace dp
