/*
 * Turns the state of the consent service and the ad network into plain descriptions of what to
 * draw, and sends presses back to them. Current picks the one overlay that is up, and Banners
 * lists the smaller advertisements on screen. Press builds the view afresh from Current, so its
 * hit areas match the state at that moment. Rectangles count y upwards from the bottom of the
 * screen, and sizes are multiplied by the screen density.
 */
#include "platform/sdk/SdkOverlay.h"
#include <algorithm>
#include <cmath>
#include "platform/engine/Input.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/ConsentService.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/NativeOverlayAd.h"

namespace dp::sdk {

namespace {

PixelRect WholeScreen() {
    const glm::vec2 screen = Input::ScreenSize();
    return {0, 0, screen.x, screen.y};
}

// The close button sits in the top right corner of the safe area, clear of a notch.
OverlayButton CloseButton() {
    // At density 1 with a safe area of 400 by 800 at the origin, the button starts at x = 400 - 96
    // - 12 = 292 and y = 800 - 40 - 12 = 748.
    const float d = Density(Input::ScreenSize()), w = 96 * d, h = 40 * d, margin = 12 * d;
    const PixelRect safe = AppServices::Get().SafeArea();
    return {{safe.x + safe.width - w - margin, safe.y + safe.height - h - margin, w, h},
            "Close",
            OverlayButton::Action::Close};
}

std::vector<std::string> RewardLines(const FullScreenAd& ad) {
    const AdNetwork& network = AdNetwork::Get();
    const std::string reward =
        std::to_string(static_cast<long long>(network.reward.amount)) + " " + network.reward.type;
    if (ad.RewardEarned()) return {"Reward earned: " + reward, "Close it to go back to the game."};
    // Clamped because the countdown can run out shortly before the queued reward is granted.
    // Rounding up means 2.7 s left reads as 3 s.
    const double left = std::max(0.0, network.rewardCountdown - ad.SecondsShown());
    return {"Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s: " + reward,
            "Closing it now earns nothing."};
}

OverlayView AdView(const FullScreenAd& ad) {
    OverlayView v;
    v.kind = OverlayView::Kind::FullScreenAd;
    v.panel = WholeScreen();
    v.title = "Test ad";
    v.subtitle = std::string(AdFormatTitle(ad.Format())) + " advertisement";
    // These must stay the same formats that FullScreenAd.cpp grants rewards for, or the text would
    // promise the wrong thing.
    const bool rewards = ad.Format() == AdFormat::Rewarded || ad.Format() == AdFormat::RewardedInterstitial;
    v.lines = rewards ? RewardLines(ad) : std::vector<std::string>{"Close it to go back to the game."};
    v.lines.push_back(ad.AdUnitId());
    v.buttons = {CloseButton()};
    v.textSize = 14 * Density(Input::ScreenSize());
    return v;
}

OverlayView InspectorView() {
    OverlayView v;
    v.kind = OverlayView::Kind::AdInspector;
    v.panel = WholeScreen();
    v.title = "Ad inspector";
    v.subtitle = "Test ad network";
    for (AdFormat f : kAllAdFormats)
        v.lines.push_back(std::string(AdFormatTitle(f)) + ": " + AdNetwork::Get().StateOf(f));
    v.buttons = {CloseButton()};
    v.textSize = 12 * Density(Input::ScreenSize());
    return v;
}

OverlayView FormView(ConsentService::Form form) {
    const glm::vec2 screen = Input::ScreenSize();
    const float d = Density(screen);
    // The form keeps its design size unless the screen is too small: at density 1, a screen 320
    // wide gives min(288, 360) = 288.
    const float w = std::min(screen.x * 0.9f, 360 * d), h = std::min(screen.y * 0.9f, 220 * d);
    OverlayView v;
    v.panel = {(screen.x - w) / 2, (screen.y - h) / 2, w, h};
    v.textSize = 11 * d;
    const std::string product = AppServices::Get().ProductName();
    if (form == ConsentService::Form::Consent) {
        v.kind = OverlayView::Kind::ConsentForm;
        v.title = "Your privacy";
        v.lines = {product + " and its advertising partners would",
                   "like to use data from this device to choose",
                   "the ads you see. You can change your choice", "at any time in the privacy options."};
    } else {
        v.kind = OverlayView::Kind::PrivacyOptionsForm;
        v.title = "Privacy options";
        const std::string stored = ConsentService::Get().StoredAnswer();
        v.lines = {"Your current choice: " + (stored.empty() ? std::string("none") : stored) + ".",
                   "Choose again whether " + product + " and its partners",
                   "may use data from this device for ads."};
    }
    // Three margins surround two equal buttons. At density 1 and w = 360, bw = (360 - 42) / 2 =
    // 159, so Decline spans 14 to 173 and Accept 187 to 346, measured from the panel's left edge.
    const float margin = 14 * d, bh = 44 * d, bw = (w - 3 * margin) / 2;
    v.buttons = {
        {{v.panel.x + margin, v.panel.y + margin, bw, bh}, "Decline", OverlayButton::Action::Decline},
        {{v.panel.x + 2 * margin + bw, v.panel.y + margin, bw, bh}, "Accept", OverlayButton::Action::Accept}};
    return v;
}

} // namespace

OverlayView SdkOverlay::Current() {
    // The consent dialog comes before anything else the SDKs show.
    const ConsentService::Form form = ConsentService::Get().FormUp();
    if (form != ConsentService::Form::None) return FormView(form);
    if (const FullScreenAd* ad = AdNetwork::Get().Showing()) return AdView(*ad);
    if (AdNetwork::Get().InspectorOpen()) return InspectorView();
    // Nothing is up; Press recognises this by Kind::None.
    return {};
}

std::vector<BannerLook> SdkOverlay::Banners() {
    std::vector<BannerLook> looks;
    // A banner needs both visibility and a loaded advertisement, and Press applies the same test,
    // so what is not listed cannot be clicked.
    for (const auto& view : AdNetwork::Get().Banners())
        if (view->IsVisible() && view->HasAd())
            looks.push_back({view->ScreenRect(), "Test ad",
                             std::string(AdFormatTitle(view->Format())) + " " +
                                 std::to_string(view->Size().width) + "×" +
                                 std::to_string(view->Size().height)});
    for (const auto& ad : AdNetwork::Get().NativeAds())
        if (ad->IsVisible())
            looks.push_back({ad->ScreenRect(), "Test ad", "Native, " + ad->TemplateId() + " template"});
    return looks;
}

bool SdkOverlay::Press(glm::vec2 p) {
    const OverlayView view = Current();
    if (view.kind != OverlayView::Kind::None) {
        for (const OverlayButton& b : view.buttons) {
            if (!b.rect.Contains(p.x, p.y)) continue;
            // Consent forms carry no Close button, so this action belongs to the network; the
            // other two answer the form, with Decline passed as false.
            if (b.action == OverlayButton::Action::Close)
                AdNetwork::Get().Close();
            else
                ConsentService::Get().AnswerForm(b.action == OverlayButton::Action::Accept);
            break;
        }
        return true; // nothing under an overlay can be pressed
    }
    // Banners are tried before native advertisements, so a banner wins where they overlap.
    // Returning straight after Click means one press reaches one advertisement and the loop does
    // not go on over a list the click might have changed.
    for (const auto& banner : AdNetwork::Get().Banners())
        if (banner->IsVisible() && banner->HasAd() && banner->ScreenRect().Contains(p.x, p.y))
            return banner->Click(), true;
    for (const auto& ad : AdNetwork::Get().NativeAds())
        if (ad->IsVisible() && ad->ScreenRect().Contains(p.x, p.y)) return ad->Click(), true;
    // False tells the caller that the press hit nothing of the SDKs.
    return false;
}

} // namespace dp::sdk
