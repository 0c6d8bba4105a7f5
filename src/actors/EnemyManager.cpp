/*
 * Switches an enemy between two animation sets on one Animator and records which persona it is in.
 * OnStart finds the Animator and enters the evil mode; a hit or a kill goes through GoodManMode
 * and then sets its own state and trigger.
 */
#include "actors/EnemyManager.h"
#include "platform/graphics/Animator.h"

namespace dp {

void EnemyManager::OnStart() {
    // Replaces any reference set in the scene with the Animator found on this object.
    animator = Ref<Animator>(GetComponent<Animator>());
    BadEvilMode();
}

void EnemyManager::UseController(const std::string& name) {
    // With no Animator, the state and the hips still change.
    if (animator) animator->SetController(name);
}

void EnemyManager::BadEvilMode() {
    enemyState = EnemyState::BadPerson;
    UseController(jUTPS_animatorController);
}

// Leaves enemyState alone; OnHitEnemy and OnDemonKilled each set their own after calling this.
void EnemyManager::GoodManMode() {
    UseController(goodMan_animatorController);
    if (goodManHips) goodManHips->SetActive(true);
}

// The controller is swapped first so that the trigger lands on the man's set, which has it.
void EnemyManager::OnHitEnemy() {
    GoodManMode();
    enemyState = EnemyState::PowerDown;
    if (animator) animator->SetTrigger("sad");
}

void EnemyManager::OnDemonKilled() {
    GoodManMode();
    enemyState = EnemyState::GoodPerson;
    if (animator) animator->SetTrigger("idle");
}

void EnemyManager::Describe(TypeInfo<EnemyManager>& t) {
    t.Field("enemyState", &EnemyManager::enemyState);
    t.Field("animator", &EnemyManager::animator);
    t.Field("goodManHips", &EnemyManager::goodManHips);
    t.Field("goodMan_animatorController", &EnemyManager::goodMan_animatorController);
    t.Field("jUTPS_animatorController", &EnemyManager::jUTPS_animatorController);
    t.Method("BadEvilMode", &EnemyManager::BadEvilMode);
    t.Method("GoodManMode", &EnemyManager::GoodManMode);
    t.Method("OnHitEnemy", &EnemyManager::OnHitEnemy);
    t.Method("OnDemonKilled", &EnemyManager::OnDemonKilled);
}

DP_COMPONENT(EnemyManager);

} // namespace dp
