/*
 * Plays a cutscene once and times the hooks around it. A start request comes from the scene's
 * start or the player's entry, after the set delay, and waits in a routine if another cutscene
 * owns the camera. Once playing, the rest is a chain of timed calls: StartCutscene schedules
 * EndCutscene, which schedules AfterCutscene.
 */
#include "actors/CutsceneManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialize.h"
#include "platform/packages/Cutscene.h"
#include "platform/physics/Collider.h"

namespace dp {
namespace {

// Seconds from the end hook to the after hook.
constexpr double kAfterSeconds = 0.7;

} // namespace

void CutsceneManager::OnStart() {
    if (cutscenePlayMethod == CutscenePlayMethod::onStart) Invoke("StartCutscene", cutsceneStartDelay);
}

void CutsceneManager::OnTriggerEnter(Collider& other) {
    if (cutscenePlayMethod != CutscenePlayMethod::onTrigger || !other.gameObject()->CompareTag("Player"))
        return;
    // Every entry asks again; StartCutscene plays only the first.
    Invoke("StartCutscene", cutsceneStartDelay);
}

void CutsceneManager::StartCutscene() {
    if (is_startTriggered) return;
    // is_startTriggered stays false here, so a later request can still succeed once a cutscene is
    // set.
    if (!cutscene) {
        Log::Error("CutsceneManager on " + gameObject()->Path() + " has no cutscene to play");
        return;
    }
    if (Cutscene::OwnsCamera()) {
        // One waiting routine is enough; further requests during the wait are dropped.
        if (waitingForScreen) return;
        waitingForScreen = true;
        Log::Info("CutsceneManager on " + gameObject()->Path() + " waits for the cutscene on screen to end");
        StartRoutine(StartWhenScreenIsFree());
        return;
    }
    cutsceneDuration = cutscene->Duration();
    Log::Info("cutscene_duration:" + FloatText(cutsceneDuration));
    cutscene->Play();
    onCutsceneStartEvent.Invoke();
    is_startTriggered = true;
    Log::Info("Cutscene started");
    // The end is timed from the duration read above, not reported by the cutscene: one of 5 s
    // fires the end hook about 5 s from now and the after hook at about 5.7 s.
    Invoke("EndCutscene", cutsceneDuration);
}

Routine CutsceneManager::StartWhenScreenIsFree() {
    auto free = WaitUntil([] { return !Cutscene::OwnsCamera(); });
    co_await free;
    // Cleared before the new attempt, so that StartCutscene can wait again if yet another cutscene
    // has taken the screen.
    waitingForScreen = false;
    StartCutscene();
}

// Does not check that a cutscene was started: every call fires the end hook and schedules another
// AfterCutscene.
void CutsceneManager::EndCutscene() {
    onCutsceneEndEvent.Invoke();
    Log::Info("Cutscene completed");
    Invoke("AfterCutscene", kAfterSeconds);
}

void CutsceneManager::AfterCutscene() {
    onCutsceneAfterEvent.Invoke();
    Log::Info("After cutscene completed");
}

void CutsceneManager::Describe(TypeInfo<CutsceneManager>& t) {
    t.Field("cutscene", &CutsceneManager::cutscene);
    t.Field("cutscenePlayMethod", &CutsceneManager::cutscenePlayMethod);
    t.Field("onCutsceneStartEvent", &CutsceneManager::onCutsceneStartEvent);
    t.Field("onCutsceneEndEvent", &CutsceneManager::onCutsceneEndEvent);
    t.Field("onCutsceneAfterEvent", &CutsceneManager::onCutsceneAfterEvent);
    t.Field("cutsceneStartDelay", &CutsceneManager::cutsceneStartDelay);
    t.Field("cutsceneDuration", &CutsceneManager::cutsceneDuration);
    t.Field("is_startTriggered", &CutsceneManager::is_startTriggered);
    t.Method("StartCutscene", &CutsceneManager::StartCutscene);
    t.Method("EndCutscene", &CutsceneManager::EndCutscene);
    t.Method("AfterCutscene", &CutsceneManager::AfterCutscene);
}

DP_COMPONENT(CutsceneManager);

} // namespace dp
