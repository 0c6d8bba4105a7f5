/*
 * Turns elapsed time into a clamped fraction, and such a fraction into an eased list position.
 */
#include "ui_effects/ScrollEase.h"
#include <algorithm>
#include "platform/ui/Controls.h"

namespace dp {

void EaseScroll(ScrollList* list, float start, float target, float t) {
    // A t of 0.25 gives 0.15625, a slow start.
    const float s = t * t * (3.0f - 2.0f * t);
    if (list) list->SetHorizontalNormalizedPosition(start + s * (target - start));
}

float EaseProgress(float elapsed, float duration) {
    return duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
}

} // namespace dp
