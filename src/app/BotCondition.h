#pragma once
#include <string>
#include <vector>

namespace dp {

// What the world does to the bot's game: how the test ad network answers, whether the device is online and
// where consent is required, set through the scenario runner's lines as a test would, at the start or at a
// moment of the run; and how the bot's player answers a consent form. `droppoint --autoplay --condition NAME`
// picks one; without it everything fills, the device is online and consent is not required.
struct BotCondition {
    struct Change {
        double at = 0;    // seconds of game-clock time since the start
        std::string note; // what the bot's log says then
        std::string line; // the runner line that makes it so
    };

    std::string name; // empty for everything as it comes
    std::string about;
    std::vector<std::string> atStart;
    std::vector<Change> later;
    bool declinesConsent = false;

    static const std::vector<BotCondition>& All();
    // Null for a name that is none of them.
    static const BotCondition* Find(const std::string& name);
    // The names, for a usage line: "no-fill, slow-fill, ...".
    static std::string Names();
};

} // namespace dp
