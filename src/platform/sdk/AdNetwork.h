#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/sdk/AdTypes.h"

namespace dp::sdk {

class BannerView;
class FullScreenAd;
class NativeOverlayAd;

// The test ad network behind the simulated mobile-ads SDK: it answers every load itself after `latency`
// seconds of real time, presents full-screen advertisements until the player closes them, and keeps track of
// every advertisement and banner the game holds. Nothing leaves the machine. Tests and the scenario runner
// script it (fill, latency, failures) and play the player's part (close, watch).
class AdNetwork {
public:
    static AdNetwork& Get();
    // A fresh network: defaults, nothing loaded, shown or queued.
    void Reset();

    // How it answers.
    void SetFill(AdFormat format, bool fill) { fills[Index(format)] = fill; }
    bool Fills(AdFormat format) const { return fills[Index(format)]; }
    void SetFailShow(AdFormat format, bool fail) { failShows[Index(format)] = fail; }
    bool FailsShow(AdFormat format) const { return failShows[Index(format)]; }
    // Loads answer with neither an advertisement nor an error, as a faulty adapter may.
    void SetEmptyAnswer(AdFormat format, bool empty) { emptyAnswers[Index(format)] = empty; }
    double latency = 0.5;       // seconds of real time until a load answers
    double rewardCountdown = 5; // seconds of real time a rewarding format plays before it grants its reward
    Reward reward{10, "coins"}; // what a rewarding format grants
    int64_t paidMicros = 1200;  // what each impression earns, in micros of USD
    AdValue ImpressionValue() const { return {paidMicros, "USD"}; }

    // The player.
    // Closes the full-screen advertisement (or the ad inspector); false when none is up.
    bool Close();
    // Watches the full-screen advertisement to the end, earning the reward where the format has one, then
    // closes it; false when none is up.
    bool Watch();

    // What is on screen and held.
    FullScreenAd* Showing() const { return showing.get(); }
    bool InspectorOpen() const { return static_cast<bool>(inspectorClosed); }
    std::vector<std::shared_ptr<BannerView>> Banners() const;
    std::vector<std::shared_ptr<NativeOverlayAd>> NativeAds() const;
    // "none", "loading", "loaded", "showing" or "hidden", over everything of the format the game holds.
    std::string StateOf(AdFormat format) const;
    int LoadsStarted(AdFormat format) const { return loadsStarted[Index(format)]; }
    int Presentations(AdFormat format) const { return presentations[Index(format)]; }

    // The SDK's side.
    using LoadAnswer = std::function<void(const ResponseInfo*, const LoadAdError*)>;
    // Answers once, after `latency`: a response, or an error (no fill, no connection), or neither.
    void Load(AdFormat format, const std::string& adUnitId, LoadAnswer answer);
    void Track(const std::shared_ptr<FullScreenAd>& ad);
    void Track(const std::shared_ptr<BannerView>& view);
    void Track(const std::shared_ptr<NativeOverlayAd>& ad);
    // Why `ad` cannot be presented now, or none when it can; a presentation then starts.
    std::optional<AdError> BeginPresentation(const std::shared_ptr<FullScreenAd>& ad);
    void EndPresentation(const FullScreenAd& ad);
    // The ad inspector stays up until closed; `closed` runs then.
    std::optional<AdError> OpenInspector(std::function<void()> closed);

private:
    static size_t Index(AdFormat format) { return static_cast<size_t>(format); }
    static constexpr size_t kFormats = std::size(kAllAdFormats);

    std::array<bool, kFormats> fills{};
    std::array<bool, kFormats> failShows{};
    std::array<bool, kFormats> emptyAnswers{};
    std::array<int, kFormats> loadsStarted{};
    std::array<int, kFormats> loadsPending{};
    std::array<int, kFormats> presentations{};
    uint64_t responses = 0;
    std::vector<std::weak_ptr<FullScreenAd>> fullScreenAds;
    std::vector<std::weak_ptr<BannerView>> banners;
    std::vector<std::weak_ptr<NativeOverlayAd>> nativeAds;
    std::shared_ptr<FullScreenAd> showing;
    std::function<void()> inspectorClosed;
};

} // namespace dp::sdk
