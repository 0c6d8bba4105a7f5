#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/RectLayout.h"

namespace dp {

// Keeps a panel's window clear of the MREC banner: while the MREC is on screen the window sits in the middle
// of the largest part of its panel that the MREC leaves free (beside it, or above it), and otherwise in the
// middle of its panel. Only its anchors move, so a slide animation still plays on its position.
class BesideMrecBanner : public Component {
public:
    Ref<RectLayout> window;
    float margin = 24; // canvas units kept between the MREC and the window

    // Moves the window to where it belongs now (every window does so as the MREC shows).
    void Place();
    static void Describe(TypeInfo<BesideMrecBanner>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    static void PlaceAll();
};

} // namespace dp
