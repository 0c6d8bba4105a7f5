/*
 * Reads the command line from a table: each word is looked up in kOptions, takes the next word as
 * its value if its row asks for one, and is stored by the row's setter. Reading stops at the first
 * bad option, with the earlier ones already set. A new option needs a row here and a mention in
 * Usage.
 */
#include "app/LaunchOptions.h"
#include <cstdlib>

namespace dp {

namespace {

struct Option {
    const char* name;
    // The complaint when the value is missing or does not fit; null for an option without a value.
    const char* needs;
    // Returns false to refuse the value. Only a row with a `needs` text may do so, because Read
    // then copies that text into `why`; the flag setters return the true they have just assigned.
    bool (*set)(LaunchOptions& o, const std::string& value);
};

bool SetSeed(LaunchOptions& o, const std::string& value) {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
    // strtoull stops at the first character that is no digit, so "12x" leaves `end` at the x and
    // is refused. An empty value leaves it at the terminator, hence the separate test.
    if (value.empty() || *end) return false;
    o.session.seed = n;
    return true;
}

const Option kOptions[] = {
    {"--headless", nullptr, [](LaunchOptions& o, const std::string&) { return o.headless = true; }},
    {"--autoplay", nullptr, [](LaunchOptions& o, const std::string&) { return o.autoplay = true; }},
    {"--offline", nullptr, [](LaunchOptions& o, const std::string&) { return o.offline = true; }},
    {"--help-scenario", nullptr, [](LaunchOptions& o, const std::string&) { return o.helpScenario = true; }},
    {"--scenario", "--scenario needs a file",
     [](LaunchOptions& o, const std::string& v) { return o.scenario = v, true; }},
    {"--data-dir", "--data-dir needs a folder",
     [](LaunchOptions& o, const std::string& v) { return o.session.dataDir = v, true; }},
    {"--now", "--now needs a date and time",
     [](LaunchOptions& o, const std::string& v) { return o.session.now = v, true; }},
    {"--content", "--content needs a folder",
     [](LaunchOptions& o, const std::string& v) { return o.session.contentDir = v, true; }},
    {"--seed", "--seed needs a number", SetSeed},
    {"--record", "--record needs a file",
     [](LaunchOptions& o, const std::string& v) { return o.session.recordFile = v, !v.empty(); }},
};

} // namespace

bool LaunchOptions::Read(int argc, const char* const* argv, std::string& why) {
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const Option* option = nullptr;
        for (const Option& o : kOptions)
            if (name == o.name) option = &o;
        if (!option) return why = "unknown option " + name, false;
        std::string value;
        // Tested before the index moves on, so a last word such as "--seed" gives its complaint
        // and nothing is read past the end.
        if (option->needs && i + 1 >= argc) return why = option->needs, false;
        if (option->needs) value = argv[++i];
        if (!option->set(*this, value)) return why = option->needs, false;
    }
    return true;
}

const char* LaunchOptions::Usage() {
    return "usage: droppoint [--headless] [--scenario FILE | --autoplay] [--data-dir DIR] [--now "
           "YYYY-MM-DDTHH:MM:SS] [--seed N] [--content DIR] [--offline] [--record FILE] [--help-scenario]";
}

} // namespace dp
