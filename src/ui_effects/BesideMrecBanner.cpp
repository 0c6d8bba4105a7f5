#include "ui_effects/BesideMrecBanner.h"
#include <algorithm>
#include <array>
#include "ads/GoogleMobileAdsController.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/BannerView.h"

namespace dp {

namespace {

// The MREC's rectangle in screen pixels while it shows an advertisement.
bool MrecOnScreen(Rect& out) {
    GoogleMobileAdsController* ads = GoogleMobileAdsController::instance.get();
    BannerViewMrecController* mrec = ads ? ads->bannerViewMrecController.get() : nullptr;
    if (!mrec || !mrec->bannerView || !mrec->bannerView->IsVisible() || !mrec->bannerView->HasAd())
        return false;
    const PixelRect r = mrec->bannerView->ScreenRect();
    out = Rect{{r.x, r.y}, {r.width, r.height}};
    return true;
}

} // namespace

// One listener for the whole class, for the whole run, added as the first window is made.
void BesideMrecBanner::OnCreate() {
    static const int listening = BannerViewMrecController::onShown.Add(&BesideMrecBanner::PlaceAll);
    (void)listening;
}

// The windows shown with the MREC move beside it in the frame it shows, before anyone sees them under it.
void BesideMrecBanner::PlaceAll() {
    for (BesideMrecBanner* window : Engine::Get().FindAll<BesideMrecBanner>())
        window->Place();
}

void BesideMrecBanner::OnEnable() {
    if (!window) window = Ref<RectLayout>(GetComponent<RectLayout>());
    Place();
}

// The MREC comes and goes while the panel is up (a panel shows it just after opening, an interlude hides it).
void BesideMrecBanner::OnLateUpdate() {
    Place();
}

void BesideMrecBanner::Place() {
    if (!window) return;
    const Transform* parentTransform = window->transform().parent();
    auto* parent = parentTransform ? parentTransform->gameObject()->GetComponent<RectLayout>() : nullptr;
    if (!parent) return;
    const Rect panel = parent->ScreenRect();
    if (panel.size.x <= 0 || panel.size.y <= 0) return;
    Rect free = panel;
    Rect mrec;
    if (MrecOnScreen(mrec)) {
        const Canvas* canvas = window->RootCanvas();
        const float gap = margin * (canvas ? canvas->ScaleFactor() : 1.0f);
        const float left = std::max(panel.min.x, mrec.max().x + gap),
                    right = std::min(panel.max().x, mrec.min.x - gap);
        const float below = std::min(panel.max().y, mrec.min.y - gap),
                    above = std::max(panel.min.y, mrec.max().y + gap);
        // The parts of the panel on each side of the MREC; the window takes the one it fits best.
        const std::array<Rect, 4> sides = {Rect{{left, panel.min.y}, {panel.max().x - left, panel.size.y}},
                                           Rect{panel.min, {right - panel.min.x, panel.size.y}},
                                           Rect{{panel.min.x, above}, {panel.size.x, panel.max().y - above}},
                                           Rect{panel.min, {panel.size.x, below - panel.min.y}}};
        const glm::vec2 need = window->ScreenRect().size;
        auto fit = [&](const Rect& r) {
            return std::min({r.size.x / std::max(need.x, 1.0f), r.size.y / std::max(need.y, 1.0f), 1.0f});
        };
        free = *std::max_element(sides.begin(), sides.end(),
                                 [&](const Rect& a, const Rect& b) { return fit(a) < fit(b); });
    }
    const glm::vec2 anchor = (free.center() - panel.min) / panel.size;
    window->anchorMin = window->anchorMax = anchor;
}

void BesideMrecBanner::Describe(TypeInfo<BesideMrecBanner>& t) {
    t.Field("window", &BesideMrecBanner::window);
    t.Field("margin", &BesideMrecBanner::margin);
    t.Method("Place", &BesideMrecBanner::Place);
}

DP_COMPONENT(BesideMrecBanner);

} // namespace dp
