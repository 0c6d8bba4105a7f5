#include "level/Ride.h"
#include <utility>
#include "platform/engine/Log.h"

namespace dp {

int32_t Ride::Book(GameObject* drop) {
    // The same plan handing over again mid-ride (its level switched off and on) keeps the passenger aboard.
    if (drop == dropPoint.get() && phase == RidePhase::aboard) return booking;
    dropPoint = Ref<GameObject>(drop);
    phase = RidePhase::booked;
    return ++booking;
}

Ride::Booking Ride::BookFor(GameObject* drop, std::function<void()> aboard, std::function<void()> dropped) {
    Booking held;
    held.number = Book(drop);
    // The listeners live in this ride's own hooks, so they never outlive it.
    auto own = [this, number = held.number](const std::function<void()>& fn) {
        return [this, number, fn] {
            if (booking == number) fn();
        };
    };
    held.aboardListener = onPassengerAboard.AddListener(own(std::move(aboard)));
    held.droppedListener = onDropped.AddListener(own(std::move(dropped)));
    return held;
}

void Ride::Release(Booking& held) {
    onPassengerAboard.RemoveListener(held.aboardListener);
    onDropped.RemoveListener(held.droppedListener);
    held.aboardListener = held.droppedListener = 0;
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
