/*
 * Hands its drop point to the gameplay scene manager whenever it is enabled, then checks each
 * frame for that object becoming active and fires a hook once.
 */
#include "actors/RidePlan.h"
#include "level/GameplaySceneManager.h"
#include "platform/engine/Log.h"

namespace dp {

void RidePlan::OnEnable() {
    HandOver();
}

void RidePlan::HandOver() {
    if (!GameplaySceneManager::instance) return;
    if (!finishTrigger) {
        Log::Warning("RidePlan on " + gameObject()->Path() + " has no finish trigger to hand over");
        return;
    }
    GameplaySceneManager::instance->finishTrigger = finishTrigger;
}

// The drop point is switched on by the taxi exactly when a pick-up ends.
void RidePlan::OnUpdate() {
    if (is_passengerAboard || !finishTrigger || !finishTrigger->activeInHierarchy()) return;
    // Set before the hook runs and not cleared by this class, so switching the drop point off and
    // on again does not repeat the event.
    is_passengerAboard = true;
    onPassengerAboard.Invoke();
}

void RidePlan::Describe(TypeInfo<RidePlan>& t) {
    t.Field("finishTrigger", &RidePlan::finishTrigger);
    t.Field("onPassengerAboard", &RidePlan::onPassengerAboard);
    t.Field("is_passengerAboard", &RidePlan::is_passengerAboard);
    t.Method("HandOver", &RidePlan::HandOver);
}

DP_COMPONENT(RidePlan);

} // namespace dp
