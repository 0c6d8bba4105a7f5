/*
 * Each late update, shows the wipe picture only while the animator is in slideState, and fills it
 * by the time spent there.
 */
#include "home/CPSlide.h"
#include <algorithm>
#include "platform/graphics/Animator.h"
#include "platform/ui/Widgets.h"

namespace dp {

void CPSlide::OnLateUpdate() {
    if (!animator || !image) return;
    const bool sliding = animator->IsInState(slideState);
    image->SetEnabled(sliding);
    // With 0.6 seconds, a state time of 0.3 fills half and anything past 0.6 stays full. A zero or
    // negative duration shows the whole picture at once and avoids the division.
    if (sliding)
        image->SetFillAmount(wipeSeconds > 0 ? std::clamp(animator->stateTime / wipeSeconds, 0.0f, 1.0f)
                                             : 1.0f);
}

void CPSlide::Describe(TypeInfo<CPSlide>& t) {
    t.Field("animator", &CPSlide::animator);
    t.Field("image", &CPSlide::image);
    t.Field("slideState", &CPSlide::slideState);
    t.Field("wipeSeconds", &CPSlide::wipeSeconds);
}

DP_COMPONENT(CPSlide);

} // namespace dp
