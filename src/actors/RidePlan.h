#pragma once
#include "level/Ride.h"
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

// One story level's ride, on the level's own object: while the level is on, it books the scene's ride to its
// drop point; the hook runs once the passenger is aboard, and the drop-off passes the level.
class RidePlan : public Component {
public:
    Ref<GameObject> finishTrigger;
    Hook<> onPassengerAboard;
    bool is_passengerAboard = false;

    void HandOver();
    static void Describe(TypeInfo<RidePlan>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ride::Booking booking;
};

} // namespace dp
