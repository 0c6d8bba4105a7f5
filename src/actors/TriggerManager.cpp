/*
 * Relays physics events from objects with a matching tag to hooks. Trigger volumes and solid
 * contacts both end in Enter, Stay or Exit, which share two flags: enter and stay fire once until
 * an exit or a Reset re-arms them. A relay not marked for later use also schedules its own removal
 * after any event it relays.
 */
#include "actors/TriggerManager.h"
#include "level/GameplaySceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Renderers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace dp {

// Dresses the passenger's renderers in the scene manager's current materials; without a manager
// they keep their own.
void TriggerManager::OnStart() {
    GameplaySceneManager* gsm = GameplaySceneManager::instance.get();
    if (!gsm) return;
    GameplaySceneManager::Dress(femaleBottomSkinnedMeshRenderer, gsm->currentFemaleBottomMaterial);
    GameplaySceneManager::Dress(femaleTopSkinnedMeshRenderer, gsm->currentFemaleTopMaterial);
    GameplaySceneManager::Dress(maleBottomSkinnedMeshRenderer, gsm->currentMaleBottomMaterial);
    GameplaySceneManager::Dress(maleTopSkinnedMeshRenderer, gsm->currentMaleTopMaterial);
}

// Volumes and solid contacts relay alike: the other object is the one whose collider touches the relay.
void TriggerManager::OnTriggerEnter(Collider& other) {
    Enter(*other.gameObject());
}
void TriggerManager::OnTriggerStay(Collider& other) {
    Stay(*other.gameObject());
}
void TriggerManager::OnTriggerExit(Collider& other) {
    Exit(*other.gameObject());
}
void TriggerManager::OnContactEnter(Collision& contact) {
    Enter(*contact.gameObject);
}
void TriggerManager::OnContactStay(Collision& contact) {
    Stay(*contact.gameObject);
}
void TriggerManager::OnContactExit(Collision& contact) {
    Exit(*contact.gameObject);
}

// Lets enter and stay fire again without waiting for an exit.
void TriggerManager::Reset() {
    hasEnter = false;
    hasStay = false;
}

void TriggerManager::Enter(const GameObject& other) {
    // A second tagged object arriving while the flag is set is ignored: two entering in a row give
    // one enter event.
    if (!other.CompareTag(tag) || hasEnter) return;
    onEnterEvent.Invoke();
    hasEnter = true;
    UsedUp();
}

void TriggerManager::Stay(const GameObject& other) {
    // Stay callbacks repeat for as long as contact lasts; the flag reduces them to one event.
    if (!other.CompareTag(tag) || hasStay) return;
    onStayEvent.Invoke();
    hasStay = true;
    UsedUp();
}

// Has no flag of its own, so each tagged object that leaves fires the hook and re-arms the other
// two.
void TriggerManager::Exit(const GameObject& other) {
    if (!other.CompareTag(tag)) return;
    onExitEvent.Invoke();
    hasEnter = false;
    hasStay = false;
    UsedUp();
}

void TriggerManager::UsedUp() {
    // Removes the whole object, not just this component, once the delay has passed.
    if (!can_uselater) Destroy(gameObject(), delay);
}

void TriggerManager::Describe(TypeInfo<TriggerManager>& t) {
    t.Field("delay", &TriggerManager::delay);
    t.Field("can_uselater", &TriggerManager::can_uselater);
    t.Field("tag", &TriggerManager::tag);
    t.Field("onEnterEvent", &TriggerManager::onEnterEvent);
    t.Field("onStayEvent", &TriggerManager::onStayEvent);
    t.Field("onExitEvent", &TriggerManager::onExitEvent);
    t.Field("femaleBottomSkinnedMeshRenderer", &TriggerManager::femaleBottomSkinnedMeshRenderer);
    t.Field("femaleTopSkinnedMeshRenderer", &TriggerManager::femaleTopSkinnedMeshRenderer);
    t.Field("maleBottomSkinnedMeshRenderer", &TriggerManager::maleBottomSkinnedMeshRenderer);
    t.Field("maleTopSkinnedMeshRenderer", &TriggerManager::maleTopSkinnedMeshRenderer);
    t.Field("hasEnter", &TriggerManager::hasEnter);
    t.Field("hasStay", &TriggerManager::hasStay);
    t.Method("Reset", &TriggerManager::Reset);
}

DP_COMPONENT(TriggerManager);

} // namespace dp
