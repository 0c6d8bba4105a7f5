/*
 * Passes both form requests, callbacks included, to the shared ConsentService, which does the
 * work; no state is kept here.
 */
#include "platform/sdk/ConsentForm.h"
#include "platform/sdk/ConsentService.h"

namespace dp::sdk {

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(const FormError*)> onComplete) {
    ConsentService::Get().LoadAndShowConsentFormIfRequired(std::move(onComplete));
}

void ConsentForm::ShowPrivacyOptionsForm(std::function<void(const FormError*)> onComplete) {
    ConsentService::Get().ShowPrivacyOptionsForm(std::move(onComplete));
}

} // namespace dp::sdk
