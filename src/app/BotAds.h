#pragma once

namespace dp {

class Bot;

// Where the bot meets advertisements: after a press that offers a rewarded one (the double reward), the
// player watches it to its end, and the bot's tally counts it.
class BotAds {
public:
    // A step's tick: true once the advertisement has been watched, or found missing.
    static bool WatchRewarded(Bot& bot);
};

} // namespace dp
