/*
 * Turns the program's arguments into settings for the rest of the program to read. Read looks each
 * word up in one table, whose entry says whether a value must follow and holds the function that
 * stores it. Rules between options are checked only after the last word, so the options may come
 * in any order. When it returns false, the fields set before the failure keep their new values.
 */
#include "app/LaunchOptions.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include "app/BotCondition.h"
#include "app/BotTouch.h"

namespace dp {

namespace {

struct Option {
    const char* name;
    // The complaint when the value is missing or does not fit; null for an option without a value.
    const char* needs;
    // Returns false to refuse the value. Read then reports `needs`, so an option whose `needs` is
    // null must always return true here.
    bool (*set)(LaunchOptions& o, const std::string& value);
};

bool SetSeed(LaunchOptions& o, const std::string& value) {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
    // The number must reach the end of the text: "12x" stops at the x and is refused. Empty text
    // would otherwise pass as 0.
    if (value.empty() || *end) return false;
    o.session.seed = n;
    return true;
}

// Stands before the table and lives as long as it does, because the table keeps a pointer into
// this string.
const std::string kConditionNeeds = "--condition needs one of " + BotCondition::Names();

const Option kOptions[] = {
    {"--headless", nullptr, [](LaunchOptions& o, const std::string&) { return o.headless = true; }},
    {"--autoplay", nullptr, [](LaunchOptions& o, const std::string&) { return o.autoplay = true; }},
    {"--campaign", nullptr, [](LaunchOptions& o, const std::string&) { return o.campaign = true; }},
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
    {"--touch", "--touch needs arrows, wheel or tilt",
     [](LaunchOptions& o, const std::string& v) { return o.touch = v, true; }},
    {"--condition", kConditionNeeds.c_str(),
     [](LaunchOptions& o, const std::string& v) {
         return o.condition = v, BotCondition::Find(v) != nullptr;
     }},
};

namespace fs = std::filesystem;

// Links and dots resolved as far as the path exists, so another spelling of the same place is the same path.
fs::path Resolved(const std::string& path) {
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) full = fs::absolute(path, ec).lexically_normal();
    // A trailing slash leaves an empty last part: "/a/data/" would end in "", which matches no
    // file name in Inside.
    if (full.filename().empty()) full = full.parent_path();
    return full;
}

bool Inside(const std::string& path, const std::string& folder) {
    const fs::path p = Resolved(path), f = Resolved(folder);
    // Compares whole path parts, not characters: "/a/data2/x" is outside "/a/data", while the
    // folder itself counts as inside.
    return std::mismatch(f.begin(), f.end(), p.begin(), p.end()).first == f.end();
}

} // namespace

std::string LaunchOptions::PlayerDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_DATA_HOME counts as unset; without HOME the path starts at the current folder.
    return xdg && *xdg ? std::string(xdg) + "/droppoint"
                       : std::string(home ? home : ".") + "/.local/share/droppoint";
}

bool LaunchOptions::Read(int argc, const char* const* argv, std::string& why) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const Option* option = nullptr;
        for (const Option& o : kOptions)
            if (name == o.name) option = &o;
        if (!option) return why = "unknown option " + name, false;
        std::string value;
        if (option->needs && i + 1 >= argc) return why = option->needs, false;
        // Takes the next word whatever it looks like: "--scenario --headless" names a file called
        // "--headless". A repeated option overwrites the earlier value.
        if (option->needs) value = argv[++i];
        if (!option->set(*this, value)) return why = option->needs, false;
    }
    if (campaign && !autoplay) return why = "--campaign is what the bot plays: add --autoplay", false;
    if (!touch.empty() && !autoplay) return why = "--touch is how the bot plays: add --autoplay", false;
    BotTouch::Steering steering;
    // Only checks the word; `steering` is dropped and `touch` stays as text.
    if (!touch.empty() && !BotTouch::Parse(touch, steering, why)) return false;
    if (!condition.empty() && !autoplay)
        return why = "--condition is what the bot plays under: add --autoplay", false;
    // Without --data-dir a scenario or the bot gets a fresh folder, which holds nothing yet; play uses the
    // player's own.
    const std::string& record = session.recordFile;
    const std::string data =
        !session.dataDir.empty() ? session.dataDir : (scenario.empty() && !autoplay ? PlayerDataDir() : "");
    // `data` is empty when a fresh folder will be used, so there is nothing to compare. Plain play
    // is checked against the player's own folder even without --data-dir.
    if (!record.empty() && !data.empty() && Inside(record, data))
        return why = "--record " + record + " is inside the data folder " + data +
                     ": the recording would write over what the game keeps there",
               false;
    return true;
}

const char* LaunchOptions::Usage() {
    return "usage: droppoint [--headless] [--scenario FILE | --autoplay] [--data-dir DIR] [--now "
           "YYYY-MM-DDTHH:MM:SS] [--seed N] [--content DIR] [--offline] [--record FILE] [--condition NAME] "
           "[--campaign] [--touch arrows|wheel|tilt] "
           "[--help-scenario]";
}

} // namespace dp
