/*
 * Plays the ad network's part in-process: loads are answered from scripted settings through the
 * SdkEvents queue, and one full-screen ad or the inspector may be up at a time. Load fixes the
 * outcome up front and posts the answer. Ads register through Track, which keeps weak references,
 * so their holders decide how long they live. BeginPresentation takes the single strong reference,
 * `showing`, and EndPresentation drops it. StateOf folds pending loads and live ads into one word
 * for each format.
 */
#include "platform/sdk/AdNetwork.h"
#include <algorithm>
#include "platform/engine/AppServices.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/NativeOverlayAd.h"
#include "platform/sdk/SdkEvents.h"

namespace dp::sdk {

namespace {

// Declared weakest to strongest: StateOf picks the winner with std::max, so reordering these
// values changes what it reports.
enum class Strength { None, Hidden, Loaded, Loading, Showing };
const char* StrengthName(Strength s) {
    switch (s) {
    case Strength::Hidden:
        return "hidden";
    case Strength::Loaded:
        return "loaded";
    case Strength::Loading:
        return "loading";
    case Strength::Showing:
        return "showing";
    case Strength::None:
        break;
    }
    return "none";
}

template <class T>
std::vector<std::shared_ptr<T>> Live(const std::vector<std::weak_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& w : list)
        if (auto p = w.lock()) out.push_back(p);
    return out;
}

// Runs on each Track, so dead entries do not pile up as ads come and go.
template <class T>
void Prune(std::vector<std::weak_ptr<T>>& list) {
    std::erase_if(list, [](const std::weak_ptr<T>& w) { return w.expired(); });
}

Strength StrengthOf(const FullScreenAd& ad) {
    if (ad.CurrentPhase() == FullScreenAd::Phase::Showing) return Strength::Showing;
    return ad.CanShowAd() ? Strength::Loaded : Strength::None;
}

Strength StrengthOf(const BannerView& view) {
    if (view.IsDestroyed()) return Strength::None;
    if (view.IsLoading()) return Strength::Loading;
    if (!view.HasAd()) return Strength::None;
    return view.IsVisible() ? Strength::Showing : Strength::Hidden;
}

// An ad not yet rendered counts as loaded; once rendered but out of view it counts as hidden,
// which ranks lower.
Strength StrengthOf(const NativeOverlayAd& ad) {
    if (ad.IsDestroyed()) return Strength::None;
    if (ad.IsVisible()) return Strength::Showing;
    return ad.IsRendered() ? Strength::Hidden : Strength::Loaded;
}

} // namespace

AdNetwork& AdNetwork::Get() {
    static AdNetwork network = [] {
        AdNetwork n;
        n.Reset();
        return n;
    }();
    return network;
}

void AdNetwork::Reset() {
    fills.fill(true);
    failShows.fill(false);
    emptyAnswers.fill(false);
    loadsStarted.fill(0);
    loadsPending.fill(0);
    presentations.fill(0);
    latency = 0.5;
    rewardCountdown = 5;
    reward = Reward{10, "coins"};
    paidMicros = 1200;
    responses = 0;
    // Dropping the lists does not destroy ads that others still hold; they just stop being
    // counted.
    fullScreenAds.clear();
    banners.clear();
    nativeAds.clear();
    showing.reset();
    inspectorClosed = nullptr;
    // The pending counts were zeroed above, so answers still queued must go too, or each would
    // push its count below zero.
    SdkEvents::Get().Clear();
}

void AdNetwork::Load(AdFormat format, const std::string& adUnitId, LoadAnswer answer) {
    const size_t i = Index(format);
    ++loadsStarted[i];
    ++loadsPending[i];
    // The answer is decided when the request goes out: a connection lost later does not undo it.
    const bool online = AppServices::Get().InternetReachability() != Reachability::NotReachable;
    // Copied now and captured by value, so changing the script while a load is in flight affects
    // only later loads.
    const bool fill = fills[i], empty = emptyAnswers[i], named = !adUnitId.empty();
    // Every request uses up a number, even one that fails: a banner load straight after Reset gets
    // "test-banner-1", and the next load of any format ends in 2.
    const std::string id = "test-" + std::string(AdFormatName(format)) + "-" + std::to_string(++responses);
    SdkEvents::Get().Post(latency, [this, i, online, fill, empty, named, id, answer] {
        // Lowered before answering, so a callback that asks StateOf no longer sees this load as
        // pending.
        --loadsPending[i];
        if (!named) {
            // The error lives on this stack frame, so the receiver must copy it to keep it beyond
            // the call.
            const LoadAdError error{1, "Invalid request: the ad unit id is empty."};
            return answer(nullptr, &error);
        }
        if (!online) {
            const LoadAdError error{2, "Network error: the device has no connection."};
            return answer(nullptr, &error);
        }
        if (empty) return answer(nullptr, nullptr);
        if (!fill) {
            const LoadAdError error{3, "No fill."};
            return answer(nullptr, &error);
        }
        const ResponseInfo response{id, "TestAdNetwork"};
        answer(&response, nullptr);
    });
}

