#include "app/BotAds.h"
#include "app/Bot.h"

namespace dp {

// The game has no advertisement coordinator to show one yet: the press pays nothing and the bot goes on.
// Once it has, this waits for its full-screen overlay, watches it to the end and counts it in
// bot.tally.adsShown.
bool BotAds::WatchRewarded(Bot& bot) {
    bot.Note("no ad available");
    return true;
}

} // namespace dp
