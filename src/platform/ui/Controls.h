#pragma once
#include <string>
#include <vector>
#include "platform/ui/RectLayout.h"
#include "platform/ui/Widgets.h"

namespace dp {

// A control the player can use; the event system presses it through its target graphic.
class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    // Pictures for the pressed and disabled looks (empty: tint the normal one).
    Sprite pressedSprite;
    Sprite disabledSprite;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void SetInteractable(bool value) { interactable = value; }
    static void Describe(TypeInfo<Selectable>& t);
};

class Button : public Selectable {
public:
    Hook<> onClick;
    // As a player's press: selects the button, then runs the click listeners. False when not interactable.
    bool Press();
    static void Describe(TypeInfo<Button>& t);
};

class Toggle : public Selectable {
public:
    bool isOn = true;
    Hook<bool> onValueChanged;
    Ref<Graphic> graphic; // the check mark, shown while on

    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    bool Press(); // flips the value as a tap does
    static void Describe(TypeInfo<Toggle>& t);

protected:
    void OnStart() override { UpdateVisuals(); }

private:
    void UpdateVisuals();
};

class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    Hook<float> onValueChanged;
    Ref<RectLayout> fillRect;
    Ref<RectLayout> handleRect;

    // Clamped (and rounded with wholeNumbers); listeners run when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    static void Describe(TypeInfo<Slider>& t);

protected:
    void OnStart() override { UpdateVisuals(); }

private:
    float Clean(float v) const;
    // The fill grows from the left edge and the handle sits at the value.
    void UpdateVisuals();
};

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    int32_t value = 0;
    Hook<int32_t> onValueChanged;
    Ref<Label> captionText;
    bool expanded = false; // the option list is open

    void SetValue(int32_t v);
    void SetValueWithoutNotify(int32_t v);
    void RefreshShownValue();
    // Screen rect of option `index` in the open list, which hangs below the control, one row per option.
    Rect OptionRect(int index) const;
    static void Describe(TypeInfo<Dropdown>& t);

protected:
    void OnStart() override { RefreshShownValue(); }
};

// A scrolling view over a content rect; only the horizontal position is driven by code.
class ScrollList : public Component {
public:
    Ref<RectLayout> content;
    bool horizontal = true;
    bool vertical = false;
    float horizontalNormalizedPosition = 0.0f; // 0 left edge .. 1 right edge
    float verticalNormalizedPosition = 1.0f;
    Hook<glm::vec2> onValueChanged;

    void SetHorizontalNormalizedPosition(float v);
    static void Describe(TypeInfo<ScrollList>& t);

protected:
    void OnLateUpdate() override { UpdateContent(); }

private:
    // Places the content so the normalised position shows: 0 its left edge, 1 its right edge.
    void UpdateContent();
};

class TextInput : public Selectable {
public:
    std::string text;
    int32_t characterLimit = 0; // 0: no limit
    Ref<Label> textComponent;
    Ref<Label> placeholder;
    Hook<std::string> onValueChanged;
    Hook<std::string> onEndEdit;

    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    void EndEdit() { onEndEdit.Invoke(text); }
    static void Describe(TypeInfo<TextInput>& t);
};

} // namespace dp
