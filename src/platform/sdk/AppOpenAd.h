/*
 * An app-open ad: the shared full-screen ad behaviour fixed to one format, with no reward callback
 * to pass when shown.
 */
#pragma once
#include "platform/sdk/FullScreenAd.h"

namespace dp::sdk {

class AppOpenAd : public FullScreenAd {
public:
    static void Load(const std::string& adUnitId, const AdRequest&,
                     std::function<void(std::shared_ptr<AppOpenAd>, const LoadAdError*)> answer) {
        LoadAs<AppOpenAd>(AdFormat::AppOpen, adUnitId, std::move(answer));
    }
    void Show() { Present(nullptr); }

private:
    // Lets the base class's LoadAs reach the private constructor.
    friend class FullScreenAd;
    AppOpenAd(std::string adUnitId, ResponseInfo response)
        : FullScreenAd(AdFormat::AppOpen, std::move(adUnitId), std::move(response)) {}
};

} // namespace dp::sdk
