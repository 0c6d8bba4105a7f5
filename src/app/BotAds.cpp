#include "app/BotAds.h"
#include "app/Bot.h"
#include "app/BotPaths.h"
#include "platform/sdk/SdkOverlay.h"

namespace dp {

namespace {

using sdk::OverlayButton;
using sdk::OverlayView;

// No rewarded advertisement that has come up by then is coming (none was loaded).
constexpr double kAdShowsWithin = 2.0;

bool TapButton(Bot& bot, const OverlayView& view, OverlayButton::Action action) {
    for (const OverlayButton& b : view.buttons) {
        if (b.action != action) continue;
        std::string error;
        if (!bot.screen.TapAt({b.rect.x + b.rect.width / 2, b.rect.y + b.rect.height / 2}, error))
            return bot.Fail(error);
        return true;
    }
    const char* names[] = {"Close", "Accept", "Decline"};
    return bot.Fail("the overlay has no " + std::string(names[static_cast<int>(action)]) + " button");
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test on the
// first line.
bool RewardEarned(const OverlayView& view) {
    return !view.lines.empty() && view.lines.front().rfind("Reward earned", 0) == 0;
}

// The game's own popup when consent cannot be gathered: read, then closed with OK. A tap reaches the game at
// its next frame, so the popup is left a moment to go before it counts as up again.
bool CloseConsentError(Bot& bot) {
    static double tappedAt = -1;
    if (!bot.screen.Shown(BotPaths::kConsentError)) return false;
    if (tappedAt >= 0 && tappedAt <= bot.Now() && bot.Now() - tappedAt < 0.1) return true;
    if (!bot.screen.Blocker(BotPaths::kConsentErrorOk).empty()) return false;
    bot.Note("close the consent error: " + bot.screen.Text(BotPaths::kConsentErrorText));
    std::string error;
    if (!bot.screen.Tap(BotPaths::kConsentErrorOk, error)) return bot.Fail(error);
    tappedAt = bot.Now();
    return true;
}

} // namespace

bool BotAds::Dismiss(Bot& bot) {
    if (CloseConsentError(bot)) return true;
    const OverlayView view = sdk::SdkOverlay::Current();
    switch (view.kind) {
    case OverlayView::Kind::FullScreenAd:
        bot.Note("close the " + view.subtitle);
        ++bot.tally.adsShown;
        return TapButton(bot, view, OverlayButton::Action::Close);
    case OverlayView::Kind::ConsentForm:
    case OverlayView::Kind::PrivacyOptionsForm:
        if (bot.Condition().declinesConsent) {
            bot.Note("decline the consent form");
            return TapButton(bot, view, OverlayButton::Action::Decline);
        }
        bot.Note("accept the consent form");
        return TapButton(bot, view, OverlayButton::Action::Accept);
    case OverlayView::Kind::AdInspector:
        return TapButton(bot, view, OverlayButton::Action::Close);
    case OverlayView::Kind::None:
        break;
    }
    return false;
}

bool BotAds::WatchRewarded(Bot& bot) {
    // Shared by all calls, so it is cleared on a step's first frame. That relies on the step
    // having watchesAds set; otherwise Dismiss would close the advertisement first.
    static bool closed = false; // this step has closed its advertisement
    if (bot.StepFrames() == 0) closed = false;
    const OverlayView view = sdk::SdkOverlay::Current();
    if (view.kind != OverlayView::Kind::FullScreenAd) {
        // Done only once the overlay has really gone, not at the moment of the tap.
        if (closed) return true;
        if (bot.StepTime() < kAdShowsWithin) return bot.Await("the rewarded advertisement"), false;
        bot.Note("no ad available");
        return true;
    }
    if (closed) return bot.Await("the advertisement to close"), false;
    if (!RewardEarned(view)) return bot.Await("the advertisement's reward countdown"), false;
    bot.Note("watched the " + view.subtitle + " to its end");
    ++bot.tally.adsShown;
    closed = TapButton(bot, view, OverlayButton::Action::Close);
    return false;
}

} // namespace dp
