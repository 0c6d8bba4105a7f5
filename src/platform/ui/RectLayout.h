#pragma once
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// The root of a user-interface tree: scales a reference resolution to the screen.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    int sortingOrder = 0;

    // Canvas units to screen pixels; the height is matched, as for a landscape game.
    float ScaleFactor() const;
    // The canvas's own rect in canvas units.
    Rect CanvasRect() const;
    static void Describe(TypeInfo<Canvas>& t);
};

// Placement of a user-interface object inside its parent's rect: anchors, pivot, anchored position and size.
class RectLayout : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Rect in canvas units (origin at the canvas's bottom left).
    Rect LocalRect() const;
    // Rect in screen pixels (origin bottom left).
    Rect ScreenRect() const;
    Canvas* RootCanvas() const;
    static void Describe(TypeInfo<RectLayout>& t);
};

} // namespace dp
