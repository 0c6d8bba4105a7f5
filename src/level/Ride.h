#pragma once
#include <cstdint>
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

enum class RidePhase : int32_t { none = 0, booked = 1, aboard = 2, dropped = 3 };

// The gameplay scene's current ride: the level's planner books it with its drop point, the taxi reports the
// pick-up and the drop-off, and the planner that booked it hears of both through the hooks.
class Ride {
public:
    RidePhase phase = RidePhase::none;
    Ref<GameObject> dropPoint; // gone once the taxi's bay there is used up
    int32_t booking = 0;       // counts the bookings, so a planner knows its own
    Hook<> onPassengerAboard;  // the drop point is showing
    Hook<> onDropped;          // the passenger got out at it

    // The booking's number.
    int32_t Book(GameObject* drop);
    // Out of turn (no drop point booked, or a drop-off with nobody aboard) each is logged and changes
    // nothing.
    void Aboard();
    void Drop();
};

} // namespace dp
