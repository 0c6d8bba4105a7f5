/*
 * Places banners on the screen and carries each one from load to impression and click. Create
 * registers the view with AdNetwork, LoadAd asks that network for an advertisement, and Answer
 * takes the result. Impressions and clicks go through Raise, which posts them to SdkEvents instead
 * of calling the game directly, while load results are invoked from within Answer. Destroy is
 * final: later calls and queued events then do nothing.
 */
#include "platform/sdk/BannerView.h"
#include <algorithm>
#include "platform/engine/Input.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkEvents.h"

namespace dp::sdk {

// A phone's short side is about 360 density-independent pixels.
float Density(glm::vec2 screen) {
    // A 1080 x 2400 screen gives 1080 / 360 = 3, so a 320 x 50 banner covers 960 x 150 pixels.
    return std::max(1.0f, std::min(screen.x, screen.y) / 360.0f);
}

PixelRect PlaceOnScreen(AdSize size, AdPosition position) {
    const float density = Density(Input::ScreenSize());
    const PixelRect safe = AppServices::Get().SafeArea();
    const float w = size.width * density, h = size.height * density;
    const float left = safe.x, right = safe.x + safe.width - w, midX = safe.x + (safe.width - w) / 2;
    // The y axis grows upward. With a safe area of 1080 x 2400 at the origin, a 960 x 150 banner
    // at Top lands at x 60, y 2250.
    const float bottom = safe.y, top = safe.y + safe.height - h, midY = safe.y + (safe.height - h) / 2;
    switch (position) {
    case AdPosition::Top:
        return {midX, top, w, h};
    case AdPosition::Bottom:
        return {midX, bottom, w, h};
    case AdPosition::TopLeft:
        return {left, top, w, h};
    case AdPosition::TopRight:
        return {right, top, w, h};
    case AdPosition::BottomLeft:
        return {left, bottom, w, h};
    case AdPosition::BottomRight:
        return {right, bottom, w, h};
    case AdPosition::Center:
        break;
    }
    return {midX, midY, w, h};
}

BannerView::BannerView(std::string unit, AdSize s, AdPosition p)
    : adUnitId(std::move(unit)), size(s), position(p) {}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size,
                                               AdPosition position) {
    std::shared_ptr<BannerView> view(new BannerView(adUnitId, size, position));
    AdNetwork::Get().Track(view);
    return view;
}

AdFormat BannerView::Format() const {
    return size == AdSize::MediumRectangle() ? AdFormat::Mrec : AdFormat::Banner;
}

PixelRect BannerView::ScreenRect() const {
    return PlaceOnScreen(size, position);
}

const ResponseInfo* BannerView::GetResponseInfo() const {
    return HasAd() ? &response : nullptr;
}

void BannerView::Raise(std::function<void(BannerView&)> event) {
    // The weak pointer lets the game release the view while an event is still queued.
    SdkEvents::Get().Post(0, [self = weak_from_this(), event] {
        if (auto view = self.lock(); view && !view->destroyed) event(*view);
    });
}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed) return;
    // A count rather than a flag, because loads may overlap: after two LoadAd calls the view stays
    // loading until both are answered.
    ++loads;
    AdNetwork::Get().Load(Format(), adUnitId,
                          [self = weak_from_this()](const ResponseInfo* response, const LoadAdError* error) {
                              if (auto view = self.lock()) view->Answer(response, error);
                          });
}

void BannerView::Answer(const ResponseInfo* answer, const LoadAdError* error) {
    --loads;
    if (destroyed) return;
    if (!answer) {
        hasAd = false;
        // An answer with neither response nor error is reported as a failure with code 0.
        OnBannerAdLoadFailed.Invoke(error ? *error : LoadAdError{0, "Internal error."});
        return;
    }
    hasAd = true;
    impressionRecorded = false;
    response = *answer;
    OnBannerAdLoaded.Invoke();
    // Runs after the loaded event, so a handler that hides the view there prevents the impression.
    RecordImpressionOnce();
}

void BannerView::RecordImpressionOnce() {
    // One impression per loaded advertisement. One that loads while hidden is recorded at the next
    // Show; hiding and showing it again adds none.
    if (!IsVisible() || !HasAd() || impressionRecorded) return;
    impressionRecorded = true;
    Raise([value = AdNetwork::Get().ImpressionValue()](BannerView& view) { view.InvokeImpression(value); });
}

void BannerView::Show() {
    if (destroyed) return;
    visible = true;
    RecordImpressionOnce();
}

void BannerView::Hide() {
    visible = false;
}

void BannerView::Destroy() {
    destroyed = true;
    visible = false;
}

void BannerView::Click() {
    if (!IsVisible() || !HasAd()) return;
    Raise([](BannerView& view) { view.OnAdClicked.Invoke(); });
}

} // namespace dp::sdk
