// The scene's ride: its phases, what it tells out of turn, and that each planner answers only its own
// booking.
#include "actors/RideFixture.h"
#include "level/Ride.h"

namespace dp::test {
namespace {

TEST(RideBooking, ThePhasesRunBookedAboardDroppedAndTheHooksFireOnce) {
    Level l;
    GameObject* drop = GameObject::Create("Drop");
    Ride ride;
    int aboard = 0, dropped = 0;
    ride.onPassengerAboard.AddListener([&] { ++aboard; });
    ride.onDropped.AddListener([&] { ++dropped; });

    // Nothing booked: both are refused, named, and the hooks stay quiet.
    ride.Aboard();
    ride.Drop();
    EXPECT_TRUE(l.h.Logged("warning: Ride: a pick-up with no ride booked"));
    EXPECT_TRUE(l.h.Logged("warning: Ride: a drop-off with no ride booked"));
    EXPECT_EQ(ride.phase, RidePhase::none);
    EXPECT_EQ(aboard + dropped, 0);

    const int32_t first = ride.Book(drop);
    EXPECT_EQ(ride.phase, RidePhase::booked);
    ride.Aboard();
    EXPECT_EQ(ride.phase, RidePhase::aboard);
    EXPECT_EQ(ride.Book(drop), first) << "the same plan handing over mid-ride keeps its booking";
    EXPECT_EQ(ride.phase, RidePhase::aboard);

    // The bay at the drop point is used up by the drop-off itself: the ride still ends.
    Destroy(drop);
    l.h.Do("frames 1");
    EXPECT_FALSE(ride.dropPoint);
    ride.Drop();
    EXPECT_EQ(ride.phase, RidePhase::dropped);
    EXPECT_EQ(aboard, 1);
    EXPECT_EQ(dropped, 1);
    EXPECT_GT(ride.Book(l.At("City/ParkingSpots/FinishLibrary")), first) << "a new ride, a new number";
    EXPECT_EQ(ride.phase, RidePhase::booked);
}

// A planner hears only its own booking, and nothing once it lets go.
TEST(RideBooking, APlannerHearsItsOwnBookingUntilItReleasesIt) {
    Level l;
    Ride ride;
    GameObject* drop = l.At("City/ParkingSpots/FinishLibrary");
    std::string heard;
    auto listen = [&](char who) {
        return ride.BookFor(
            drop, [&heard, who] { heard += who; }, [&heard, who] { heard += char(who + 1); });
    };
    Ride::Booking first = listen('a');
    Ride::Booking second = listen('x');
    ride.Aboard();
    ride.Drop();
    EXPECT_EQ(heard, "xy") << "the later booking took the ride";
    ride.Release(second);
    EXPECT_EQ(second.number, ride.booking) << "released, the number is kept";
    ride.Release(first);
    ride.Aboard();
    ride.Drop();
    EXPECT_EQ(heard, "xy");
    EXPECT_EQ(ride.onPassengerAboard.RuntimeCount() + ride.onDropped.RuntimeCount(), 0u);
}

// The story level's plan books the scene's ride as the level starts; a booking made after it (another plan's)
// takes the drop-off, so the story level is not passed by a ride it did not book.
TEST(RideBooking, AStoryPlanAnswersOnlyItsOwnBooking) {
    for (const bool rebooked : {false, true}) {
        Level l;
        Ride& ride = l.Scene().ride;
        EXPECT_EQ(ride.phase, RidePhase::booked);
        EXPECT_EQ(ride.dropPoint.get(), l.At("City/ParkingSpots/FinishPoint"));
        ASSERT_TRUE(l.DriveIntoBay());
        l.h.Do("click " + kPanels + "DoorButton");
        l.h.Do("run 4.1");
        EXPECT_EQ(ride.phase, RidePhase::aboard);
        if (rebooked) ride.Book(l.At("City/ParkingSpots/FinishLibrary"));
        l.h.Do("move Car 46.5 0.6 4.5");
        l.h.Do("frames 3");
        ASSERT_TRUE(l.Shown(kPanels + "DoorButton")) << rebooked;
        l.h.Do("click " + kPanels + "DoorButton");
        l.h.Do("run 6.1");
        EXPECT_EQ(ride.phase, RidePhase::dropped) << rebooked;
        EXPECT_EQ(l.Shown(kPanels + "PassPanel"), !rebooked);
        EXPECT_EQ(l.h.Ask("print pref totalCash"), rebooked ? "0" : "100");
    }
}

} // namespace
} // namespace dp::test
