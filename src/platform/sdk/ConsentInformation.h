#pragma once
#include <functional>
#include "platform/sdk/ConsentTypes.h"

namespace dp::sdk {

// The simulated user-consent SDK's consent information. Answers arrive on a later frame, on the main thread.
class ConsentInformation {
public:
    // Asks the consent service where the device stands; `onComplete` gets an error, or none.
    static void Update(const ConsentRequestParameters& parameters,
                       std::function<void(const FormError*)> onComplete);
    // From the stored answer until an update tells otherwise.
    static bool CanRequestAds();
    static ConsentStatus GetConsentStatus();
    static PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus();
    // Forgets the stored consent: the next update asks again.
    static void Reset();
};

} // namespace dp::sdk
