#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/RectLayout.h"

namespace dp {

class BannerViewController;

// Fits a screen element once: narrowed to the screen's safe area at the sides, and, once a banner
// advertisement is loaded or on screen, lowered at the top so the banner does not cover it. Only anchors
// change. The top padding is the banner's own height on this screen (it grows with the density) and the
// margin below it; a window that changes size keeps the padding right for its new size.
class ScreenSafeArea : public Component {
public:
    Ref<RectLayout> rectTransform;
    bool use_topPadding = false;
    bool use_safeArea = true;
    bool is_topPaddedDone = false;
    bool is_safeAreaDone = false;
    float topPadding =
        150; // screen pixels kept free at the top: the banner's height and the margin, once fitted
    float topMargin = 0; // density-independent pixels kept free below the banner

    void CheckRenderArea();
    static void Describe(TypeInfo<ScreenSafeArea>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    // Each load of the banner refits every active element, in the order they stand in the scenes.
    static void FitBelow(BannerViewController& banner);
    // The screen height the top padding was fitted for, and for a fixed-height bar the move it made in its
    // own units.
    float fittedHeight = 0;
    float barMove = 0;

    void ApplyTopPadding();
    void ApplySafeArea();
    bool HasLayoutParent() const;
    // The pixels the banner and the margin take from the top of the screen as it is now.
    float BannerPadding() const;
    float BarMove() const;
};

} // namespace dp
