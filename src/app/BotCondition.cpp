/*
 * Holds the named conditions a bot run can be played under, finds one by its exact name and joins
 * the names for a usage line. An entry is plain data: runner lines for the start, runner lines for
 * later moments and how the player answers a consent form. Bot carries them out.
 */
#include "app/BotCondition.h"

namespace dp {

namespace {

constexpr const char* kRequired = "consent region required";

} // namespace

const std::vector<BotCondition>& BotCondition::All() {
    // Entries are filled by position: name, about, atStart, later, declinesConsent. The table is
    // built on the first call and lasts until the program ends, so the pointers Find hands out
    // stay valid.
    static const std::vector<BotCondition> all = {
        {"no-fill", "the test ad network fills no advertisement", {"ads fill all off"}, {}, false},
        // The splash moves on half a second after the terms are accepted, and the loading bar takes five:
        // every advertisement answers after both.
        {"slow-fill",
         "every advertisement takes 8 s to load, past the splash's wait and the loading bar",
         {"ads latency 8"},
         {},
         false},
        {"fail-show", "every full-screen advertisement fails to show", {"ads fail-show all on"}, {}, false},
        {"offline-start",
         "the device is offline at the start and back online after 20 s",
         {"online off"},
         {{20, "the connection comes back", "online on"}},
         false},
        {"consent-accept", "consent is required, and the player accepts the form", {kRequired}, {}, false},
        {"consent-decline", "consent is required, and the player declines the form", {kRequired}, {}, true},
        {"consent-fail",
         "consent is required, and the consent service cannot be reached",
         {kRequired, "consent fail on"},
         {},
         false},
    };
    return all;
}

const BotCondition* BotCondition::Find(const std::string& name) {
    for (const BotCondition& c : All())
        if (c.name == name) return &c;
    return nullptr;
}

std::string BotCondition::Names() {
    std::string names;
    for (const BotCondition& c : All())
        names += (names.empty() ? "" : ", ") + c.name;
    return names;
}

} // namespace dp
