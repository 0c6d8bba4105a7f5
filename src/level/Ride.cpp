#include "level/Ride.h"
#include "platform/engine/Log.h"

namespace dp {

int32_t Ride::Book(GameObject* drop) {
    // The same plan handing over again mid-ride (its level switched off and on) keeps the passenger aboard.
    if (drop == dropPoint.get() && phase == RidePhase::aboard) return booking;
    dropPoint = Ref<GameObject>(drop);
    phase = RidePhase::booked;
    return ++booking;
}

void Ride::Aboard() {
    if (!dropPoint) {
        Log::Warning("Ride: a pick-up with no ride booked");
        return;
    }
    phase = RidePhase::aboard;
    onPassengerAboard.Invoke();
}

void Ride::Drop() {
    if (phase == RidePhase::none) {
        Log::Warning("Ride: a drop-off with no ride booked");
        return;
    }
    phase = RidePhase::dropped;
    onDropped.Invoke();
}

} // namespace dp
