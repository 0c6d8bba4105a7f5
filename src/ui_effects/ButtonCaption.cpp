/*
 * Picks one of two texts from the button's interactable flag and writes it to the caption only
 * when it differs, since Show runs on every late update.
 */
#include "ui_effects/ButtonCaption.h"

namespace dp {

void ButtonCaption::Show() {
    if (!button || !caption) return;
    const std::string& text = button->interactable ? interactableText : notInteractableText;
    if (caption->text != text) caption->SetText(text);
}

void ButtonCaption::Describe(TypeInfo<ButtonCaption>& t) {
    t.Field("button", &ButtonCaption::button);
    t.Field("caption", &ButtonCaption::caption);
    t.Field("interactableText", &ButtonCaption::interactableText);
    t.Field("notInteractableText", &ButtonCaption::notInteractableText);
}

DP_COMPONENT(ButtonCaption);

} // namespace dp
