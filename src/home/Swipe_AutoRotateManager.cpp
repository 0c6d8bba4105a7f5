/*
 * Turns the target each frame, either by elapsed time or by how far the pointer moved since the
 * last frame. Press and Release switch between the two through isDragging, and on the way set the
 * camera priorities and fire the enter and exit hooks if those options are on. Both kinds of
 * motion end in Turn, which applies a small rotation to the current orientation, so the turns add
 * up until OnDisable puts the rest orientation back.
 */
#include "home/Swipe_AutoRotateManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/packages/VirtualCamera.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"

namespace dp {

void Swipe_AutoRotateManager::OnStart() {
    if (target) target->SetActive(true);
}

void Swipe_AutoRotateManager::OnDisable() {
    if (target) target->transform.SetRotation(glm::quat(defaulRrotationAxis));
}

// Looks through all the hits, not just the first, so a button lying beneath another hit object
// still counts. The Button must sit on the hit object itself, on the UI layer.
bool Swipe_AutoRotateManager::IsPointerOverButton() const {
    const glm::vec2 p = Input::PointerPosition();
    for (const PointerHit& hit : EventSystem::RaycastAll(p))
        if (hit.gameObject->layer == kUiLayer && hit.gameObject->GetComponent<Button>()) return true;
    return false;
}

void Swipe_AutoRotateManager::OnUpdate() {
    if (Input::PointerDown()) {
        if (IsPointerOverButton()) return; // neither a drag nor the automatic turn this frame
        Press();
    }
    // Handled before the turning below, so on the release frame the drag adds nothing and the
    // automatic turn may already resume.
    if (Input::PointerUp()) Release();
    if (autoRotate && !isDragging) Turn(autoRotationSpeed * Time::deltaTime);
    if (isDragging) {
        const glm::vec2 p = Input::PointerPosition();
        // Pixels moved are a distance, not a speed, so no deltaTime here: 100 pixels at 0.3 turn
        // 30 degrees.
        Turn((p.x - previousMousePosition.x) * rotationSpeedMultiplier);
        previousMousePosition = glm::vec3(p, 0.0f);
    }
}

void Swipe_AutoRotateManager::Press() {
    // Setting the previous position to the current one makes the first drag step zero, so the
    // model does not jump by the distance from an earlier drag.
    startMousePosition = previousMousePosition = glm::vec3(Input::PointerPosition(), 0.0f);
    isDragging = true;
    if (canChangeCam) SetCameras(0, 1);
    if (canUseEvents) ActionEnterEvent();
}

// Runs on any pointer release, even when the press was on a button and began no drag;
// ActionExitEvent's own flag check keeps the exit hook quiet then.
void Swipe_AutoRotateManager::Release() {
    isDragging = false;
    if (canChangeCam) SetCameras(1, 0);
    if (canUseEvents) ActionExitEvent();
}

void Swipe_AutoRotateManager::SetCameras(int32_t normal, int32_t zoomed) {
    if (normalViewCam) normalViewCam->SetPriority(normal);
    if (zoomedViewCam) zoomedViewCam->SetPriority(zoomed);
}

// About the model's own axis: the turn composes on the right of its orientation.
void Swipe_AutoRotateManager::Turn(float degrees) {
    if (!target || degrees == 0.0f) return;
    // A zero axis cannot be normalised, so the vertical axis is used instead.
    const glm::vec3 axis = glm::length(rotationAxis) > 0 ? glm::normalize(rotationAxis) : glm::vec3(0, 1, 0);
    Transform& t = target->transform;
    t.SetRotation(t.rotation() * glm::angleAxis(glm::radians(degrees), axis));
}

// The flag pairs the hooks: after one enter, further calls do nothing until ActionExitEvent has
// lowered it, and the other way round.
void Swipe_AutoRotateManager::ActionEnterEvent() {
    if (is_eventTiggered) return;
    onActionTrigger.Invoke();
    is_eventTiggered = true;
}

void Swipe_AutoRotateManager::ActionExitEvent() {
    if (!is_eventTiggered) return;
    onActionExit.Invoke();
    is_eventTiggered = false;
}

void Swipe_AutoRotateManager::Describe(TypeInfo<Swipe_AutoRotateManager>& t) {
    t.Field("target", &Swipe_AutoRotateManager::target);
    t.Field("autoRotate", &Swipe_AutoRotateManager::autoRotate);
    t.Field("rotationAxis", &Swipe_AutoRotateManager::rotationAxis);
    t.Field("defaulRrotationAxis", &Swipe_AutoRotateManager::defaulRrotationAxis);
    t.Field("startMousePosition", &Swipe_AutoRotateManager::startMousePosition);
    t.Field("previousMousePosition", &Swipe_AutoRotateManager::previousMousePosition);
    t.Field("rotationSpeedMultiplier", &Swipe_AutoRotateManager::rotationSpeedMultiplier);
    t.Field("autoRotationSpeed", &Swipe_AutoRotateManager::autoRotationSpeed);
    t.Field("isDragging", &Swipe_AutoRotateManager::isDragging);
    t.Field("canChangeCam", &Swipe_AutoRotateManager::canChangeCam);
    t.Field("normalViewCam", &Swipe_AutoRotateManager::normalViewCam);
    t.Field("zoomedViewCam", &Swipe_AutoRotateManager::zoomedViewCam);
    t.Field("canUseEvents", &Swipe_AutoRotateManager::canUseEvents);
    t.Field("is_eventTiggered", &Swipe_AutoRotateManager::is_eventTiggered);
    t.Field("onActionTrigger", &Swipe_AutoRotateManager::onActionTrigger);
    t.Field("onActionExit", &Swipe_AutoRotateManager::onActionExit);
    t.Method("ActionEnterEvent", &Swipe_AutoRotateManager::ActionEnterEvent);
    t.Method("ActionExitEvent", &Swipe_AutoRotateManager::ActionExitEvent);
}

DP_COMPONENT(Swipe_AutoRotateManager);

} // namespace dp
