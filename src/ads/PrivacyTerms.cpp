/*
 * Acceptance is the mere presence of the key: its value is not read, so a stored 0 would count
 * too.
 */
#include "ads/PrivacyTerms.h"
#include "platform/engine/Prefs.h"

namespace dp {

namespace {
constexpr const char* kKey = "privacyAccepted";
}

bool PrivacyTerms::Accepted() {
    return Prefs::HasKey(kKey);
}

void PrivacyTerms::Accept() {
    Prefs::SetInt(kKey, 1);
}

} // namespace dp
