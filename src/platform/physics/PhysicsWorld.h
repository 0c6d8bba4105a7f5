#pragma once
#include <cstddef>
#include <memory>
#include "platform/engine/Engine.h"

namespace dp {

namespace physics {
struct WorldImpl;
}

// The one physics world of the loaded scenes, stepped by the frame loop at the fixed step. Bodies and
// colliders join it when enabled and leave when disabled; trigger and contact calls go to the components of
// both objects after each step. It starts afresh whenever it empties (between scenes), so a run with the
// same content and input repeats exactly.
class PhysicsWorld final : public EngineSystem {
public:
    static PhysicsWorld& Get();
    void PhysicsStep(float dt) override;
    size_t BodyCount() const;
    size_t ColliderCount() const;
    physics::WorldImpl& Impl() { return *impl; }

private:
    PhysicsWorld();
    std::unique_ptr<physics::WorldImpl> impl;
};

} // namespace dp
