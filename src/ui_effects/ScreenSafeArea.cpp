#include "ui_effects/ScreenSafeArea.h"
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
    if (r.anchorMin.y == r.anchorMax.y) {
        // A bar of fixed height (a top bar) keeps its size and moves down by the padding, in its own units.
        const float pixelsPerUnit = r.sizeDelta.y > 0 ? r.ScreenRect().size.y / r.sizeDelta.y : 1.0f;
        if (pixelsPerUnit > 0) r.anchoredPosition.y -= topPadding / pixelsPerUnit;
    } else {
        const float height = Input::ScreenSize().y;
        r.anchorMin.y = 0;
        r.anchorMax.y = height > 0 ? (height - topPadding) / height : 1;
    }
    is_topPaddedDone = true;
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
