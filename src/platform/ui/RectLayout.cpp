/*
 * Computes where user-interface objects lie, first in canvas units and then in screen pixels. A
 * layout resolves its parent's rect recursively up to the canvas, applies its anchors, and
 * multiplies by the canvas scale for the screen. Nothing is cached, so changed anchors or a
 * resized screen take effect on the next call.
 */
#include "platform/ui/RectLayout.h"
#include "platform/engine/Input.h"

namespace dp {

float Canvas::ScaleFactor() const {
    const glm::vec2 screen = Input::ScreenSize();
    return referenceResolution.y > 0 ? screen.y / referenceResolution.y : 1.0f;
}

Rect Canvas::CanvasRect() const {
    const float s = ScaleFactor();
    // On a 1440x720 screen with a reference height of 1080, the scale is 2/3 and the canvas
    // measures 2160x1080. A zero scale can't be divided by, so the reference size stands in.
    return Rect{{0.0f, 0.0f}, s > 0 ? Input::ScreenSize() / s : referenceResolution};
}

void Canvas::Describe(TypeInfo<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

Canvas* RectLayout::RootCanvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

Rect RectLayout::LocalRect() const {
    Rect parent;
    Transform* p = transform().parent();
    RectLayout* parentLayout = p ? p->gameObject()->GetComponent<RectLayout>() : nullptr;
    if (parentLayout)
        parent = parentLayout->LocalRect();
    else if (Canvas* c = GetComponent<Canvas>())
        return c->CanvasRect();
    else if (Canvas* c = RootCanvas())
        parent = c->CanvasRect();
    const glm::vec2 amin = parent.min + anchorMin * parent.size;
    const glm::vec2 amax = parent.min + anchorMax * parent.size;
    // In a parent 1000 wide, anchors 0.25 and 0.75 with sizeDelta 20 give a width of 520.
    const glm::vec2 size = (amax - amin) + sizeDelta;
    const glm::vec2 pivotPoint = amin + (amax - amin) * pivot + anchoredPosition;
    return Rect{pivotPoint - pivot * size, size};
}

Rect RectLayout::ScreenRect() const {
    Rect r = LocalRect();
    const Canvas* c = RootCanvas();
    const float s = c ? c->ScaleFactor() : 1.0f;
    return Rect{r.min * s, r.size * s};
}

void RectLayout::Describe(TypeInfo<RectLayout>& t) {
    t.Field("anchorMin", &RectLayout::anchorMin);
    t.Field("anchorMax", &RectLayout::anchorMax);
    t.Field("pivot", &RectLayout::pivot);
    t.Field("anchoredPosition", &RectLayout::anchoredPosition);
    t.Field("sizeDelta", &RectLayout::sizeDelta);
}

DP_COMPONENT(Canvas);
DP_COMPONENT(RectLayout);

} // namespace dp
