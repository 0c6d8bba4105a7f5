#pragma once
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

class VirtualCamera;

// Turns a preview model about one of its own axes: slowly by itself while nobody touches it, and with the
// finger or mouse while the player drags sideways. A press on a button starts no drag.
class Swipe_AutoRotateManager : public Component {
public:
    Ref<GameObject> target;
    bool autoRotate = false;
    glm::vec3 rotationAxis{0.0f, 1.0f, 0.0f};        // in the model's own frame
    glm::vec3 defaulRrotationAxis{0.0f, 0.0f, 0.0f}; // rest orientation, Euler angles in radians
    glm::vec3 startMousePosition{0.0f};
    glm::vec3 previousMousePosition{0.0f};
    float rotationSpeedMultiplier = 0.3f; // degrees per pixel
    float autoRotationSpeed = 0.7f;       // degrees per second
    bool isDragging = false;
    bool canChangeCam = false;
    Ref<VirtualCamera> normalViewCam;
    Ref<VirtualCamera> zoomedViewCam;
    bool canUseEvents = false;
    bool is_eventTiggered = false;
    Hook<> onActionTrigger;
    Hook<> onActionExit;

    bool IsPointerOverButton() const;
    void ActionEnterEvent();
    void ActionExitEvent();
    static void Describe(TypeInfo<Swipe_AutoRotateManager>& t);

    static constexpr int kUiLayer = 5; // the layer named "UI"

protected:
    void OnStart() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Press();
    void Release();
    void Turn(float degrees);
    void SetCameras(int32_t normal, int32_t zoomed);
};

} // namespace dp
