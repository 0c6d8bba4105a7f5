/*
 * Chooses one live camera among the enabled virtual cameras and copies its placement and field of
 * view to the main camera. Enabling and disabling keep the shared list, late update moves each
 * camera, and the engine system copies the winner at render time.
 */
#include "platform/packages/VirtualCamera.h"
#include <algorithm>
#include <vector>
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"

namespace dp {

namespace {

std::vector<VirtualCamera*>& Active() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}
// Grows with each activation, so no two cameras tie on it.
uint64_t activations = 0;

// Puts the main camera where the live virtual camera is, after every rig has moved and before drawing.
struct LiveCameraSystem : EngineSystem {
    void Render() override {
        VirtualCamera* live = VirtualCamera::Live();
        Camera* main = live ? Camera::main() : nullptr;
        // When both sit on one object there is nothing to move, and the main camera keeps its own
        // field of view.
        if (!main || main->gameObject() == live->gameObject()) return;
        main->transform().SetPosition(live->transform().position());
        main->transform().SetRotation(live->transform().rotation());
        main->fieldOfView = live->fieldOfView;
    }
};

[[maybe_unused]] const bool registered = [] {
    static LiveCameraSystem* system = new LiveCameraSystem();
    Engine::Get().AddSystem(system);
    return true;
}();

} // namespace

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    // With priorities 10, 20 and 20 activated in that order, the third wins.
    for (VirtualCamera* c : Active())
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activatedAt > best->activatedAt))
            best = c;
    return best;
}

void VirtualCamera::OnEnable() {
    // Enabling again gives a fresh stamp, which puts the camera ahead of its equals.
    activatedAt = ++activations;
    Active().push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(Active(), this);
}

// Moves before turning, because the direction to lookAt depends on the new position.
void VirtualCamera::OnLateUpdate() {
    if (follow)
        transform().SetPosition(follow->transform.position() + follow->transform.rotation() * followOffset);
    if (lookAt) transform().LookAt(lookAt->transform.position());
}

void VirtualCamera::Describe(TypeInfo<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::priority);
    t.Field("fieldOfView", &VirtualCamera::fieldOfView);
    t.Field("follow", &VirtualCamera::follow);
    t.Field("lookAt", &VirtualCamera::lookAt);
    t.Field("followOffset", &VirtualCamera::followOffset);
    t.Method("SetPriority", &VirtualCamera::SetPriority);
}

DP_COMPONENT(VirtualCamera);

} // namespace dp
