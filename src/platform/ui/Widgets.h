#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

struct Rect;

// A picture by its content name ("ui/button_green"); empty is none.
using Sprite = std::string;
// An ordered list of pictures that code swaps onto buttons.
using PictureList = std::vector<Sprite>;

// Something drawn on a canvas; with raycastTarget it also catches presses.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;
    static void Describe(TypeInfo<Graphic>& t);
};

class Image : public Graphic {
public:
    enum class FillMethod : int32_t { None, Horizontal, Vertical, Radial };
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f; // 0..1, used by the filled methods
    // Drawn, and catching presses, over the whole screen whatever its rectangle: a modal panel's shade
    // reaches into the cut-outs' strips and the banner's band that its panel keeps clear of.
    bool coverScreen = false;

    void SetFillAmount(float value);
    // Where it is drawn and pressed, in screen pixels (origin bottom left).
    Rect ScreenArea() const;
    static void Describe(TypeInfo<Image>& t);
};

// A rich-text label: <b>, <i>, <color=#rrggbb> and <size=N> tags are drawn, not shown.
class Label : public Graphic {
public:
    enum class Align : int32_t { Left, Center, Right };
    std::string text;
    float fontSize = 36.0f;
    bool bold = false;
    Align alignment = Align::Center;
    bool richText = true;

    Label() { raycastTarget = false; }
    void SetText(const std::string& value) { text = value; }
    // The text without its rich-text tags.
    std::string PlainText() const;
    static void Describe(TypeInfo<Label>& t);
};

// Draws a coloured outline around the graphic on the same object.
class Outline : public Component {
public:
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{1.0f, -1.0f};
    static void Describe(TypeInfo<Outline>& t);
};

} // namespace dp
