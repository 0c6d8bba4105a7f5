#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/RectLayout.h"

namespace dp {

// Slides a screen element into its rest position from one side, or out towards it: after a delay in game
// time, at a pace in real time, so a paused game still slides its panels.
class UiAnimation : public Component {
public:
    enum class PlayState : int32_t { OnEnable = 0, Select = 1 };
    enum class AnimationType : int32_t { In = 0, Out = 1 };
    enum class SlideType : int32_t { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

    PlayState playOnState = PlayState::OnEnable;
    AnimationType animationType = AnimationType::In;
    SlideType slideType = SlideType::FromBottom;
    Ref<RectLayout> thisGameObjectRect;
    glm::vec2 anchoredPosition{0.0f}; // the rest position
    glm::vec2 startingPosition{0.0f};
    float smooth = 1.5f; // slides a second per unit of pace
    float delay = 0;     // seconds of game time
    float currentSmooth = 0;
    float offset = 0;
    RoutineHandle animationCoroutine;
    Hook<> onAnimationComplete;

    void AnimateIn(float _smooth);
    void AnimateOut(float _smooth);
    static void Describe(TypeInfo<UiAnimation>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    // The rest position moved off screen on the slide's side.
    glm::vec2 OffScreen() const;
    void Place(glm::vec2 position);
    Routine Slide(glm::vec2 from, glm::vec2 to);
};

} // namespace dp
