/*
 * Holds the working parts of the drawn widgets: the fill range and screen area of an image, a
 * label's text without markup, and the fields each type registers. ScreenArea is also what the
 * event system tests presses against, so changing it moves where an image is pressed as well as
 * where it is drawn.
 */
#include "platform/ui/Widgets.h"
#include <algorithm>
#include "platform/engine/Input.h"
#include "platform/ui/RectLayout.h"

namespace dp {

void Graphic::Describe(TypeInfo<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::SetFillAmount(float value) {
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

Rect Image::ScreenArea() const {
    if (coverScreen) return Rect{{0.0f, 0.0f}, Input::ScreenSize()};
    const auto* layout = GetComponent<RectLayout>();
    return layout ? layout->ScreenRect() : Rect{};
}

void Image::Describe(TypeInfo<Image>& t) {
    t.Base("Graphic");
    t.Field("sprite", &Image::sprite);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("coverScreen", &Image::coverScreen);
}

// Copies the text one character at a time and jumps over known tags. "<color=#ff0000>Hi</color>"
// gives "Hi", and with richText off nothing is removed.
std::string Label::PlainText() const {
    if (!richText) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            // A '<' with no '>' after it gives an empty tag, which matches nothing and stays as
            // text.
            std::string tag = close == std::string::npos ? "" : text.substr(i + 1, close - i - 1);
            const bool closing = !tag.empty() && tag[0] == '/';
            std::string bare = closing ? tag.substr(1) : tag;
            // Exactly the tags the renderer draws; "<size>" or "<colorful>" is text and stays.
            const bool valued = !closing && (bare.rfind("color=", 0) == 0 || bare.rfind("size=", 0) == 0);
            if (bare == "b" || bare == "i" || valued || (closing && (bare == "color" || bare == "size"))) {
                // Lands on the '>', and the loop's increment steps past it.
                i = close;
                continue;
            }
        }
        // An unknown tag loses nothing and the scan resumes one character on, so "a <3 <b>x</b>"
        // becomes "a <3 x".
        out += text[i];
    }
    return out;
}

void Label::Describe(TypeInfo<Label>& t) {
    t.Base("Graphic");
    t.Field("text", &Label::text);
    t.Field("fontSize", &Label::fontSize);
    t.Field("bold", &Label::bold);
    t.Field("alignment", &Label::alignment);
    t.Field("richText", &Label::richText);
    t.Method("SetText", &Label::SetText);
}

void Outline::Describe(TypeInfo<Outline>& t) {
    t.Field("effectColor", &Outline::effectColor);
    t.Field("effectDistance", &Outline::effectDistance);
}

DP_COMPONENT(Graphic);
DP_COMPONENT(Image);
DP_COMPONENT(Label);
DP_COMPONENT(Outline);

} // namespace dp
