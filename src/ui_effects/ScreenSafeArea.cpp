#include "ui_effects/ScreenSafeArea.h"
#include <algorithm>
#include "ads/GoogleMobileAdsController.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

namespace dp {

void ScreenSafeArea::OnEnable() {
    rectTransform = Ref<RectLayout>(GetComponent<RectLayout>());
    CheckRenderArea();
}

void ScreenSafeArea::CheckRenderArea() {
    if (GoogleMobileAdsController* ads = GoogleMobileAdsController::instance.get())
        if (BannerViewController* banner = ads->bannerViewController.get();
            banner && (banner->is_adLoaded || banner->bannerView))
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

void ScreenSafeArea::ApplyTopPadding() {
    if (is_topPaddedDone || !HasLayoutParent()) return;
    RectLayout& r = *rectTransform;
    fittedHeight = Input::ScreenSize().y;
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

// The padding was fitted for one screen height; after a resize the same pixels stay free at the top (the
// anchor keeps whatever else moved it, in pixels), and a lowered bar moves by the padding in its new units.
void ScreenSafeArea::OnLateUpdate() {
    const float height = Input::ScreenSize().y;
    if (!is_topPaddedDone || !rectTransform || height <= 0 || fittedHeight <= 0 || height == fittedHeight)
        return;
    RectLayout& r = *rectTransform;
    if (r.anchorMin.y == r.anchorMax.y && barMove != 0) {
        const float move = BarMove();
        r.anchoredPosition.y += barMove - move;
        barMove = move;
    } else if (r.anchorMin.y != r.anchorMax.y) {
        const float freePixels = fittedHeight * (1 - r.anchorMax.y);
        r.anchorMax.y = std::clamp(1 - freePixels / height, 0.0f, 1.0f);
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
    t.Method("CheckRenderArea", &ScreenSafeArea::CheckRenderArea);
}

DP_COMPONENT(ScreenSafeArea);

} // namespace dp
