#pragma once
#include <cstdint>
#include <functional>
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

    // A planner's hold on its booking: the listeners it added to the hooks. Released, it keeps the number.
    struct Booking {
        int32_t number = 0;
        int aboardListener = 0;
        int droppedListener = 0;
    };

    // The booking's number.
    int32_t Book(GameObject* drop);
    // Books and listens for this booking alone: once another is made, these listeners are not answered.
    Booking BookFor(GameObject* drop, std::function<void()> aboard, std::function<void()> dropped);
    void Release(Booking& held);
    // With no drop point booked each is logged and changes nothing; the taxi's own door state orders them.
    void Aboard();
    void Drop();
};

} // namespace dp
