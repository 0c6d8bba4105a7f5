/*
 * Moves a layout rectangle between its rest position and a point off one side. OnCreate records
 * the rest position and the distance that OffScreen uses, so it has to run before a slide starts.
 * AnimateIn and AnimateOut stop the running slide and start a new one; Slide waits, moves the
 * rectangle frame by frame and then invokes onAnimationComplete, which a stopped slide does not
 * reach.
 */
#include "ui_effects/UiAnimation.h"
#include <algorithm>
#include "platform/engine/Time.h"

namespace dp {

void UiAnimation::OnCreate() {
    thisGameObjectRect = Ref<RectLayout>(GetComponent<RectLayout>());
    if (!thisGameObjectRect) return;
    anchoredPosition = startingPosition = thisGameObjectRect->anchoredPosition;
    const glm::vec2 size = thisGameObjectRect->LocalRect().size;
    const bool vertical = slideType == SlideType::FromBottom || slideType == SlideType::FromTop;
    // A panel 100 units high gets 110, so FromBottom puts it at y = -110, whatever its rest
    // height.
    offset = vertical ? size.y + 10 : size.x + 80;
}

void UiAnimation::OnEnable() {
    if (playOnState != PlayState::OnEnable) return;
    if (animationType == AnimationType::In)
        AnimateIn(smooth);
    else
        AnimateOut(smooth);
}

glm::vec2 UiAnimation::OffScreen() const {
    glm::vec2 p = anchoredPosition;
    switch (slideType) {
    case SlideType::FromBottom:
        p.y = -offset;
        break;
    case SlideType::FromTop:
        p.y = offset;
        break;
    case SlideType::FromLeft:
        p.x = -offset;
        break;
    case SlideType::FromRight:
        p.x = offset;
        break;
    }
    return p;
}

void UiAnimation::Place(glm::vec2 position) {
    if (thisGameObjectRect) thisGameObjectRect->anchoredPosition = position;
}

void UiAnimation::AnimateIn(float _smooth) {
    currentSmooth = _smooth;
    StopRoutine(animationCoroutine);
    startingPosition = OffScreen();
    Place(startingPosition); // it waits there through the delay
    animationCoroutine = StartRoutine(Slide(startingPosition, anchoredPosition));
}

void UiAnimation::AnimateOut(float _smooth) {
    currentSmooth = _smooth;
    StopRoutine(animationCoroutine);
    // Starting from the present place lets an interrupted slide in turn back without a jump.
    const glm::vec2 from = thisGameObjectRect ? thisGameObjectRect->anchoredPosition : anchoredPosition;
    animationCoroutine = StartRoutine(Slide(from, OffScreen()));
}

Routine UiAnimation::Slide(glm::vec2 from, glm::vec2 to) {
    co_await WaitSeconds(delay);
    float t = 0;
    while (t < 1) {
        Place(glm::mix(from, to, std::clamp(t, 0.0f, 1.0f)));
        // At pace 1.5, t reaches 1 after about 0.67 s. The pace must be above zero for the loop to
        // end.
        t += Time::unscaledDeltaTime * currentSmooth;
        co_await NextFrame();
    }
    // The last step usually overshoots 1 and leaves the loop unplaced, so the end point is set
    // exactly here.
    Place(to);
    // Cleared before the hook, so a subscriber that starts another slide keeps its new handle.
    animationCoroutine = RoutineHandle{};
    onAnimationComplete.Invoke();
}

void UiAnimation::Describe(TypeInfo<UiAnimation>& t) {
    t.Field("playOnState", &UiAnimation::playOnState);
    t.Field("animationType", &UiAnimation::animationType);
    t.Field("slideType", &UiAnimation::slideType);
    t.Field("anchoredPosition", &UiAnimation::anchoredPosition);
    t.Field("startingPosition", &UiAnimation::startingPosition);
    t.Field("smooth", &UiAnimation::smooth);
    t.Field("delay", &UiAnimation::delay);
    t.Field("currentSmooth", &UiAnimation::currentSmooth);
    t.Field("offset", &UiAnimation::offset);
    t.Field("onAnimationComplete", &UiAnimation::onAnimationComplete);
    t.Method("AnimateIn", &UiAnimation::AnimateIn);
    t.Method("AnimateOut", &UiAnimation::AnimateOut);
}

DP_COMPONENT(UiAnimation);

} // namespace dp
