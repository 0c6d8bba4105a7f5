#pragma once

namespace dp {

// The player's acceptance of the privacy terms, kept in the "privacyAccepted" preference. The splash asks for
// it on the first run; nothing of advertising runs before it.
struct PrivacyTerms {
    // On this start or an earlier one.
    static bool Accepted();
    static void Accept();
};

} // namespace dp
