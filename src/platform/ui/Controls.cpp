/*
 * Keeps the controls' stored values, visuals and listeners in step. The notifying setters compare
 * the new value, limited where a limit applies, with the stored one and call the hook after
 * storing, so a listener reads the finished state. The WithoutNotify variants skip both the
 * comparison and the hook. Presses on buttons and toggles are refused unless the control is
 * interactable, and they select the object before acting. A scroll position differs: its setter
 * only stores and notifies, and the content moves in the late update.
 */
#include "platform/ui/Controls.h"
#include <algorithm>
#include <cmath>
#include "platform/engine/Utf8.h"
#include "platform/ui/EventSystem.h"

namespace dp {

void Selectable::Describe(TypeInfo<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("pressedSprite", &Selectable::pressedSprite);
    t.Field("disabledSprite", &Selectable::disabledSprite);
    t.Method("SetInteractable", &Selectable::SetInteractable);
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    // Selected before the listeners run, so a listener that asks EventSystem::Selected() gets this
    // button, provided an event system is current.
    EventSystem::Select(gameObject());
    onClick.Invoke();
    return true;
}

void Button::Describe(TypeInfo<Button>& t) {
    t.Base("Selectable");
    t.Field("onClick", &Button::onClick);
}

void Toggle::SetIsOn(bool v) {
    if (isOn == v) return;
    isOn = v;
    UpdateVisuals();
    onValueChanged.Invoke(isOn);
}

// With no equality test, the graphic is brought into line even when the value stays the same.
void Toggle::SetIsOnWithoutNotify(bool v) {
    isOn = v;
    UpdateVisuals();
}

void Toggle::UpdateVisuals() {
    if (graphic) graphic->SetEnabled(isOn);
}

bool Toggle::Press() {
    if (!IsInteractable()) return false;
    EventSystem::Select(gameObject());
    SetIsOn(!isOn);
    return true;
}

void Toggle::Describe(TypeInfo<Toggle>& t) {
    t.Base("Selectable");
    t.Field("isOn", &Toggle::isOn);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Field("graphic", &Toggle::graphic);
    t.Method("SetIsOn", &Toggle::SetIsOn);
}

// Ordering the bounds keeps std::clamp valid when minValue is above maxValue. NaN would pass
// through the clamp, so it becomes the lower bound first. On a 0 to 10 slider with wholeNumbers,
// 2.5 becomes 3.
float Slider::Clean(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(std::isnan(v) ? lo : v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clean(v);
    // Compared after cleaning: a 0 to 1 slider already at 1 ignores SetValue(5) and its listeners
    // stay quiet.
    if (v == value) return;
    value = v;
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clean(v);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    // Only the x anchors are written, so the vertical placement stays as set. A value of 5 on 0 to
    // 20 gives t = 0.25.
    const float t = std::clamp(NormalizedValue(), 0.0f, 1.0f);
    if (fillRect) {
        fillRect->anchorMin = {0.0f, fillRect->anchorMin.y};
        fillRect->anchorMax = {t, fillRect->anchorMax.y};
    }
    if (handleRect) {
        handleRect->anchorMin = {t, handleRect->anchorMin.y};
        handleRect->anchorMax = {t, handleRect->anchorMax.y};
    }
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero, so they give 0. Reversed bounds work: 7.5 on 10 to 0 is
    // -2.5 / -10 = 0.25.
    return maxValue == minValue ? 0.0f : (value - minValue) / (maxValue - minValue);
}

void Slider::Describe(TypeInfo<Slider>& t) {
    t.Base("Selectable");
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("value", &Slider::value);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Method("SetValue", &Slider::SetValue);
}

void Dropdown::SetValue(int32_t v) {
    v = options.empty() ? 0 : std::clamp<int32_t>(v, 0, static_cast<int32_t>(options.size()) - 1);
    // Done before the equality test, so choosing the current option again still closes the list.
    expanded = false;
    if (v == value) return;
    value = v;
    RefreshShownValue();
    onValueChanged.Invoke(value);
}

void Dropdown::SetValueWithoutNotify(int32_t v) {
    value = options.empty() ? 0 : std::clamp<int32_t>(v, 0, static_cast<int32_t>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // An index outside the options, as with an empty list, leaves the caption's old text in place.
    if (captionText && value >= 0 && value < static_cast<int32_t>(options.size()))
        captionText->text = options[value];
}

Rect Dropdown::OptionRect(int index) const {
    const auto* layout = GetComponent<RectLayout>();
    if (!layout) return {};
    const Rect r = layout->ScreenRect();
    // y grows upwards, so rows go down by subtracting. With the control's bottom at 300 and a
    // height of 40, option 0 starts at 260 and option 1 at 220.
    return Rect{{r.min.x, r.min.y - r.size.y * static_cast<float>(index + 1)}, r.size};
}

void Dropdown::Describe(TypeInfo<Dropdown>& t) {
    t.Base("Selectable");
    t.Field("options", &Dropdown::options);
    t.Field("value", &Dropdown::value);
    t.Field("onValueChanged", &Dropdown::onValueChanged);
    t.Field("captionText", &Dropdown::captionText);
    t.Method("SetValue", &Dropdown::SetValue);
}

void ScrollList::SetHorizontalNormalizedPosition(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == horizontalNormalizedPosition) return;
    horizontalNormalizedPosition = v;
    onValueChanged.Invoke(glm::vec2(horizontalNormalizedPosition, verticalNormalizedPosition));
}

void ScrollList::UpdateContent() {
    auto* view = GetComponent<RectLayout>();
    if (!content || !view || !horizontal) return;
    // Content 1500 wide in a view of 1000 overflows by 500, so position 0.5 puts it at x = -250.
    // Content that fits has no overflow and doesn't slide.
    const float overflow = std::max(0.0f, content->LocalRect().size.x - view->LocalRect().size.x);
    // The content is anchored at the view's left edge; sliding it left by the overflow shows its right end.
    content->anchoredPosition.x = -overflow * horizontalNormalizedPosition;
}

void ScrollList::Describe(TypeInfo<ScrollList>& t) {
    t.Field("content", &ScrollList::content);
    t.Field("horizontal", &ScrollList::horizontal);
    t.Field("vertical", &ScrollList::vertical);
    t.Field("horizontalNormalizedPosition", &ScrollList::horizontalNormalizedPosition);
    t.Field("verticalNormalizedPosition", &ScrollList::verticalNormalizedPosition);
}

void TextInput::SetText(const std::string& v) {
    // The limit counts characters, and a cut never splits one.
    std::string clipped = characterLimit > 0 ? v.substr(0, Utf8PrefixLength(v, characterLimit)) : v;
    // Compared after the cut, so text added beyond a full limit causes no notification.
    if (clipped == text) return;
    SetTextWithoutNotify(clipped);
    onValueChanged.Invoke(text);
}

// Stores the text as given; characterLimit is applied in SetText only. The placeholder shows
// exactly while the text is empty.
void TextInput::SetTextWithoutNotify(const std::string& v) {
    text = v;
    if (textComponent) textComponent->text = text;
    if (placeholder) placeholder->gameObject()->SetActive(text.empty());
}

void TextInput::Describe(TypeInfo<TextInput>& t) {
    t.Base("Selectable");
    t.Field("text", &TextInput::text);
    t.Field("characterLimit", &TextInput::characterLimit);
    t.Field("textComponent", &TextInput::textComponent);
    t.Field("placeholder", &TextInput::placeholder);
    t.Field("onValueChanged", &TextInput::onValueChanged);
    t.Field("onEndEdit", &TextInput::onEndEdit);
    t.Method("SetText", &TextInput::SetText);
}

DP_COMPONENT(Selectable);
DP_COMPONENT(Button);
DP_COMPONENT(Toggle);
DP_COMPONENT(Slider);
DP_COMPONENT(Dropdown);
DP_COMPONENT(ScrollList);
DP_COMPONENT(TextInput);

} // namespace dp
