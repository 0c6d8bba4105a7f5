/*
 * Drives the consent SDK: GatherConsent updates the consent state, has a form shown if one is
 * required, and reports through one completion. WithErrorPopup wraps that completion, so the
 * caller hears the result first and the popup follows. The SDK callbacks refresh the privacy
 * button before completing, an order the popup relies on when it enables the button again. They
 * can arrive after the component is gone, so they test their Ref before touching it.
 */
#include "ads/GoogleMobileAdsConsentController.h"
#include "ads/GoogleMobileAdsController.h"
#include "platform/engine/Log.h"
#include "platform/sdk/ConsentForm.h"
#include "platform/sdk/ConsentInformation.h"

namespace dp {

namespace {
// A null error means success and becomes nullopt; otherwise the message is copied, so it no longer
// depends on the SDK's error object.
std::optional<std::string> MessageOf(const sdk::FormError* error) {
    return error ? std::optional<std::string>(error->message) : std::nullopt;
}
} // namespace

void GoogleMobileAdsConsentController::OnStart() {
    if (_errorPopup) _errorPopup->SetActive(false);
}

bool GoogleMobileAdsConsentController::CanRequestAds() const {
    return sdk::ConsentInformation::CanRequestAds();
}

bool GoogleMobileAdsConsentController::AllowsAds(const std::string& what) {
    if (sdk::ConsentInformation::CanRequestAds()) return true;
    Log::Info(what + " is not requested: consent has not been gathered.");
    return false;
}

bool GoogleMobileAdsConsentController::PrivacyOptionsRequired() {
    return sdk::ConsentInformation::GetPrivacyOptionsRequirementStatus() ==
           sdk::PrivacyOptionsRequirementStatus::Required;
}

// The wrapper tells the caller even when this component no longer exists; only the popup update
// depends on it. A null onComplete is allowed, and errors still reach the popup.
GoogleMobileAdsConsentController::Completion
GoogleMobileAdsConsentController::WithErrorPopup(Completion onComplete) {
    return [onComplete,
            self = Ref<GoogleMobileAdsConsentController>(this)](const std::optional<std::string>& e) {
        if (onComplete) onComplete(e);
        if (self) self->UpdateErrorPopup(e);
    };
}

void GoogleMobileAdsConsentController::GatherConsent(Completion onComplete) {
    Log::Info("Gathering consent.");
    sdk::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.consentDebugSettings.debugGeography = sdk::DebugGeography::Disabled;
    parameters.consentDebugSettings.testDeviceHashedIds = GoogleMobileAdsController::TestDeviceIds();
    Completion done = WithErrorPopup(std::move(onComplete));
    Ref<GoogleMobileAdsConsentController> self(this);
    // There are three ways to finish, each calling done once: the update fails, consent already
    // permits requests so no form is loaded, or the form step answers.
    sdk::ConsentInformation::Update(parameters, [self, done](const sdk::FormError* updateError) {
        if (self) self->UpdatePrivacyButton();
        if (updateError) return done(updateError->message);
        if (sdk::ConsentInformation::CanRequestAds()) return done(std::nullopt);
        sdk::ConsentForm::LoadAndShowConsentFormIfRequired([self, done](const sdk::FormError* formError) {
            // The player's choice in the form can change what the SDK reports, so the button set
            // after the update is worked out again.
            if (self) self->UpdatePrivacyButton();
            done(MessageOf(formError));
        });
    });
}

void GoogleMobileAdsConsentController::ShowPrivacyOptionsForm(Completion onComplete) {
    Log::Info("Showing privacy options form.");
    Completion done = WithErrorPopup(std::move(onComplete));
    sdk::ConsentForm::ShowPrivacyOptionsForm(
        [self = Ref<GoogleMobileAdsConsentController>(this), done](const sdk::FormError* error) {
            if (self) self->UpdatePrivacyButton();
            done(MessageOf(error));
        });
}

void GoogleMobileAdsConsentController::ResetConsentInformation() {
    sdk::ConsentInformation::Reset();
    UpdatePrivacyButton();
}

void GoogleMobileAdsConsentController::UpdatePrivacyButton() {
    if (_privacyButton) _privacyButton->interactable = PrivacyOptionsRequired();
}

void GoogleMobileAdsConsentController::UpdateErrorPopup(const std::optional<std::string>& message) {
    // An empty message still counts as an error for the caller, but opens no popup, which would
    // have no text to show.
    if (!message || message->empty()) return;
    if (_errorText) _errorText->SetText(*message);
    if (_errorPopup) _errorPopup->SetActive(true);
    // Overrides what UpdatePrivacyButton set just before, so after an error the player can reach
    // the privacy options even where they are not reported as required.
    if (_privacyButton) _privacyButton->interactable = true;
}

void GoogleMobileAdsConsentController::Describe(TypeInfo<GoogleMobileAdsConsentController>& t) {
    t.Field("_privacyButton", &GoogleMobileAdsConsentController::_privacyButton);
    t.Field("_errorPopup", &GoogleMobileAdsConsentController::_errorPopup);
    t.Field("_errorText", &GoogleMobileAdsConsentController::_errorText);
    t.Method("ResetConsentInformation", &GoogleMobileAdsConsentController::ResetConsentInformation);
    t.Method("UpdatePrivacyButton", &GoogleMobileAdsConsentController::UpdatePrivacyButton);
}

DP_COMPONENT(GoogleMobileAdsConsentController);

} // namespace dp
