#include "actors/RidePlan.h"
#include "level/GameplaySceneManager.h"
#include "level/LevelManager.h"
#include "platform/engine/Log.h"

namespace dp {

void RidePlan::OnEnable() {
    HandOver();
}

// A level switched on as the scene loads is enabled before the scene's manager is up: it books on its start.
void RidePlan::OnStart() {
    if (!GameplaySceneManager::instance ||
        GameplaySceneManager::instance->ride.dropPoint.get() != finishTrigger.get() || !aboardListener)
        HandOver();
}

void RidePlan::OnDisable() {
    Unsubscribe();
}

void RidePlan::Unsubscribe() {
    if (!GameplaySceneManager::instance) return;
    Ride& ride = GameplaySceneManager::instance->ride;
    ride.onPassengerAboard.RemoveListener(aboardListener);
    ride.onDropped.RemoveListener(droppedListener);
    aboardListener = droppedListener = 0;
}

void RidePlan::HandOver() {
    GameplaySceneManager* gsm = GameplaySceneManager::instance.get();
    if (!gsm) return;
    if (!finishTrigger) {
        Log::Warning("RidePlan on " + gameObject()->Path() + " has no finish trigger to hand over");
        return;
    }
    Unsubscribe();
    myBooking = gsm->ride.Book(finishTrigger.get());
    // Only this plan's own ride counts: another booking after it leaves these listeners unanswered.
    aboardListener = gsm->ride.onPassengerAboard.AddListener([self = Ref<RidePlan>(this)] {
        if (!self || self->is_passengerAboard || !GameplaySceneManager::instance) return;
        if (GameplaySceneManager::instance->ride.booking != self->myBooking) return;
        self->is_passengerAboard = true;
        self->onPassengerAboard.Invoke();
    });
    droppedListener = gsm->ride.onDropped.AddListener([self = Ref<RidePlan>(this)] {
        GameplaySceneManager* scene = GameplaySceneManager::instance.get();
        if (!self || !scene || scene->ride.booking != self->myBooking) return;
        if (scene->levelManager) scene->levelManager->SetLevelComplete();
    });
}

void RidePlan::Describe(TypeInfo<RidePlan>& t) {
    t.Field("finishTrigger", &RidePlan::finishTrigger);
    t.Field("onPassengerAboard", &RidePlan::onPassengerAboard);
    t.Field("is_passengerAboard", &RidePlan::is_passengerAboard);
    t.Method("HandOver", &RidePlan::HandOver);
}

DP_COMPONENT(RidePlan);

} // namespace dp
