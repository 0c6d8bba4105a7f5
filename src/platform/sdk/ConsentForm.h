#pragma once
#include <functional>
#include "platform/sdk/ConsentTypes.h"

namespace dp::sdk {

// The simulated user-consent SDK's forms: a dialog the player answers. Each answers once, on a later frame.
class ConsentForm {
public:
    // Shows the consent form when consent is required and not yet given; otherwise answers at once.
    static void LoadAndShowConsentFormIfRequired(std::function<void(const FormError*)> onComplete);
    static void ShowPrivacyOptionsForm(std::function<void(const FormError*)> onComplete);
};

} // namespace dp::sdk
