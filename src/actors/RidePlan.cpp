/*
 * Books the scene's ride for one finish trigger while the component is enabled and releases it
 * when disabled. The booking carries two callbacks: one marks the passenger aboard and invokes the
 * hook, the other completes the level.
 */
#include "actors/RidePlan.h"
#include "level/GameplaySceneManager.h"
#include "level/LevelManager.h"
#include "platform/engine/Log.h"

namespace dp {

void RidePlan::OnEnable() {
    HandOver();
}

void RidePlan::OnDisable() {
    if (GameplaySceneManager::instance) GameplaySceneManager::instance->ride.Release(booking);
}

void RidePlan::HandOver() {
    GameplaySceneManager* gsm = GameplaySceneManager::instance.get();
    if (!gsm) return;
    if (!finishTrigger) {
        Log::Warning("RidePlan on " + gameObject()->Path() + " has no finish trigger to hand over");
        return;
    }
    // HandOver can also be called by name, so an earlier booking is given up before a new one is
    // made.
    gsm->ride.Release(booking);
    booking = gsm->ride.BookFor(
        finishTrigger.get(),
        [self = Ref<RidePlan>(this)] {
            // The plan may be gone by the time this runs, and the flag keeps the hook from being
            // invoked twice.
            if (!self || self->is_passengerAboard) return;
            self->is_passengerAboard = true;
            self->onPassengerAboard.Invoke();
        },
        [] {
            GameplaySceneManager* scene = GameplaySceneManager::instance.get();
            if (scene && scene->levelManager) scene->levelManager->SetLevelComplete();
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
