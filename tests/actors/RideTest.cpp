// The taxi's rides in the gameplay scene: parking in a bay, the door, the pick-up and drop cutscenes and what
// the drop-off pays in a story level and in the open world.
#include <sstream>
#include "actors/OpenWorldRides.h"
#include "actors/RideFixture.h"
#include "core/GameDataManager.h"
#include "platform/engine/Prefs.h"
#include "platform/graphics/Renderers.h"
#include "platform/packages/Cutscene.h"

namespace dp::test {
namespace {

// The bay that story level 0 shows as its first destination. The tests append child names such as
// "/Passenger" to it, and look the path up again later to tell whether the bay has been used up.
const std::string kSpot = "City/ParkingSpots/SpotMidAvenue";

// The taxi is driven in one frame at a time, so the trigger, the braking and the placing on the
// bay come out of real movement. The test then follows the brake through its two seconds and tries
// to disturb the parked car.
TEST(Parking, EnteringABayAtSpeedBrakesKillsTheEngineAndSetsTheCarOnTheBay) {
    Level l;
    GameObject* spot = l.At(kSpot);
    ASSERT_TRUE(spot->activeInHierarchy()) << "the first destination showed its bay";
    EXPECT_EQ(l.h.Ask("print tag " + kSpot), "ParkingSpot");
    EXPECT_FALSE(l.Shown(kPanels + "DoorButton"));
    l.h.Do("call Players PlayerSwitchController GetIn_Car");
    l.h.Do("drive 1 0");
    float speed = 0;
    // Speed is read before each frame, so after the loop it holds the value from just before the
    // bay took the car; read afterwards it would already show the stop. The limit of 60 on x ends
    // the loop once the car has driven past the bay.
    while (!l.Taxi().is_inParkingSlot && l.Car()->transform.position().x < 60) {
        speed = glm::length(l.Body().velocity);
        l.h.Do("frames 1");
    }
    ASSERT_TRUE(l.Taxi().is_inParkingSlot);
    EXPECT_GT(speed, 8.0f) << "at speed";
    EXPECT_EQ(l.h.Ask("print field Car Rigidbody linearDamping"), "5");
    EXPECT_FALSE(l.Engine().IsEngineRunning());
    EXPECT_TRUE(l.Shown(kPanels + "DoorButton"));
    EXPECT_FALSE(l.Scene().can_startLevelTimer);
    EXPECT_EQ(l.Taxi().tempTrigger.get(), spot);
    // The car still slides along x after it is set down, so x gets half a metre of tolerance while
    // z, across the bay, gets a tenth.
    const glm::vec3 at = l.Car()->transform.position();
    EXPECT_NEAR(at.x, spot->transform.position().x, 0.5f) << "set on the bay, then sliding on its brakes";
    EXPECT_NEAR(at.z, spot->transform.position().z, 0.1f);
    EXPECT_NEAR(at.y, 0.58f, 0.05f) << "at its own height";
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.9999 allows about 1.6 degrees between the car and the bay.
    EXPECT_GT(std::abs(glm::dot(l.Car()->transform.rotation(), spot->transform.localRotation)), 0.9999f);

    // The two runs bracket the release of the brake: still damped at 1.9 s, back to the normal
    // damping at 2.1 s.
    l.h.Do("run 1.9");
    EXPECT_EQ(l.h.Ask("print field Car Rigidbody linearDamping"), "5");
    EXPECT_LT(glm::length(l.Body().velocity), 0.5f);
    l.h.Do("run 0.2");
    EXPECT_EQ(l.h.Ask("print field Car Rigidbody linearDamping"), "0.01");
    EXPECT_FALSE(l.Taxi().is_vehicleStopped);
    EXPECT_FALSE(l.Engine().IsEngineRunning()) << "the engine stays off";
    EXPECT_TRUE(l.Shown(kPanels + "DoorButton"));

    // Braking again while braked changes nothing and does not lengthen it.
    l.Taxi().StopVehicle();
    // The second call comes 1 s into the brake and the check at 2.1 s. Had that call restarted the
    // two seconds, the damping would still be 5 until 3 s.
    l.h.Do("run 1");
    l.Taxi().StopVehicle();
    l.h.Do("run 1.1");
    EXPECT_EQ(l.h.Ask("print field Car Rigidbody linearDamping"), "0.01");

    // A second bay under the parked car is ignored: no new stop, no new place.
    const glm::vec3 parked = l.Car()->transform.position();
    // Another bay is moved to within a metre of the car and switched on, and three frames give its
    // trigger time to act. The taxi has to keep the bay it already holds in tempTrigger.
    GameObject* other = l.At("City/ParkingSpots/FinishLibrary");
    other->transform.SetPosition(parked + glm::vec3(1, 0, 0));
    other->SetActive(true);
    l.h.Do("frames 3");
    EXPECT_EQ(l.Taxi().tempTrigger.get(), spot);
    EXPECT_FALSE(l.Taxi().is_vehicleStopped);
    EXPECT_LT(glm::distance(l.Car()->transform.position(), parked), 0.05f);
}

// Leaving without pressing the door must not spend the bay. The test waits out the brake, drives
// forward until the parked flag drops, then reverses into the same bay and expects the door again.
TEST(Parking, DrivingOutBeforeTheDoorHidesItAndTheBayServesAgain) {
    Level l;
    ASSERT_TRUE(l.DriveIntoBay());
    l.h.Do("run 2.1");
    // Parking switched the engine off and it does not come back when the brake is released, so the
    // throttle below would move nothing without this call.
    l.h.Do("call Car CarController StartEngine");
    l.h.Do("drive 1 0");
    // The frame limits turn a car that never leaves or never returns into a failed check instead
    // of an endless loop. At 60 frames a second they are 4 s for driving out and 5 s for backing
    // in.
    for (int i = 0; i < 240 && l.Taxi().is_inParkingSlot; ++i)
        l.h.Do("frames 1");
    EXPECT_FALSE(l.Taxi().is_inParkingSlot);
    EXPECT_FALSE(l.Shown(kPanels + "DoorButton"));
    EXPECT_TRUE(l.Shown(kSpot)) << "not used up";
    l.h.Do("drive -1 0");
    for (int i = 0; i < 300 && !l.Taxi().is_inParkingSlot; ++i)
        l.h.Do("frames 1");
    EXPECT_TRUE(l.Taxi().is_inParkingSlot) << "backed into it again";
    EXPECT_TRUE(l.Shown(kPanels + "DoorButton"));
}

// Follows one ride through its order of events: the bay, the door, a boarding cutscene of about 4
// s, the drop point, the door again, the getting out, and about 2 s later the pass panel with its
// stored results.
TEST(Rides, AStoryRidePicksUpAndDropsOffAndPassesTheLevel) {
    Level l;
    GameplaySceneManager& gsm = l.Scene();
    ASSERT_TRUE(l.DriveIntoBay());
    GameObject* waiting = l.At(kSpot + "/Passenger");
    // Reads the material on a figure's "Top" child. The waiting, walking and seated passengers are
    // separate objects, so all three are compared with the same material to look like one person.
    auto clothes = [](GameObject* figure) {
        return figure->transform.Find("Top")->gameObject()->GetComponent<ClothingRenderer>()->material;
    };
    EXPECT_EQ(clothes(waiting), gsm.currentFemaleTopMaterial) << "the waiting fare wears this run's outfit";

    l.h.Do("click " + kPanels + "DoorButton");
    EXPECT_TRUE(l.Shown(kBars));
    EXPECT_FALSE(l.Shown(kPanels + "DoorButton"));
    EXPECT_EQ(l.h.Ask("print route"), "none");
    EXPECT_EQ(l.Taxi().rideStatus, RideStatus::booked);
    EXPECT_TRUE(l.Shown("Car/PickUpCutscene"));
    l.h.Do("frames 1");
    // The path is looked up through the engine because At records a failure for a missing object,
    // and here the object has to be missing.
    EXPECT_FALSE(Engine::Get().FindPath(kSpot)) << "a bay serves one stop";
    // Together with the frame above this stops just short of the cutscene's 4 s. The seated
    // passenger is already visible by then, but the engine comes back only at the end, within the
    // next 0.15 s.
    l.h.Do("run 3.9");
    EXPECT_FALSE(l.Engine().IsEngineRunning()) << "still boarding";
    GameObject* seated = l.At("Car/SeatedPassenger");
    EXPECT_TRUE(seated->activeSelf());
    EXPECT_EQ(clothes(seated), gsm.currentFemaleTopMaterial);
    EXPECT_EQ(clothes(l.At("Car/PickUpCutscene/Sequence/Walker")), gsm.currentFemaleTopMaterial);
    l.h.Do("run 0.15");
    EXPECT_TRUE(l.Engine().IsEngineRunning());
    EXPECT_FALSE(l.Shown("Car/PickUpCutscene"));
    EXPECT_FALSE(l.Shown(kBars));
    GameObject* finish = gsm.ride.dropPoint.get();
    // The drop point held by the ride must be the very object found in the city. The assertion
    // ends the test here, because the next line dereferences the pointer.
    ASSERT_EQ(finish, l.At("City/ParkingSpots/FinishPoint"));
    EXPECT_TRUE(finish->activeSelf());
    l.h.Do("frames 2");
    EXPECT_EQ(l.h.Ask("print route"), "44 0 4.5");
    EXPECT_EQ(l.Levels().currentDestinationIndex, 1) << "the level's plan announces the drop point";

    // At the drop point.
    gsm.SetSessionTime(100);
    // The car is placed in the finish bay instead of being driven there, at the route's z of 4.5
    // and 2.5 m along x from its end at 44. Three frames let the bay notice it.
    l.h.Do("move Car 46.5 0.6 4.5");
    l.h.Do("frames 3");
    ASSERT_TRUE(l.Shown(kPanels + "DoorButton"));
    l.h.Do("click " + kPanels + "DoorButton");
    EXPECT_FALSE(gsm.check_countDown) << "the countdown stops at once";
    EXPECT_EQ(l.Taxi().rideStatus, RideStatus::pending);
    // At 4.05 s the passenger is out but the level has not passed yet. The panel has to come
    // within the following 2 s, so the two checks pin the pause between them.
    l.h.Do("run 4.05");
    EXPECT_FALSE(l.Shown(kPanels + "PassPanel"));
    EXPECT_FALSE(seated->activeSelf()) << "got out";
    l.h.Do("run 2");
    EXPECT_TRUE(l.Shown(kPanels + "PassPanel"));
    // Level 0 was the one played, so passing it stores 1 as the unlocked number.
    EXPECT_EQ(l.h.Ask("print pref \"story mode_unlockedLevelNo\""), "1");
    EXPECT_EQ(l.h.Ask("print pref totalCash"), "100");
    EXPECT_EQ(l.h.Ask("print field GameDataManager GameDataManager gameData.tutorialPassed"), "1");
}

// The door is for a driver standing in the bay; the passenger's cutscene keeps the driver in, and hands the
// car back running only to a driver: a taxi left empty stays parked, and W does not move it.
TEST(Rides, TheDoorIsForTheDriverAndAnEmptyTaxiNeverStartsItself) {
    Level l;
    const std::string getOut = "ControlsCanvas/CarControls/GetOutCarButton";
    const std::string getIn = "ControlsCanvas/CharacterControls/GetInCarButton";
    ASSERT_TRUE(l.DriveIntoBay());
    // DriveIntoBay never takes its throttle back. It is zeroed here because getting in again later
    // starts the engine, and the taxi has to stay in the bay.
    l.Engine().SetExternalInput(0, 0);
    l.h.Do("run 2.1");
    ASSERT_TRUE(l.Shown(kPanels + "DoorButton"));

    // Out in the bay: no door on foot, even wired.
    l.h.Do("click " + getOut);
    EXPECT_FALSE(l.Taxi().is_driverAboard);
    EXPECT_FALSE(l.Shown(kPanels + "DoorButton"));
    // The button is hidden, so the method is called directly. This shows that the refusal sits in
    // the method itself: it logs a warning, the ride stays pending and no cutscene opens.
    l.Taxi().PlayPassengerPickDropCutscene();
    EXPECT_TRUE(
        l.h.Logged("warning: VehiclePlayerManager on Car: nobody is driving the car; the door stays shut"));
    EXPECT_EQ(l.Taxi().rideStatus, RideStatus::pending);
    EXPECT_FALSE(l.Shown("Car/PickUpCutscene"));
    l.h.Do("frames 2");
    ASSERT_TRUE(l.Shown(getIn));
    l.h.Do("click " + getIn);
    EXPECT_TRUE(l.Shown(kPanels + "DoorButton")) << "back at the wheel, still in the bay";

    // The passenger gets in: E and GET OUT wait for the cutscene (GET OUT is off the screen with the HUD).
    l.h.Do("click " + kPanels + "DoorButton");
    EXPECT_TRUE(l.Taxi().IsRideCutscenePlaying());
    l.h.Do("frames 2");
    EXPECT_FALSE(l.Shown(getOut));
    // Checked apart from visibility, since the hidden HUD alone would satisfy the line above even
    // if the button still accepted presses.
    EXPECT_FALSE(l.At(getOut)->GetComponent<Button>()->IsInteractable());
    l.h.Do("key e");
    l.h.Do("frames 2");
    EXPECT_TRUE(l.Taxi().is_driverAboard) << "E is refused";
    EXPECT_EQ(l.h.Ask("print field Players PlayerSwitchController currentPlayerState"), "1");

    // Taken out by the scene's own wiring meanwhile: the cutscene ends with the car parked and its engine
    // off.
    l.h.Do("call Players PlayerSwitchController GetOut_Car");
    EXPECT_FALSE(l.Taxi().is_driverAboard);
    // Long enough for the whole 4 s cutscene. The ride stays booked although the driver has left,
    // so the passenger is not lost; what is withheld is the restart of the engine.
    l.h.Do("run 4.1");
    EXPECT_FALSE(l.Taxi().IsRideCutscenePlaying());
    EXPECT_EQ(l.Taxi().rideStatus, RideStatus::booked);
    EXPECT_FALSE(l.Engine().IsEngineRunning()) << "nobody is in it";
    EXPECT_FALSE(l.Shown(kPanels + "DoorButton"));
    const glm::vec3 parked = l.Car()->transform.position();
    l.h.Do("keydown w");
    l.h.Do("run 1.5");
    l.h.Do("keyup w");
    EXPECT_LT(glm::distance(l.Car()->transform.position(), parked), 0.05f) << "W walks the hero, not the car";
    l.h.Do("call Players PlayerSwitchController GetIn_Car");
    EXPECT_TRUE(l.Engine().IsEngineRunning()) << "the driver starts it";
    EXPECT_EQ(l.h.Ask("print route"), "44 0 4.5") << "the ride goes on to the drop point";
}

TEST(Rides, AnOpenWorldDropPaysTheRewardAndStartsTheNextRide) {
    // The home scene stores "open world mode"; the older name counts as the open world too.
    for (const char* mode : {"open world mode", "open world"}) {
        Level l("open world mode", 0);
        l.Levels().selectedMode = mode;
        const bool timeTrail = std::string(mode) == "open world";
        // Mode and challenge are changed after the level has loaded and its first ride has begun,
        // so their effect on the timer is checked further down, on the second ride.
        if (timeTrail)
            l.h.Do("set GameDataManager GameDataManager gameData.selectedChallenge \"time trail\"");
        auto& rides = *l.At("LevelManagers/OpenWorld/Level1")->GetComponent<OpenWorldRides>();
        ASSERT_EQ(rides.rideIndex, 1);
        EXPECT_EQ(rides.currentPickUp, "Mid Avenue");
        EXPECT_EQ(l.h.Ask("print route"), "48 0 -4.5");
        EXPECT_TRUE(l.h.Logged("info: Open world ride 1: Mid Avenue to Hotel"));
        // Copied now because currentFare belongs to the current ride and is replaced when the next
        // one starts.
        const int32_t fare = rides.currentFare; // the first ride's, which the drop-off pays
        EXPECT_GT(fare, rides.fareBase) << "it pays for the way as well";
        ASSERT_TRUE(l.DriveIntoBay());
        l.h.Do("click " + kPanels + "DoorButton");
        l.h.Do("run 4.1");
        EXPECT_EQ(l.h.Ask("print route"), "44 0 4.5") << "to the ride's drop point";
        l.h.Do("move Car 46.5 0.6 4.5");
        l.h.Do("frames 3");
        EXPECT_TRUE(l.h.Logged("info: Destination reached via trigger: [44.0,0.0,4.5]"));
        l.h.Do("click " + kPanels + "DoorButton");
        l.h.Do("run 4.1");
        // Every pass of the loop builds its own Level with its own temporary folder, so the total
        // starts from nothing and must equal this single fare.
        EXPECT_EQ(l.h.Ask("print pref totalCash"), std::to_string(fare)) << mode;
        // By now 6.6 s have gone by since the door, longer than a story level takes to show its
        // pass panel, so the panel's absence means something here.
        l.h.Do("run 2.5");
        EXPECT_FALSE(l.Shown(kPanels + "PassPanel"));
        EXPECT_EQ(rides.rideIndex, 2) << "the level started again with the next ride";
        EXPECT_EQ(rides.currentPickUp, "Library");
        EXPECT_EQ(l.h.Ask("print route"), "76.5 0 42");
        // Timed only in the time trail, and then with its timer on screen.
        EXPECT_EQ(l.Scene().check_countDown, timeTrail) << mode;
        EXPECT_EQ(l.Shown(kPanels + "Timer"), timeTrail) << mode;
    }
    // The name has to match exactly: different capitals or an empty mode do not count as the open
    // world.
    for (auto [mode, open] : {std::pair{"open world", true},
                              {"open world mode", true},
                              {"story mode", false},
                              {"Open World", false},
                              {"", false}})
        EXPECT_EQ(VehiclePlayerManager::IsOpenWorld(mode), open) << mode;
}

TEST(Rides, AnOpenWorldFarePaysItsBaseAndItsRateAMetreAlongTheGrid) {
    struct Case {
        glm::vec3 from, to;
        int32_t fare;
    };
    // The fare is the base plus the rate times the east-west and north-south distances added
    // together, not the straight line. 10 m and 40 m give 60 + 1.2 * 50 = 120; 40 m and 36.7 m
    // give 60 + 92.04, paid as 152.
    for (const Case& c : {Case{{10, 0, -3.3f}, {10, 0, -3.3f}, 60},  // no way at all: the base
                          Case{{10, 0, -3.3f}, {20, 0, 36.7f}, 120}, // 10 east and 40 north
                          Case{{20, 0, 36.7f}, {10, 0, -3.3f}, 120}, // the same way back
                          Case{{-20, 0, 0}, {20, 0, -36.7f}, 152},   // 40 + 36.7 m, to the nearest coin
                          Case{{0, 5, 0}, {0, -5, 0}, 60}})          // height is not distance
        EXPECT_EQ(OpenWorldRides::Fare(60, 1.2f, c.from, c.to), c.fare);
    // Each ride carries its own fare, and a longer ride pays more.
    Level l("open world mode", 0);
    auto& rides = *l.At("LevelManagers/OpenWorld/Level1")->GetComponent<OpenWorldRides>();
    // The expected value is measured between the two place markers, so the ride has to use those
    // same points for its fare.
    EXPECT_EQ(rides.currentFare,
              OpenWorldRides::Fare(rides.fareBase, rides.farePerMetre,
                                   l.At("LevelManagers/Places/MidAvenue")->transform.position(),
                                   l.At("LevelManagers/Places/Hotel")->transform.position()));
    EXPECT_GT(rides.fareBase, 0);
    EXPECT_GT(rides.farePerMetre, 0);
}

// A press that cannot start its cutscene must leave everything as it was: the ride pending, the
// door on screen, the bars away, the bay in place and the route unchanged, so the player can still
// go on or leave.
TEST(Rides, AHolderWithoutACutsceneStopsTheRideWithOneErrorAndTheGameGoesOn) {
    Level l;
    ASSERT_TRUE(l.DriveIntoBay());
    GameObject* empty = GameObject::Create("EmptyHolder");
    l.Taxi().passengerPickUpCutscene = Ref<GameObject>(empty);
    l.h.Do("click " + kPanels + "DoorButton");
    EXPECT_EQ(
        l.h.CountLogged("error: VehiclePlayerManager on Car: the pick-up cutscene holder EmptyHolder has no "
                        "first child carrying a cutscene; the ride does not go on"),
        1);
    EXPECT_EQ(l.Taxi().rideStatus, RideStatus::pending);
    EXPECT_TRUE(l.Shown(kPanels + "DoorButton"));
    EXPECT_FALSE(l.Shown(kBars));
    // A bay that has been used disappears by the frame after the press, so the check waits two
    // frames; made at once it would pass even for a spent bay.
    l.h.Do("frames 2");
    EXPECT_TRUE(Engine::Get().FindPath(kSpot)) << "the bay is not used up";
    EXPECT_EQ(l.h.Ask("print route"), "48 0 -4.5");
    // Home is still a press away.
    l.h.Do("click " + kPanels + "GameplayPanel/PauseButton");
    l.h.Do("click " + kPanels + "PausePanel/Window/Buttons/HomeButton");
    l.h.Do("run 8");
    EXPECT_EQ(l.h.Ask("print scene"), "home");
}

} // namespace
} // namespace dp::test
