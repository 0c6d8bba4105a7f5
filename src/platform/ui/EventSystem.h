#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class Selectable;
class Dropdown;

// A graphic under a screen point, as the event system finds it for a press.
struct PointerHit {
    GameObject* gameObject;
    int depth; // draw order: higher is drawn later, on top
};

// Turns pointer presses into clicks and keeps the selected control.
class EventSystem : public Component {
public:
    static inline Ref<EventSystem> current;
    Ref<GameObject> currentSelectedGameObject;

    void SetSelectedGameObject(GameObject* go) { currentSelectedGameObject = Ref<GameObject>(go); }
    // Every graphic under a screen point that catches presses, topmost first.
    static std::vector<PointerHit> RaycastAll(glm::vec2 screenPoint);
    // The selected control's object, with or without a live event system.
    static GameObject* Selected();
    static void Select(GameObject* go);
    // The control held down under the pointer right now, for its pressed look.
    static Selectable* Pressed() { return current ? current->pressed.get() : nullptr; }

    static void Describe(TypeInfo<EventSystem>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    // A press while the option list is open; true when it picked an option.
    bool PickOption(glm::vec2 p);
    // The pointer let go: a press that started and ended on the same usable control uses it.
    void Release(glm::vec2 p);
    Ref<Selectable> pressed;
    Ref<Dropdown> openDropdown;
};

} // namespace dp
