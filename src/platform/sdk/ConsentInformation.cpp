/*
 * Static front to the shared ConsentService, holding no state of its own, so these calls and
 * ConsentForm's act on the same consent. Update hands its callback over to the service, while the
 * queries return the service's current view directly.
 */
#include "platform/sdk/ConsentInformation.h"
#include "platform/sdk/ConsentService.h"

namespace dp::sdk {

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(const FormError*)> onComplete) {
    ConsentService::Get().Update(parameters, std::move(onComplete));
}

bool ConsentInformation::CanRequestAds() {
    return ConsentService::Get().CanRequestAds();
}

ConsentStatus ConsentInformation::GetConsentStatus() {
    return ConsentService::Get().Status();
}

PrivacyOptionsRequirementStatus ConsentInformation::GetPrivacyOptionsRequirementStatus() {
    return ConsentService::Get().PrivacyOptions();
}

void ConsentInformation::Reset() {
    ConsentService::Get().ResetStored();
}

} // namespace dp::sdk
