/*
 * Gives the shared full-screen flow an interstitial face: loading goes through LoadAs, and showing
 * passes no reward callback.
 */
#pragma once
#include "platform/sdk/FullScreenAd.h"

namespace dp::sdk {

class InterstitialAd : public FullScreenAd {
public:
    static void Load(const std::string& adUnitId, const AdRequest&,
                     std::function<void(std::shared_ptr<InterstitialAd>, const LoadAdError*)> answer) {
        LoadAs<InterstitialAd>(AdFormat::Interstitial, adUnitId, std::move(answer));
    }
    void Show() { Present(nullptr); }

private:
    // LoadAs in the base class creates the object with `new T`, which needs this private
    // constructor.
    friend class FullScreenAd;
    InterstitialAd(std::string adUnitId, ResponseInfo response)
        : FullScreenAd(AdFormat::Interstitial, std::move(adUnitId), std::move(response)) {}
};

} // namespace dp::sdk
