#include "platform/packages/Fingers.h"
#include "platform/engine/Input.h"
#include "platform/ui/RectLayout.h"

namespace dp {

std::vector<Finger> CurrentFingers() {
    std::vector<Finger> out;
    for (const Touch& t : Input::Touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            out.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began});
    // The first finger also moves the pointer; the pointer alone is a mouse.
    if (out.empty() && Input::PointerHeld())
        out.push_back({-1, Input::PointerPosition(), Input::PointerDown()});
    return out;
}

bool OnControl(const RectLayout* control, const glm::vec2& point) {
    return control && control->gameObject()->activeInHierarchy() && control->ScreenRect().Contains(point);
}

} // namespace dp
