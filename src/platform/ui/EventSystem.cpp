/*
 * Turns the pointer's state into control actions once per update. A press finds the topmost
 * control and remembers it, holding drags a slider, and letting go uses the control if the pointer
 * is still on it. An open option list gets each press first. Presses and the pressed look share
 * one current system.
 */
#include "platform/ui/EventSystem.h"
#include <algorithm>
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Widgets.h"

namespace dp {

void EventSystem::OnCreate() {
    // The first system keeps the role; one created while it is set does not replace it.
    if (!current) current = Ref<EventSystem>(this);
}

GameObject* EventSystem::Selected() {
    return current ? current->currentSelectedGameObject.get() : nullptr;
}

void EventSystem::Select(GameObject* go) {
    if (current) current->SetSelectedGameObject(go);
}

std::vector<PointerHit> EventSystem::RaycastAll(glm::vec2 point) {
    struct Hit {
        PointerHit hit;
        int order;
    };
    std::vector<Hit> hits;
    int depth = 0;
    Engine::Get().ForEachObject([&](GameObject& go) {
        // Counted before any filter, so depth is the object's place in the whole walk, inactive
        // objects included.
        ++depth;
        if (!go.activeInHierarchy()) return;
        auto* g = go.GetComponent<Graphic>();
        auto* layout = go.GetComponent<RectLayout>();
        if (!g || !layout || !g->raycastTarget || !g->isActiveAndEnabled()) return;
        Canvas* canvas = layout->RootCanvas();
        const auto* image = dynamic_cast<const Image*>(g);
        if (!canvas || !(image ? image->ScreenArea() : layout->ScreenRect()).Contains(point)) return;
        hits.push_back({{&go, depth}, canvas->sortingOrder});
    });
    // Canvas order outranks depth: a hit at order 10 and depth 3 comes before one at order 0 and
    // depth 50.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.order != b.order ? a.order > b.order : a.hit.depth > b.hit.depth;
    });
    std::vector<PointerHit> out;
    for (auto& h : hits)
        out.push_back(h.hit);
    return out;
}

namespace {

// The control that owns the topmost graphic under the point.
Selectable* TopControl(glm::vec2 p) {
    auto hits = EventSystem::RaycastAll(p);
    // Only the topmost hit is asked, so a shade that belongs to no control blocks the buttons
    // beneath it.
    return hits.empty() ? nullptr : hits.front().gameObject->GetComponentInParent<Selectable>();
}

// Dragging along the bar sets the value from the pointer's place on it.
void Drag(Slider& slider, glm::vec2 p) {
    auto* layout = slider.GetComponent<RectLayout>();
    if (!layout) return;
    Rect r = layout->ScreenRect();
    // On a bar starting at x 100 and 200 wide, a pointer at 250 gives 0.75, or 7.5 on a range of 0
    // to 10. A bar without width gives the minimum.
    float t = r.size.x > 0 ? (p.x - r.min.x) / r.size.x : 0.0f;
    slider.SetValue(slider.minValue + std::clamp(t, 0.0f, 1.0f) * (slider.maxValue - slider.minValue));
}

} // namespace

void EventSystem::OnUpdate() {
    const glm::vec2 p = Input::PointerPosition();
    // Picking an option returns before pressed is set, so the release that follows does not use a
    // control behind the list.
    if (Input::PointerDown() && openDropdown && PickOption(p)) return;
    if (Input::PointerDown()) {
        Selectable* s = TopControl(p);
        pressed = Ref<Selectable>(s);
        if (s && s->IsInteractable()) SetSelectedGameObject(s->gameObject());
    }
    if (Input::PointerHeld() && pressed && pressed->IsInteractable())
        if (auto* slider = dynamic_cast<Slider*>(pressed.get())) Drag(*slider, p);
    if (Input::PointerUp()) Release(p);
}

bool EventSystem::PickOption(glm::vec2 p) {
    // An open option list sits above everything: a press picks an option or closes the list.
    Dropdown* d = openDropdown.get();
    // Closed before SetValue, so whatever that call sets off already finds the list shut.
    openDropdown.reset();
    d->expanded = false;
    for (int i = 0; i < static_cast<int>(d->options.size()); ++i)
        if (d->OptionRect(i).Contains(p)) {
            SetSelectedGameObject(d->gameObject());
            d->SetValue(i);
            return true;
        }
    return false;
}

void EventSystem::Release(glm::vec2 p) {
    Selectable* s = pressed.get();
    // Forgotten before the checks, so a release that uses nothing also ends the hold.
    pressed.reset();
    if (!s || TopControl(p) != s || !s->IsInteractable()) return;
    if (auto* b = dynamic_cast<Button*>(s))
        b->Press();
    else if (auto* t = dynamic_cast<Toggle*>(s))
        t->Press();
    else if (auto* d = dynamic_cast<Dropdown*>(s)) {
        d->expanded = !d->expanded;
        openDropdown = d->expanded ? Ref<Dropdown>(d) : Ref<Dropdown>();
    }
}

void EventSystem::Describe(TypeInfo<EventSystem>&) {}

DP_COMPONENT(EventSystem);

} // namespace dp
