#include "ui_effects/ScreenSafeArea.h"
#include <algorithm>
#include "ads/GoogleMobileAdsController.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/sdk/BannerView.h"

namespace dp {

// One listener for the whole class, for the whole run, added as the first element is made.
void ScreenSafeArea::OnCreate() {
    static const int listening = BannerViewController::onAdLoaded.Add(&ScreenSafeArea::FitBelow);
    (void)listening;
}

void ScreenSafeArea::OnEnable() {
    rectTransform = Ref<RectLayout>(GetComponent<RectLayout>());
    CheckRenderArea();
}

void ScreenSafeArea::FitBelow(BannerViewController& banner) {
    std::vector<Ref<ScreenSafeArea>> found;
    for (ScreenSafeArea* area : Engine::Get().FindAll<ScreenSafeArea>())
        if (area->isActiveAndEnabled()) found.emplace_back(area);
    banner.screenSafeArea.assign(found.begin(), found.end());
    for (const Ref<ScreenSafeArea>& area : found)
        if (area) area->CheckRenderArea();
}

namespace {

BannerViewController* Banner() {
    GoogleMobileAdsController* ads = GoogleMobileAdsController::instance.get();
    return ads ? ads->bannerViewController.get() : nullptr;
}

} // namespace

// A banner view that is still loading, or that the network could not fill, takes no room: the padding waits
// for an advertisement (the banner's load refits every element then).
void ScreenSafeArea::CheckRenderArea() {
    if (BannerViewController* banner = Banner();
        banner && (banner->is_adLoaded ||
                   (banner->bannerView && banner->bannerView->IsVisible() && banner->bannerView->HasAd())))
        use_topPadding = true;
    if (use_topPadding) ApplyTopPadding();
    if (use_safeArea) ApplySafeArea();
}

// Anchors are fractions of the parent, so the element needs a laid-out parent; the next check tries again.
bool ScreenSafeArea::HasLayoutParent() const {
    if (!rectTransform) {
        Log::Warning("Screen safe area: " + gameObject()->Path() + " has no layout rectangle.");
        return false;
    }
    const Transform* parent = transform().parent();
    if (parent && parent->gameObject()->GetComponent<RectLayout>()) return true;
    Log::Warning("Screen safe area: " + gameObject()->Path() + " needs a parent with a layout rectangle.");
    return false;
}

float ScreenSafeArea::BannerPadding() const {
    const glm::vec2 screen = Input::ScreenSize();
    const BannerViewController* banner = Banner();
    // Where the banner sits (below a notch at the top, when there is one), else where a standard one would.
    const PixelRect r = banner && banner->bannerView
                            ? banner->bannerView->ScreenRect()
                            : sdk::PlaceOnScreen(sdk::AdSize::Banner(), sdk::AdPosition::TopRight);
    return std::clamp(screen.y - r.y + topMargin * sdk::Density(screen), 0.0f, screen.y);
}

void ScreenSafeArea::ApplyTopPadding() {
    if (is_topPaddedDone || !HasLayoutParent()) return;
    RectLayout& r = *rectTransform;
    fittedHeight = Input::ScreenSize().y;
    topPadding = BannerPadding();
    if (r.anchorMin.y == r.anchorMax.y) {
        // A bar of fixed height (a top bar) keeps its size and moves down by the padding, in its own units.
        barMove = BarMove();
        r.anchoredPosition.y -= barMove;
    } else {
        r.anchorMin.y = 0;
        r.anchorMax.y = fittedHeight > 0 ? (fittedHeight - topPadding) / fittedHeight : 1;
    }
    is_topPaddedDone = true;
}

float ScreenSafeArea::BarMove() const {
    const RectLayout& r = *rectTransform;
    const float pixelsPerUnit = r.sizeDelta.y > 0 ? r.ScreenRect().size.y / r.sizeDelta.y : 1.0f;
    return pixelsPerUnit > 0 ? topPadding / pixelsPerUnit : 0;
}

// The padding was fitted for one screen: after a resize the banner has the new screen's height (the density
// follows the screen), so the element moves by the difference; whatever else moved its anchor keeps its
// pixels.
void ScreenSafeArea::OnLateUpdate() {
    const float height = Input::ScreenSize().y;
    if (!is_topPaddedDone || !rectTransform || height <= 0 || fittedHeight <= 0 || height == fittedHeight)
        return;
    RectLayout& r = *rectTransform;
    const float oldPadding = topPadding;
    topPadding = BannerPadding();
    if (r.anchorMin.y == r.anchorMax.y && barMove != 0) {
        const float move = BarMove();
        r.anchoredPosition.y += barMove - move;
        barMove = move;
    } else if (r.anchorMin.y != r.anchorMax.y) {
        const float otherPixels = fittedHeight * (1 - r.anchorMax.y) - oldPadding;
        r.anchorMax.y = std::clamp(1 - (otherPixels + topPadding) / height, 0.0f, 1.0f);
    }
    fittedHeight = height;
}

void ScreenSafeArea::ApplySafeArea() {
    if (is_safeAreaDone) return;
    const PixelRect safe = AppServices::Get().SafeArea();
    if (!HasLayoutParent()) return;
    const float width = Input::ScreenSize().x;
    if (width <= 0) return;
    rectTransform->anchorMin.x = safe.x / width;
    rectTransform->anchorMax.x = (safe.x + safe.width) / width;
    is_safeAreaDone = true;
}

void ScreenSafeArea::Describe(TypeInfo<ScreenSafeArea>& t) {
    t.Field("use_topPadding", &ScreenSafeArea::use_topPadding);
    t.Field("use_safeArea", &ScreenSafeArea::use_safeArea);
    t.Field("is_topPaddedDone", &ScreenSafeArea::is_topPaddedDone);
    t.Field("is_safeAreaDone", &ScreenSafeArea::is_safeAreaDone);
    t.Field("topPadding", &ScreenSafeArea::topPadding);
    t.Field("topMargin", &ScreenSafeArea::topMargin);
    t.Method("CheckRenderArea", &ScreenSafeArea::CheckRenderArea);
}

DP_COMPONENT(ScreenSafeArea);

} // namespace dp