void AdNetwork::Track(const std::shared_ptr<FullScreenAd>& ad) {
    Prune(fullScreenAds);
    fullScreenAds.push_back(ad);
}

void AdNetwork::Track(const std::shared_ptr<BannerView>& view) {
    Prune(banners);
    banners.push_back(view);
}

void AdNetwork::Track(const std::shared_ptr<NativeOverlayAd>& ad) {
    Prune(nativeAds);
    nativeAds.push_back(ad);
}

std::vector<std::shared_ptr<BannerView>> AdNetwork::Banners() const {
    return Live(banners);
}

std::vector<std::shared_ptr<NativeOverlayAd>> AdNetwork::NativeAds() const {
    return Live(nativeAds);
}

// Starting from the pending count covers loads that have no ad object yet. With one banner hidden
// and another load in flight, the result is "loading", since Loading outranks Hidden.
std::string AdNetwork::StateOf(AdFormat format) const {
    Strength best = loadsPending[Index(format)] > 0 ? Strength::Loading : Strength::None;
    auto consider = [&](Strength s) { best = std::max(best, s); };
    for (const auto& ad : Live(fullScreenAds))
        if (ad->Format() == format) consider(StrengthOf(*ad));
    for (const auto& view : Live(banners))
        if (view->Format() == format) consider(StrengthOf(*view));
    if (format == AdFormat::Native)
        for (const auto& ad : Live(nativeAds))
            consider(StrengthOf(*ad));
    return StrengthName(best);
}

std::optional<AdError> AdNetwork::BeginPresentation(const std::shared_ptr<FullScreenAd>& ad) {
    if (showing || inspectorClosed) return AdError{4, "Another full screen ad is already showing."};
    // Phase is tested before CanShowAd, so the expiry message is left for an ad still in Loaded
    // that can no longer be shown.
    if (ad->CurrentPhase() != FullScreenAd::Phase::Loaded)
        return AdError{1, "The ad has already been shown."};
    if (!ad->CanShowAd()) return AdError{1, "The ad has expired."};
    if (failShows[Index(ad->Format())]) return AdError{0, "The ad could not be shown."};
    // Set only after every refusal has been ruled out, so a failed show neither occupies the
    // screen nor counts as a presentation.
    showing = ad;
    ++presentations[Index(ad->Format())];
    return std::nullopt;
}

void AdNetwork::EndPresentation(const FullScreenAd& ad) {
    // Compared by identity, so an ad that is not the one on screen cannot clear another's
    // presentation.
    if (showing.get() == &ad) showing.reset();
}

std::optional<AdError> AdNetwork::OpenInspector(std::function<void()> closed) {
    if (showing || inspectorClosed) return AdError{4, "Another full screen view is already showing."};
    // A non-empty function is what marks the inspector as open, so a null callback is replaced by
    // one that does nothing.
    inspectorClosed = closed ? std::move(closed) : [] {};
    return std::nullopt;
}

bool AdNetwork::Close() {
    if (showing) {
        // This copy keeps the ad alive through its own Close, even if EndPresentation drops
        // `showing` on the way.
        std::shared_ptr<FullScreenAd> ad = showing;
        ad->Close();
        return true;
    }
    if (!inspectorClosed) return false;
    std::function<void()> closed = std::move(inspectorClosed);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly to mark the
    // inspector closed before the callback is queued.
    inspectorClosed = nullptr;
    SdkEvents::Get().Post(0, closed);
    return true;
}

bool AdNetwork::Watch() {
    // The reward comes before Close, which may clear `showing`. With only the inspector up,
    // nothing is granted and Close shuts it.
    if (showing) showing->GrantReward();
    return Close();
}

} // namespace dp::sdk
