#pragma once
#include <cstdint>
#include <string>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class Animator;

enum class EnemyState : int32_t { BadPerson = 0, PowerDown = 1, GoodPerson = 2 };

// An enemy with two personas: the evil fighter on the shooter animation set, and the man beneath it on his
// own set, sad once hit and idle once freed.
class EnemyManager : public Component {
public:
    EnemyState enemyState = EnemyState::BadPerson;
    Ref<Animator> animator;
    Ref<GameObject> goodManHips;
    std::string goodMan_animatorController; // animator asset names
    std::string jUTPS_animatorController;

    void BadEvilMode();
    void GoodManMode();
    void OnHitEnemy();
    void OnDemonKilled();
    static void Describe(TypeInfo<EnemyManager>& t);

protected:
    void OnStart() override;

private:
    void UseController(const std::string& name);
};

} // namespace dp
