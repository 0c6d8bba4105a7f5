/*
 * Values passed between the game and ConsentService, with the status names that are also written
 * to the consent file.
 */
#pragma once
// Plain values of the simulated user-consent SDK.
#include <string>
#include <vector>

namespace dp::sdk {

// Renaming a status in its name function makes files that hold the old name unreadable to
// ConsentService::Parse.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ConsentStatusName(ConsentStatus status); // "Unknown", "NotRequired", "Required", "Obtained"

enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };
const char* PrivacyOptionsRequirementStatusName(PrivacyOptionsRequirementStatus status);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

// Callbacks get a pointer to this, null for success.
struct FormError {
    int errorCode = 0;
    std::string message;
};

} // namespace dp::sdk
