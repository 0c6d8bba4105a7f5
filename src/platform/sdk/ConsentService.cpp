/*
 * Holds the player's consent state, mirrors it to a JSON file and runs the forms that change it.
 * The file is read on first use, through LoadStored, which the getters and Update call before
 * touching the state. Update derives the status from the region and the stored answer, AnswerForm
 * records a new answer, and both write the file before the caller hears back. Callbacks are posted
 * through SdkEvents, so they do not run inside the call that caused them.
 */
#include "platform/sdk/ConsentService.h"
#include <cstdio>
#include "platform/engine/AppServices.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveFile.h"
#include "platform/engine/Serialize.h"
#include "platform/sdk/SdkEvents.h"

namespace dp::sdk {

namespace {

// The statuses are kept as names, not enum numbers, so reordering the enums does not change what a
// stored file means. Renaming a status does: Parse would then reject older files.
struct StoredConsent {
    std::string consentStatus = "Unknown";
    std::string privacyOptionsRequirementStatus = "Unknown";
    std::string answer;
    void Describe(Fields& f) {
        f("consentStatus", consentStatus);
        f("privacyOptionsRequirementStatus", privacyOptionsRequirementStatus);
        f("answer", answer);
    }
};

// Searches with the same function that writes the names, so reading and writing cannot drift
// apart. `value` is left untouched when nothing matches, and a value left out of `all` is never
// recognised.
template <class E>
bool FromName(const std::string& name, E& value, const char* (*nameOf)(E), std::initializer_list<E> all) {
    for (E e : all)
        if (name == nameOf(e)) {
            value = e;
            return true;
        }
    return false;
}

// 65536 bytes, far more than the three short texts of a store need.
constexpr size_t kMaxStoreBytes = 64 * 1024;

// The answers AnswerForm writes; none stored is the empty text.
bool IsStoredAnswer(const std::string& answer) {
    return answer.empty() || answer == "accepted" || answer == "declined";
}

} // namespace

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
    case ConsentStatus::NotRequired:
        return "NotRequired";
    case ConsentStatus::Required:
        return "Required";
    case ConsentStatus::Obtained:
        return "Obtained";
    case ConsentStatus::Unknown:
        break;
    }
    return "Unknown";
}

const char* PrivacyOptionsRequirementStatusName(PrivacyOptionsRequirementStatus status) {
    switch (status) {
    case PrivacyOptionsRequirementStatus::NotRequired:
        return "NotRequired";
    case PrivacyOptionsRequirementStatus::Required:
        return "Required";
    case PrivacyOptionsRequirementStatus::Unknown:
        break;
    }
    return "Unknown";
}

ConsentService& ConsentService::Get() {
    static ConsentService service;
    return service;
}

// Assigning a fresh object also clears `loaded`, which makes the next getter read the file again.
// The callback of a form that was up is dropped without being called.
void ConsentService::Reset() {
    *this = ConsentService();
    if (const int stale = RemoveStaleTempFiles(StorePath()))
        Log::Info("Removed " + std::to_string(stale) + " unfinished consent file(s) left by a stopped write");
}

std::string ConsentService::StorePath() const {
    return JoinPath(AppServices::Get().PersistentDataPath(), "consent.json");
}

// Reads the three stored values; false with `error` when they are not what this service writes.
bool ConsentService::Parse(const std::string& bytes, std::string& error) {
    StoredConsent stored;
    std::vector<std::string> problems;
    if (!FromJsonText(bytes, stored, error, &problems)) return false;
    if (!problems.empty()) return error = problems.front(), false;
    // These calls write straight into the members, so a file rejected here or further down may
    // leave them changed. LoadStored puts them back to Unknown when Parse fails.
    const bool known =
        FromName(stored.consentStatus, status, ConsentStatusName,
                 {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                  ConsentStatus::Obtained}) &&
        FromName(stored.privacyOptionsRequirementStatus, privacy, PrivacyOptionsRequirementStatusName,
                 {PrivacyOptionsRequirementStatus::Unknown, PrivacyOptionsRequirementStatus::NotRequired,
                  PrivacyOptionsRequirementStatus::Required});
    if (!known) return error = "an unknown consent status", false;
    // Only what this service writes counts as the player's answer: any other text is no consent at all.
    if (!IsStoredAnswer(stored.answer)) return error = "an answer that is not one the game gives", false;
    // The reverse is accepted: an answer beside NotRequired is what Update stores once the region
    // stops requiring consent.
    if (status == ConsentStatus::Obtained && stored.answer.empty())
        return error = "consent obtained without an answer", false;
    answer = stored.answer;
    return true;
}

