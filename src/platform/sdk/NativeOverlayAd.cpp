/*
 * Loads native advertisements through the ad network and carries each one through rendering,
 * showing, hiding and destruction. Show has no effect until RenderTemplate has run, and Destroy is
 * final. Impressions and clicks go through Raise, which queues them so that listeners run at the
 * start of a later frame, not inside Show or Click.
 */
#include "platform/sdk/NativeOverlayAd.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/SdkEvents.h"

namespace dp::sdk {

namespace {
// The medium template's footprint in density-independent pixels.
constexpr AdSize kMediumTemplate{320, 240};
constexpr AdSize kSmallTemplate{320, 90};
} // namespace

NativeOverlayAd::NativeOverlayAd(std::string unit, ResponseInfo r, NativeAdOptions o)
    : adUnitId(std::move(unit)), response(std::move(r)), options(o) {}

void NativeOverlayAd::Load(const std::string& adUnitId, const AdRequest&, const NativeAdOptions& options,
                           std::function<void(std::shared_ptr<NativeOverlayAd>, const LoadAdError*)> answer) {
    AdNetwork::Get().Load(
        AdFormat::Native, adUnitId,
        [adUnitId, options, answer](const ResponseInfo* response, const LoadAdError* error) {
            if (!response) {
                if (answer) answer(nullptr, error);
                return;
            }
            // The constructor is private, so std::make_shared could not reach it. The shared_ptr
            // must exist before Raise calls shared_from_this.
            std::shared_ptr<NativeOverlayAd> ad(new NativeOverlayAd(adUnitId, *response, options));
            AdNetwork::Get().Track(ad);
            if (answer) answer(ad, nullptr);
        });
}

void NativeOverlayAd::Raise(std::function<void(NativeOverlayAd&)> event) {
    // The captured pointer keeps the advertisement alive until delivery. Destroyed is tested then,
    // so an event queued before Destroy is dropped.
    SdkEvents::Get().Post(0, [self = shared_from_this(), event] {
        if (!self->destroyed) event(*self);
    });
}

void NativeOverlayAd::RenderTemplate(const NativeTemplateStyle& s, AdPosition p) {
    if (destroyed) return;
    style = s;
    position = p;
    rendered = true;
    Show();
}

void NativeOverlayAd::Show() {
    if (destroyed || !rendered) return;
    visible = true;
    // Hiding and showing again, or rendering a second time, still gives one impression.
    if (impressionRecorded) return;
    impressionRecorded = true;
    Raise([value = AdNetwork::Get().ImpressionValue()](NativeOverlayAd& ad) { ad.InvokeImpression(value); });
}

void NativeOverlayAd::Hide() {
    visible = false;
}

void NativeOverlayAd::Destroy() {
    destroyed = true;
    visible = false;
}

PixelRect NativeOverlayAd::ScreenRect() const {
    // Every template id but "small" gets the 320 by 240 footprint.
    return PlaceOnScreen(style.templateId == "small" ? kSmallTemplate : kMediumTemplate, position);
}

void NativeOverlayAd::Click() {
    if (!IsVisible()) return;
    Raise([](NativeOverlayAd& ad) { ad.OnAdClicked.Invoke(); });
}

} // namespace dp::sdk
