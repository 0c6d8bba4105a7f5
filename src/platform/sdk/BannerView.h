#pragma once
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include "platform/engine/AppServices.h"
#include "platform/sdk/AdEvents.h"

namespace dp::sdk {

// A banner of the test ad network at a fixed place on the screen: a standard banner or a medium
// rectangle. Shown from the moment it is created unless hidden; what it draws is its last loaded
// advertisement.
class BannerView : public AdEvents, public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    Event<> OnBannerAdLoaded;
    Event<LoadAdError> OnBannerAdLoadFailed;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    // None until an advertisement has loaded.
    const ResponseInfo* GetResponseInfo() const;

    AdFormat Format() const;
    AdSize Size() const { return size; }
    AdPosition Position() const { return position; }
    const std::string& AdUnitId() const { return adUnitId; }
    bool IsVisible() const { return visible && !destroyed; }
    bool HasAd() const { return hasAd && !destroyed; }
    bool IsLoading() const { return loads > 0 && !destroyed; }
    bool IsDestroyed() const { return destroyed; }
    // Where it sits on the current screen, inside the safe area.
    PixelRect ScreenRect() const;
    // The player taps it.
    void Click();

private:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    void Raise(std::function<void(BannerView&)> event);
    void Answer(const ResponseInfo* response, const LoadAdError* error);
    void RecordImpressionOnce();

    std::string adUnitId;
    AdSize size;
    AdPosition position;
    bool visible = true;
    bool hasAd = false;
    bool impressionRecorded = false;
    bool destroyed = false;
    int loads = 0;
    ResponseInfo response;
};

// A rectangle of `size` (density-independent pixels) at `position` on the current screen, inside its safe
// area.
PixelRect PlaceOnScreen(AdSize size, AdPosition position);
// Screen pixels to a density-independent pixel on a screen of `screen` pixels, never below 1.
float Density(glm::vec2 screen);

} // namespace dp::sdk
