/*
 * Paces the looks by the clock: one look takes away before it tries to place.
 */
#include "level/AmbientSpawner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace dp {

void AmbientSpawner::OnStart() {
    // Due at once, so the first update already looks.
    nextLook = Time::time;
}

void AmbientSpawner::OnUpdate() {
    if (Time::time < nextLook) return;
    // Counted from now, so a long frame leads to one look, not a burst.
    nextLook = Time::time + checkInterval;
    Refresh();
}

void AmbientSpawner::Refresh() {
    glm::vec3 focus;
    if (!Ready() || !ambient::Focus(focus)) return;
    // Away first, so that one taken off makes room for one placed.
    if (TakeAway(focus) >= Wanted()) return;
    for (int i = 0; i < Tries(); ++i)
        if (TryPlace(focus)) return;
}

void AmbientSpawner::Remove(Component& thing) {
    thing.SetEnabled(false);
    Engine::Get().Destroy(thing.gameObject());
}

} // namespace dp
