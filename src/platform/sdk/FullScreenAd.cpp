/*
 * Takes one full-screen advertisement from its load through presentation and reward to its close.
 * The phase moves from Loaded to Showing to Used, and Destroy can end it at any point. AdNetwork
 * decides whether a presentation may start and is told when it ends. Events and rewards are queued
 * through Raise, which drops them if the advertisement has been destroyed by the time they run.
 */
#include "platform/sdk/FullScreenAd.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkEvents.h"

namespace dp::sdk {

namespace {

// The network stops serving a held advertisement after this long: app-open advertisements last longer.
int64_t ExpirySeconds(AdFormat format) {
    return format == AdFormat::AppOpen ? 4 * 3600 : 3600;
}

bool GrantsReward(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

} // namespace

FullScreenAd::FullScreenAd(AdFormat f, std::string unit, ResponseInfo r)
    : format(f), adUnitId(std::move(unit)), response(std::move(r)), loadedAt(DeviceClock::NowLocalSeconds()) {
}

void FullScreenAd::StartLoad(AdFormat format, const std::string& adUnitId,
                             std::function<void(const ResponseInfo*, const LoadAdError*)> answer) {
    AdNetwork::Get().Load(format, adUnitId, std::move(answer));
}

void FullScreenAd::Track(const std::shared_ptr<FullScreenAd>& ad) {
    AdNetwork::Get().Track(ad);
}

bool FullScreenAd::CanShowAd() const {
    if (phase != Phase::Loaded) return false;
    // The limit itself is excluded: an interstitial loaded at second 1000 can be shown at 4599 but
    // not at 4600.
    return DeviceClock::NowLocalSeconds() - loadedAt < ExpirySeconds(format);
}

void FullScreenAd::Destroy() {
    if (phase == Phase::Destroyed) return;
    if (phase == Phase::Showing) AdNetwork::Get().EndPresentation(*this);
    phase = Phase::Destroyed;
    // Frees whatever the game's callback captured, even if the game still holds the advertisement.
    onReward = nullptr;
}

const ResponseInfo* FullScreenAd::GetResponseInfo() const {
    return phase == Phase::Destroyed ? nullptr : &response;
}

double FullScreenAd::SecondsShown() const {
    return phase == Phase::Showing ? Time::realtimeSinceStartup - shownAt : 0.0;
}

// Events never reach the game inside the call that caused them, nor after the advertisement was destroyed.
void FullScreenAd::Raise(std::function<void(FullScreenAd&)> event) {
    // The queued call shares ownership, so the advertisement lives until its event has run.
    SdkEvents::Get().Post(0, [self = shared_from_this(), event] {
        if (self->phase != Phase::Destroyed) event(*self);
    });
}

void FullScreenAd::Present(std::function<void(Reward)> onUserEarnedReward) {
    if (phase == Phase::Destroyed) return;
    AdNetwork& network = AdNetwork::Get();
    // A refusal returns before any state is changed here, and the game learns of it through the
    // failed event.
    if (std::optional<AdError> refused = network.BeginPresentation(shared_from_this())) {
        Raise([error = *refused](FullScreenAd& ad) { ad.OnAdFullScreenContentFailed.Invoke(error); });
        return;
    }
    phase = Phase::Showing;
    rewardEarned = false;
    onReward = std::move(onUserEarnedReward);
    shownAt = Time::realtimeSinceStartup;
    const uint64_t shown = ++presentation;
    Raise([value = network.ImpressionValue()](FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.Invoke();
        ad.InvokeImpression(value);
    });
    if (!GrantsReward(format)) return;
    // Played to the end while still on screen: the reward is earned even if the player never closes it.
    SdkEvents::Get().Post(network.rewardCountdown, [self = shared_from_this(), shown] {
        // Closing early changes the phase, so with the default countdown of 5 seconds a close
        // after 4 earns nothing.
        if (self->phase == Phase::Showing && self->presentation == shown) self->GrantReward();
    });
}

void FullScreenAd::GrantReward() {
    // `rewardEarned` makes a second call harmless, so one presentation pays at most once.
    if (phase != Phase::Showing || rewardEarned || !GrantsReward(format)) return;
    rewardEarned = true;
    // Copied now, so a change to the network's reward does not alter one already queued.
    const Reward reward = AdNetwork::Get().reward;
    Raise([reward](FullScreenAd& ad) {
        if (ad.onReward) ad.onReward(reward);
    });
}

void FullScreenAd::Close() {
    if (phase != Phase::Showing) return;
    // Used rather than Destroyed, and `onReward` is kept, so a reward queued just before the close
    // still reaches the game.
    phase = Phase::Used;
    AdNetwork::Get().EndPresentation(*this);
    Raise([](FullScreenAd& ad) { ad.OnAdFullScreenContentClosed.Invoke(); });
}

} // namespace dp::sdk
