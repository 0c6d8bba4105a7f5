#pragma once
#include <vector>
#include <glm/glm.hpp>

namespace dp {

class RectLayout;

// A finger on the screen this frame; the mouse counts as one (id -1) while its button is held.
struct Finger {
    int id = 0;
    glm::vec2 position{0.0f};
    bool began = false; // put down this frame
};

std::vector<Finger> CurrentFingers();
// Whether a screen point lies on a control that is shown.
bool OnControl(const RectLayout* control, const glm::vec2& point);

} // namespace dp
