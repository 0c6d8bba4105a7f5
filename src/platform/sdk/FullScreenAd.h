#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include "platform/sdk/AdEvents.h"

namespace dp::sdk {

// One full-screen advertisement of the test ad network (app open, interstitial, rewarded, rewarded
// interstitial): loaded once, shown at most once, closed by the player. Its events are raised on the main
// thread, at the start of a frame after what caused them.
class FullScreenAd : public AdEvents, public std::enable_shared_from_this<FullScreenAd> {
public:
    enum class Phase { Loaded, Showing, Used, Destroyed };

    Event<AdError> OnAdFullScreenContentFailed;

    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // False once shown, destroyed or past the format's expiry.
    bool CanShowAd() const;
    void Destroy();
    const ResponseInfo* GetResponseInfo() const;

    AdFormat Format() const { return format; }
    const std::string& AdUnitId() const { return adUnitId; }
    Phase CurrentPhase() const { return phase; }
    bool RewardEarned() const { return rewardEarned; }
    // Seconds of real time the current presentation has been on screen.
    double SecondsShown() const;

protected:
    FullScreenAd(AdFormat format, std::string adUnitId, ResponseInfo response);
    // Shows it full screen; a rewarding format grants `onUserEarnedReward` once it has played to the end.
    void Present(std::function<void(Reward)> onUserEarnedReward);

    // Loads one advertisement of type T; `answer` gets it, or an error, or (when the network is told to)
    // neither.
    template <class T>
    static void LoadAs(AdFormat format, const std::string& adUnitId,
                       std::function<void(std::shared_ptr<T>, const LoadAdError*)> answer);

private:
    friend class AdNetwork;
    static void StartLoad(AdFormat format, const std::string& adUnitId,
                          std::function<void(const ResponseInfo*, const LoadAdError*)> answer);
    static void Track(const std::shared_ptr<FullScreenAd>& ad);
    void Raise(std::function<void(FullScreenAd&)> event);
    void GrantReward();
    void Close();

    AdFormat format;
    std::string adUnitId;
    ResponseInfo response;
    int64_t loadedAt = 0; // device local seconds
    Phase phase = Phase::Loaded;
    bool rewardEarned = false;
    std::function<void(Reward)> onReward;
    uint64_t presentation = 0; // counts presentations, so a late countdown never rewards a later one
    double shownAt = 0;
};

template <class T>
void FullScreenAd::LoadAs(AdFormat format, const std::string& adUnitId,
                          std::function<void(std::shared_ptr<T>, const LoadAdError*)> answer) {
    StartLoad(format, adUnitId, [adUnitId, answer](const ResponseInfo* response, const LoadAdError* error) {
        if (!response) {
            if (answer) answer(nullptr, error);
            return;
        }
        std::shared_ptr<T> ad(new T(adUnitId, *response));
        Track(ad);
        if (answer) answer(ad, nullptr);
    });
}

} // namespace dp::sdk