// A store that cannot be read is set aside, not overwritten, and consent is asked for again.
void ConsentService::LoadStored() {
    if (loaded) return;
    // Set before the read, so a missing or unusable file is tried only once until Reset.
    loaded = true;
    const std::string path = StorePath();
    FileRead read = ReadFileUpTo(path, kMaxStoreBytes);
    // No file is the normal first run: the Unknown defaults stand and nothing is logged.
    if (read.status == FileRead::Status::Missing) return;
    std::string error = read.error;
    if (read.status == FileRead::Status::Read && Parse(read.bytes, error)) return;
    status = ConsentStatus::Unknown;
    privacy = PrivacyOptionsRequirementStatus::Unknown;
    answer.clear();
    std::string moveError;
    SetAside(path, moveError);
    Log::Warning("The stored consent in " + path + " cannot be used (" + error +
                 "); consent will be asked again.");
}

void ConsentService::Store() {
    // Filled by position, so the order must follow the fields of StoredConsent; all three are
    // text, and a swap would still compile.
    StoredConsent stored{ConsentStatusName(status), PrivacyOptionsRequirementStatusName(privacy), answer};
    const std::string path = StorePath();
    // A failed write is only logged; the state in memory still holds for this run.
    if (std::string error = WriteFileAtomic(path, ToJsonText(stored, 2)); !error.empty())
        Log::Warning("Consent could not be stored in " + path + ": " + error);
}

void ConsentService::Post(Answer to, std::optional<FormError> error) {
    // The error is copied into the queued call. The pointer handed to the callback refers to that
    // copy, so it must not be kept after the callback returns.
    SdkEvents::Get().Post(0, [to, error] {
        if (to) to(error ? &*error : nullptr);
    });
}

void ConsentService::Update(const ConsentRequestParameters& parameters, Answer to) {
    LoadStored();
    lastParameters = parameters;
    const bool online = AppServices::Get().InternetReachability() != Reachability::NotReachable;
    // A failed update leaves the state alone, so CanRequestAds goes on answering from what was
    // stored. When offline, the offline message wins over `failMessage`.
    if (failUpdates || !online) {
        Post(to, FormError{1, online ? failMessage : "Error making request: the device is offline."});
        return;
    }
    // The region is taken at the time of the call, but `answer` is read when the queued call runs,
    // so a form answered in between counts. In a region that requires consent, a stored "declined"
    // gives Obtained and no answer gives Required.
    SdkEvents::Get().Post(0, [this, to, required = regionRequiresConsent] {
        status = !required ? ConsentStatus::NotRequired
                           : (answer.empty() ? ConsentStatus::Required : ConsentStatus::Obtained);
        privacy = required ? PrivacyOptionsRequirementStatus::Required
                           : PrivacyOptionsRequirementStatus::NotRequired;
        Store();
        if (to) to(nullptr);
    });
}

ConsentStatus ConsentService::Status() {
    LoadStored();
    return status;
}

PrivacyOptionsRequirementStatus ConsentService::PrivacyOptions() {
    LoadStored();
    return privacy;
}

bool ConsentService::CanRequestAds() {
    const ConsentStatus s = Status();
    // Obtained means the form was answered, not that the player agreed: after "declined" this
    // still returns true.
    return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

std::string ConsentService::StoredAnswer() {
    LoadStored();
    return answer;
}

void ConsentService::LoadAndShowConsentFormIfRequired(Answer to) {
    // Unknown takes this path too: before a first successful update no form appears and the
    // callback gets no error.
    if (Status() != ConsentStatus::Required) return Post(to, std::nullopt);
    if (failForms) return Post(to, FormError{2, formFailMessage});
    if (form != Form::None) return Post(to, FormError{3, "Another consent form is already showing."});
    // From here the callback waits in `formAnswer` until AnswerForm posts it.
    form = Form::Consent;
    formAnswer = std::move(to);
}

void ConsentService::ShowPrivacyOptionsForm(Answer to) {
    // Unlike the consent form, a form that is not required is an error here, not a silent success.
    if (PrivacyOptions() != PrivacyOptionsRequirementStatus::Required)
        return Post(to, FormError{4, "The privacy options form is not required."});
    if (failForms) return Post(to, FormError{2, formFailMessage});
    if (form != Form::None) return Post(to, FormError{3, "Another consent form is already showing."});
    form = Form::PrivacyOptions;
    formAnswer = std::move(to);
}

bool ConsentService::AnswerForm(bool accept) {
    if (form == Form::None) return false;
    // Serves both forms, so an answer to the privacy options form replaces the earlier one.
    answer = accept ? "accepted" : "declined";
    status = ConsentStatus::Obtained;
    Store();
    form = Form::None;
    // The exchange leaves `formAnswer` empty, and `form` is already None, so the callback may open
    // another form.
    Post(std::exchange(formAnswer, nullptr), std::nullopt);
    return true;
}

void ConsentService::ResetStored() {
    // Counts as loaded because memory now matches the removed file. The scripting fields stay as
    // they are, unlike in Reset.
    loaded = true;
    status = ConsentStatus::Unknown;
    privacy = PrivacyOptionsRequirementStatus::Unknown;
    answer.clear();
    std::remove(StorePath().c_str());
}

} // namespace dp::sdk
