#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// A camera placement the main camera can take. Of all active virtual cameras the one with the highest
// priority is live (the most recently activated among equals), and before each frame is drawn the main
// camera moves to the live one and takes its field of view. Without a live one the main camera stays with
// its own rig. A virtual camera may follow an object at an offset (in the object's space) and look at one.
class VirtualCamera : public Component {
public:
    int32_t priority = 10;
    float fieldOfView = 60.0f;
    Ref<GameObject> follow;
    Ref<GameObject> lookAt;
    glm::vec3 followOffset{0.0f, 2.0f, -5.0f};

    void SetPriority(int32_t value) { priority = value; }
    bool IsLive() const { return Live() == this; }
    static VirtualCamera* Live();
    static void Describe(TypeInfo<VirtualCamera>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    uint64_t activatedAt = 0;
};

} // namespace dp
