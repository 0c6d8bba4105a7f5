#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class Selectable;
class Dropdown;

struct RaycastHit {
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
    static std::vector<RaycastHit> RaycastAll(glm::vec2 screenPoint);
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
    Ref<Selectable> pressed;
    Ref<Dropdown> openDropdown;
};

} // namespace dp
