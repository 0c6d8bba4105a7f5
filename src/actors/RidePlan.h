#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

// One story level's ride, on the level's own object: while the level is on, its drop point is the one the
// taxi is sent to after the pick-up, and the hook runs once that drop point shows (the passenger is aboard).
class RidePlan : public Component {
public:
    Ref<GameObject> finishTrigger;
    Hook<> onPassengerAboard;
    bool is_passengerAboard = false;

    void HandOver();
    static void Describe(TypeInfo<RidePlan>& t);

protected:
    void OnEnable() override;
    void OnUpdate() override;
};

} // namespace dp
