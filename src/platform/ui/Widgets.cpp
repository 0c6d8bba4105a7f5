/*
 * Implements user-interface layout, drawable widgets, controls and pointer handling. Layouts
 * resolve their rects through their parents to a canvas, whose scale converts them to screen
 * pixels. The event system tests those screen rects, picks the control that owns the topmost
 * graphic, and calls its press or value setter. The setters store the value and then run the
 * listeners, and the sliders and scroll lists feed the result back into the layouts by moving
 * anchors or positions. Layout is computed afresh on each query, so such a change shows at the
 * next one.
 */
#include "platform/ui/Widgets.h"
#include <algorithm>
#include <cmath>
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectLayout.h"

namespace dp {

// ---------------------------------------------------------------- layout

float Canvas::ScaleFactor() const {
    // Width plays no part: a 720 pixel high screen with a reference height of 1080 gives 2/3
    // whatever its width.
    const glm::vec2 screen = Input::ScreenSize();
    return referenceResolution.y > 0 ? screen.y / referenceResolution.y : 1.0f;
}

Rect Canvas::CanvasRect() const {
    // Dividing the screen by the scale keeps the canvas as high as the reference while its width
    // follows the screen's shape: 2400x1080 with a 1080 reference is 2400 units wide. A scale of
    // zero falls back to the reference size.
    const float s = ScaleFactor();
    return Rect{{0.0f, 0.0f}, s > 0 ? Input::ScreenSize() / s : referenceResolution};
}

void Canvas::Describe(TypeInfo<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

Canvas* RectLayout::RootCanvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

// The parent's layout is asked first, so the recursion climbs until an object's parent has none.
// There, an object with its own Canvas takes the canvas rect and ignores its anchors, and another
// uses the rect of the canvas above it. With no canvas at all the parent is an empty rect at the
// origin.
Rect RectLayout::LocalRect() const {
    Rect parent;
    Transform* p = transform().parent();
    RectLayout* parentLayout = p ? p->gameObject()->GetComponent<RectLayout>() : nullptr;
    if (parentLayout)
        parent = parentLayout->LocalRect();
    else if (Canvas* c = GetComponent<Canvas>())
        return c->CanvasRect();
    else if (Canvas* c = RootCanvas())
        parent = c->CanvasRect();
    // Worked along x in a parent from 0 to 1000: anchors 0.25 and 0.75 give 250 and 750, and
    // sizeDelta 20 makes the width 520. With pivot 0.5 and anchoredPosition 10 the pivot lies at
    // 510, so the rect runs from 250 to 770.
    const glm::vec2 amin = parent.min + anchorMin * parent.size;
    const glm::vec2 amax = parent.min + anchorMax * parent.size;
    const glm::vec2 size = (amax - amin) + sizeDelta;
    const glm::vec2 pivotPoint = amin + (amax - amin) * pivot + anchoredPosition;
    return Rect{pivotPoint - pivot * size, size};
}

// Scaling alone is enough, with no offset, because the canvas starts at the screen's origin.
// Without a canvas, units count as pixels.
Rect RectLayout::ScreenRect() const {
    Rect r = LocalRect();
    const Canvas* c = RootCanvas();
    const float s = c ? c->ScaleFactor() : 1.0f;
    return Rect{r.min * s, r.size * s};
}

void RectLayout::Describe(TypeInfo<RectLayout>& t) {
    t.Field("anchorMin", &RectLayout::anchorMin);
    t.Field("anchorMax", &RectLayout::anchorMax);
    t.Field("pivot", &RectLayout::pivot);
    t.Field("anchoredPosition", &RectLayout::anchoredPosition);
    t.Field("sizeDelta", &RectLayout::sizeDelta);
}

// ---------------------------------------------------------------- graphics

void Graphic::Describe(TypeInfo<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::SetFillAmount(float value) {
    // Out-of-range input is pulled to the nearest end, so 1.3 is stored as 1.
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void Image::Describe(TypeInfo<Image>& t) {
    t.Base("Graphic");
    t.Field("sprite", &Image::sprite);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillAmount", &Image::fillAmount);
}

// Copies the text while leaving out the recognised tags, so "<color=red>Go</color>" gives "Go".
// With richText off, the markup counts as ordinary characters and the text comes back whole.
std::string Label::PlainText() const {
    if (!richText) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            // Without a closing bracket the tag is left empty, which matches nothing, so the '<'
            // is kept and close is never used as an index.
            std::string tag = close == std::string::npos ? "" : text.substr(i + 1, close - i - 1);
            const bool closing = !tag.empty() && tag[0] == '/';
            std::string bare = closing ? tag.substr(1) : tag;
            // Exactly the tags the renderer draws; "<size>" or "<colorful>" is text and stays.
            const bool valued = !closing && (bare.rfind("color=", 0) == 0 || bare.rfind("size=", 0) == 0);
            if (bare == "b" || bare == "i" || valued || (closing && (bare == "color" || bare == "size"))) {
                // Moves to the '>', and the loop's increment steps past it. When the tag isn't
                // recognised, only the '<' is copied and scanning goes on right after it, so "1 <
                // 2 <b>x</b>" still loses its real tags and gives "1 < 2 x".
                i = close;
                continue;
            }
        }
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

// ---------------------------------------------------------------- controls

void Selectable::Describe(TypeInfo<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("pressedSprite", &Selectable::pressedSprite);
    t.Field("disabledSprite", &Selectable::disabledSprite);
    t.Method("SetInteractable", &Selectable::SetInteractable);
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    // Selection comes first so that click listeners already see this button as the selected
    // object.
    EventSystem::Select(gameObject());
    onClick.Invoke();
    return true;
}

void Button::Describe(TypeInfo<Button>& t) {
    t.Base("Selectable");
    t.Field("onClick", &Button::onClick);
}

void Toggle::SetIsOn(bool v) {
    // Setting the current value again does nothing, so a listener that writes the same value back
    // can't start a loop.
    if (isOn == v) return;
    isOn = v;
    UpdateVisuals();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool v) {
    isOn = v;
    UpdateVisuals();
}

void Toggle::UpdateVisuals() {
    // The graphic is optional; a toggle without one still changes value and notifies.
    if (graphic) graphic->SetEnabled(isOn);
}

bool Toggle::Press() {
    if (!IsInteractable()) return false;
    EventSystem::Select(gameObject());
    // Uses the notifying setter, so a tap has the same effects as a change made from code.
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

float Slider::Clean(float v) const {
    // The bounds may be set in either order, but std::clamp needs the lower one first. NaN fails
    // every comparison and would come out of the clamp unchanged, so it is replaced by the lower
    // bound.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(std::isnan(v) ? lo : v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clean(v);
    // The test uses the cleaned value: with wholeNumbers, dragging from 2.1 to 2.4 stays at 2 and
    // notifies no one.
    if (v == value) return;
    value = v;
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clean(v);
    UpdateVisuals();
}

// Places the visuals by anchors, as fractions of their parent, so they keep their place when the
// bar is resized. At value 5 on 0 to 20 the fill spans 0 to 0.25 and the handle has both x anchors
// at 0.25.
void Slider::UpdateVisuals() {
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
    // Guards against dividing by zero when the range is empty. The result isn't clamped here, so
    // UpdateVisuals does that itself.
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
    // Comes ahead of the early return, so picking the option already chosen closes the list
    // without a notification.
    expanded = false;
    if (v == value) return;
    value = v;
    RefreshShownValue();
    onValueChanged.Invoke(value);
}

void Dropdown::SetValueWithoutNotify(int32_t v) {
    // The index is limited to the last option, so 7 with three options becomes 2; with no options
    // it is 0.
    value = options.empty() ? 0 : std::clamp<int32_t>(v, 0, static_cast<int32_t>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The index is checked again because 0 is also the value for an empty list, where there is no
    // text to show.
    if (captionText && value >= 0 && value < static_cast<int32_t>(options.size()))
        captionText->text = options[value];
}

Rect Dropdown::OptionRect(int index) const {
    const auto* layout = GetComponent<RectLayout>();
    if (!layout) return {};
    const Rect r = layout->ScreenRect();
    // Row 0 begins one control height below the control's bottom edge, hence index + 1. For a
    // bottom of 300 and a height of 40, option 2 starts at 180.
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
    // Notifies only on a real change. The content itself isn't touched here; UpdateContent reads
    // the stored position.
    if (v == horizontalNormalizedPosition) return;
    horizontalNormalizedPosition = v;
    onValueChanged.Invoke(glm::vec2(horizontalNormalizedPosition, verticalNormalizedPosition));
}

void ScrollList::UpdateContent() {
    auto* view = GetComponent<RectLayout>();
    if (!content || !view || !horizontal) return;
    // Content 1500 wide in a view 1000 wide leaves 500 to scroll, so position 1 slides it to x =
    // -500. Narrower content gives 0 rather than a negative overflow, which would push it right.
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
    // The cut text is what gets compared, so input that differs only beyond the limit changes
    // nothing.
    if (clipped == text) return;
    SetTextWithoutNotify(clipped);
    onValueChanged.Invoke(text);
}

void TextInput::SetTextWithoutNotify(const std::string& v) {
    // The text is stored before the labels are updated from it. No limit is applied here, so a
    // caller that needs one goes through SetText.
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

// ---------------------------------------------------------------- event system

void EventSystem::OnCreate() {
    // The first event system created takes the role, and later ones leave it alone while it is
    // set.
    if (!current) current = Ref<EventSystem>(this);
}

GameObject* EventSystem::Selected() {
    return current ? current->currentSelectedGameObject.get() : nullptr;
}

void EventSystem::Select(GameObject* go) {
    // Without a current event system the request is dropped, so controls can be pressed from code
    // with none present.
    if (current) current->SetSelectedGameObject(go);
}

std::vector<RaycastHit> EventSystem::RaycastAll(glm::vec2 point) {
    // Pairs a hit with its canvas order for sorting; the order is dropped when the results are
    // copied out.
    struct Hit {
        RaycastHit hit;
        int order;
    };
    std::vector<Hit> hits;
    int depth = 0;
    Engine::Get().ForEachObject([&](GameObject& go) {
        // Counts inactive and non-graphic objects too, so depth reflects the traversal order
        // rather than the number of hits.
        ++depth;
        if (!go.activeInHierarchy()) return;
        auto* g = go.GetComponent<Graphic>();
        auto* layout = go.GetComponent<RectLayout>();
        if (!g || !layout || !g->raycastTarget || !g->isActiveAndEnabled()) return;
        Canvas* canvas = layout->RootCanvas();
        if (!canvas || !layout->ScreenRect().Contains(point)) return;
        hits.push_back({{&go, depth}, canvas->sortingOrder});
    });
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // Both keys sort downwards: the higher canvas wins, and within one order the object
        // visited later wins.
        return a.order != b.order ? a.order > b.order : a.hit.depth > b.hit.depth;
    });
    std::vector<RaycastHit> out;
    for (auto& h : hits)
        out.push_back(h.hit);
    return out;
}

void EventSystem::OnUpdate() {
    auto topControl = [](glm::vec2 p) -> Selectable* {
        auto hits = RaycastAll(p);
        // Looks no further than the front hit. If that graphic has no owning control the result is
        // null, even with a button underneath it.
        return hits.empty() ? nullptr : hits.front().gameObject->GetComponentInParent<Selectable>();
    };
    const glm::vec2 p = Input::PointerPosition();
    if (Input::PointerDown() && openDropdown) {
        // An open option list sits above everything: a press picks an option or closes the list.
        Dropdown* d = openDropdown.get();
        // The list is closed before the options are tested, so it closes whether or not the press
        // hits one.
        openDropdown.reset();
        d->expanded = false;
        for (int i = 0; i < static_cast<int>(d->options.size()); ++i)
            if (d->OptionRect(i).Contains(p)) {
                SetSelectedGameObject(d->gameObject());
                d->SetValue(i);
                // Leaves the frame's handling here, so the press doesn't also land on what lies
                // behind the list. It also ends the loop before options is read again after the
                // listeners ran.
                return;
            }
    }
    if (Input::PointerDown()) {
        Selectable* s = topControl(p);
        // Remembered even when the control isn't interactable, but only a usable one takes the
        // selection. A press on empty space leaves the selection as it was.
        pressed = Ref<Selectable>(s);
        if (s && s->IsInteractable()) SetSelectedGameObject(s->gameObject());
    }
    // Follows the control recorded at the press, not the one under the pointer, so a drag goes on
    // after the pointer leaves the bar.
    if (Input::PointerHeld() && pressed && pressed->IsInteractable())
        if (auto* slider = dynamic_cast<Slider*>(pressed.get())) {
            // Dragging along the bar sets the value from the pointer's place on it.
            auto* layout = slider->GetComponent<RectLayout>();
            if (layout) {
                Rect r = layout->ScreenRect();
                // For a bar from 100 with width 200, a pointer at 150 gives 0.25. Beyond the ends
                // the clamp below holds the slider at its minimum or maximum.
                float t = r.size.x > 0 ? (p.x - r.min.x) / r.size.x : 0.0f;
                slider->SetValue(slider->minValue +
                                 std::clamp(t, 0.0f, 1.0f) * (slider->maxValue - slider->minValue));
            }
        }
    if (Input::PointerUp()) {
        Selectable* s = pressed.get();
        // Reset before any action, so the early return below can't leave a control looking
        // pressed.
        pressed.reset();
        // Tested again at release: sliding off the control, or its being disabled meanwhile,
        // cancels the press.
        if (!s || topControl(p) != s || !s->IsInteractable()) return;
        if (auto* b = dynamic_cast<Button*>(s))
            b->Press();
        else if (auto* t = dynamic_cast<Toggle*>(s))
            t->Press();
        else if (auto* d = dynamic_cast<Dropdown*>(s)) {
            d->expanded = !d->expanded;
            // Keeps the reference in step with expanded, since the next press looks at
            // openDropdown to decide whether a list is open.
            openDropdown = d->expanded ? Ref<Dropdown>(d) : Ref<Dropdown>();
        }
    }
}

void EventSystem::Describe(TypeInfo<EventSystem>&) {}

// Registered in dependency order: each base before the types that inherit from it.
DP_COMPONENT(Canvas);
DP_COMPONENT(RectLayout);
DP_COMPONENT(Graphic);
DP_COMPONENT(Image);
DP_COMPONENT(Label);
DP_COMPONENT(Outline);
DP_COMPONENT(Selectable);
DP_COMPONENT(Button);
DP_COMPONENT(Toggle);
DP_COMPONENT(Slider);
DP_COMPONENT(Dropdown);
DP_COMPONENT(ScrollList);
DP_COMPONENT(TextInput);
DP_COMPONENT(EventSystem);

} // namespace dp
