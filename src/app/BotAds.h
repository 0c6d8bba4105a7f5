#pragma once

namespace dp {

class Bot;

// Where the bot meets what the advertising SDKs put over the game. A full-screen advertisement that comes up
// is closed with its Close button and a consent form accepted (declined where the condition says so), as a
// player does; after the double reward's
// press the player watches the rewarded advertisement to its end. The tally counts each one shown.
class BotAds {
public:
    // Closes the full-screen advertisement or answers the consent form that is up; false when none is.
    static bool Dismiss(Bot& bot);
    // A step's tick: true once the rewarded advertisement has been watched to its end and closed, or when
    // none came up (the reward then pays nothing).
    static bool WatchRewarded(Bot& bot);
};

} // namespace dp
