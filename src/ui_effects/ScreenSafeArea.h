#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/RectLayout.h"

namespace dp {

// Fits a screen element once: narrowed to the screen's safe area at the sides, and, once a banner
// advertisement is on screen, lowered at the top so the banner does not cover it. Only anchors change. A
// window that changes size keeps the top padding at its height in screen pixels.
class ScreenSafeArea : public Component {
public:
    Ref<RectLayout> rectTransform;
    bool use_topPadding = false;
    bool use_safeArea = true;
    bool is_topPaddedDone = false;
    bool is_safeAreaDone = false;
    float topPadding = 150; // screen pixels kept free at the top

    void CheckRenderArea();
    static void Describe(TypeInfo<ScreenSafeArea>& t);

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    // The screen height the top padding was fitted for, and for a fixed-height bar the move it made in its
    // own units: when the window changes size the padding stays topPadding screen pixels.
    float fittedHeight = 0;
    float barMove = 0;

    void ApplyTopPadding();
    void ApplySafeArea();
    bool HasLayoutParent() const;
    float BarMove() const;
};

} // namespace dp
