#pragma once
#include <functional>
#include <optional>
#include <string>
#include "platform/sdk/ConsentTypes.h"

namespace dp::sdk {

// The consent service behind the simulated user-consent SDK: where the device is (consent required or not),
// the player's stored answer, and the consent and privacy-options forms while they are up. The answer is
// kept between runs in "consent.json" in the data folder. Tests and the scenario runner script it and answer
// its forms.
class ConsentService {
public:
    enum class Form { None, Consent, PrivacyOptions };
    using Answer = std::function<void(const FormError*)>;

    static ConsentService& Get();
    // A new run of the app: defaults, no form up; the stored answer is read again on first use. Temporary
    // files that a run killed while storing the answer left behind are removed.
    void Reset();

    // Scripting.
    bool regionRequiresConsent = false;
    // Updates fail with `failMessage` (a lost connection fails them too); forms fail to load with
    // `formFailMessage`.
    bool failUpdates = false;
    std::string failMessage = "Consent information could not be updated: the consent service is unreachable.";
    bool failForms = false;
    std::string formFailMessage = "The consent form could not be loaded.";

    // The player.
    Form FormUp() const { return form; }
    // Answers the form that is up; false when none is.
    bool AnswerForm(bool accept);

    // The SDK's side.
    void Update(const ConsentRequestParameters& parameters, Answer answer);
    ConsentStatus Status();
    PrivacyOptionsRequirementStatus PrivacyOptions();
    bool CanRequestAds();
    void LoadAndShowConsentFormIfRequired(Answer answer);
    void ShowPrivacyOptionsForm(Answer answer);
    void ResetStored();
    const std::optional<ConsentRequestParameters>& LastParameters() const { return lastParameters; }
    // "accepted", "declined" or "" for none stored.
    std::string StoredAnswer();

private:
    void LoadStored();
    bool Parse(const std::string& bytes, std::string& error);
    void Store();
    void Post(Answer answer, std::optional<FormError> error);
    std::string StorePath() const;

    bool loaded = false;
    ConsentStatus status = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::Unknown;
    std::string answer;
    Form form = Form::None;
    Answer formAnswer;
    std::optional<ConsentRequestParameters> lastParameters;
};

} // namespace dp::sdk
