/*
 * Runs ambient cars and pedestrians in small hand-built worlds and checks how they drive, queue,
 * brake, yield and walk. The road builder fills a three-node graph and hands it to a traffic
 * spawner, through which the tests put cars at a chosen lane and distance. Pedestrian tests first
 * lay out pavement and street boxes and build the navigation mesh over them. Time moves only when
 * a test steps frames of 1/60 s, so light phases and positions are worked out from the seconds
 * stepped so far.
 */
#include "level/Pedestrian.h"
#include "level/PedestrianSpawner.h"
#include "level/RoadGraph.h"
#include "level/TrafficCar.h"
#include "level/TrafficSpawner.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/graphics/Camera.h"
#include "platform/nav/NavMesh.h"
#include "platform/packages/CarController.h"
#include "world/WorldFixture.h"

namespace dp::worldtest {
namespace {

// One straight road along +z with a lane each way and a lit junction at its middle:
//   South (z -60) -- Middle (z 0, lights) -- North (z 60)
struct Road {
    RoadGraph* graph = nullptr;
    TrafficSpawner* spawner = nullptr;
    // With no phases the junction has no lights. Pass ground as false when the test has already
    // laid its own floor.
    explicit Road(std::vector<float> phases = {}, bool ground = true) {
        if (ground) WorldTest::Ground(80);
        GameObject* go = GameObject::Create("Roads");
        // Kept inactive until the nodes, lanes and car count are filled in, so that neither
        // component becomes active on a half-built graph.
        go->SetActive(false);
        graph = go->AddComponent<RoadGraph>();
        graph->nodes.resize(3);
        graph->nodes[0] = {"South", {0, 0, -60}, {}, 2, 0};
        graph->nodes[1] = {"Middle", {0, 0, 0}, phases, 1, 0};
        graph->nodes[2] = {"North", {0, 0, 60}, {}, 2, 0};
        // Both lanes into Middle share this value; -1 marks a lane without a light, as on the two
        // lanes leading out.
        const int lit = phases.empty() ? -1 : 0;
        // Northbound lanes lie at x 2.5 and southbound at x -2.5. Each stops 6 m short of Middle,
        // so a lane is 54 m long and a car crosses a 12 m gap between two of them.
        graph->lanes = {{"SouthIn", "South", "Middle", {{2.5f, 0, -60}, {2.5f, 0, -6}}, 4.5f, 11.0f, lit},
                        {"NorthOut", "Middle", "North", {{2.5f, 0, 6}, {2.5f, 0, 60}}, 4.5f, 11.0f, -1},
                        {"NorthIn", "North", "Middle", {{-2.5f, 0, 60}, {-2.5f, 0, 6}}, 4.5f, 11.0f, lit},
                        {"SouthOut", "Middle", "South", {{-2.5f, 0, -6}, {-2.5f, 0, -60}}, 4.5f, 11.0f, -1}};
        spawner = go->AddComponent<TrafficSpawner>();
        spawner->carsInView = 0; // the tests place their cars
        go->SetActive(true);
    }
    // The distance runs from the lane's first point: on lane 0, 20 means z -40. A refused spawn is
    // recorded as a failure and gives null, so callers check the result before using it.
    TrafficCar* Place(int lane, float at) {
        GameObject* car = spawner->Spawn(lane, at);
        EXPECT_TRUE(car) << "lane " << lane << " at " << at;
        return car ? car->GetComponent<TrafficCar>() : nullptr;
    }
};

glm::vec3 At(const TrafficCar* car) {
    return car->transform().position();
}

class Traffic : public WorldTest {};

TEST_F(Traffic, DrivesItsLaneAtTheLimitAndTurnsOntoTheNextAtTheJunction) {
    Road road;
    TrafficCar* car = road.Place(0, 2);
    ASSERT_TRUE(car);
    EXPECT_EQ(TrafficCar::All().size(), 1u);
    EXPECT_FALSE(CarController::Live()) << "an ambient car is never the car being driven";
    float worst = 0;
    // Samples four times a second for at most 10 s. The 52 m left of the lane take about 5 s at 11
    // m/s, and the loop ends once the car has changed lane.
    for (int i = 0; i < 40 && car->lane == 0; ++i) {
        Seconds(0.25);
        worst = std::max(worst, std::abs(At(car).x - 2.5f));
    }
    EXPECT_LT(worst, 0.4f) << "keeps to its lane's line";
    EXPECT_NEAR(car->Car()->Speed(), 11.0f, 1.5f) << "at the limit";
    EXPECT_EQ(car->lane, 1) << "straight on through Middle: the only way on that is not a U-turn";
    Seconds(1.5);
    EXPECT_GT(At(car).z, 10.0f);
    EXPECT_LT(std::abs(At(car).x - 2.5f), 0.4f);
    // With the 1.5 s before, this is 9.5 s or roughly 104 m at the limit: past the gap and
    // NorthOut (66 m), but not yet to the end of NorthIn (120 m).
    Seconds(8);
    EXPECT_EQ(car->lane, 2) << "at North's dead end it turns back, the only way there is";
}

TEST_F(Traffic, KeepsItsDistanceBehindACarAheadAndStopsForARedLight) {
    Road road({8.0f, 8.0f}); // SouthIn green 0-8 s, red from 8 s to 17 s
    Seconds(8.5);            // into the red
    TrafficCar* first = road.Place(0, 20);
    TrafficCar* second = road.Place(0, 0);
    ASSERT_TRUE(first && second);
    // The clock now stands at 15.5 s, still inside the red.
    Seconds(7);
    const float lineZ = -6.0f;
    EXPECT_LT(std::abs(first->Car()->Speed()), 0.3f) << "standing at the red";
    EXPECT_LT(At(first).z, lineZ) << "short of the stop line";
    EXPECT_GT(At(first).z, lineZ - 4.0f) << "close up to it";
    const float gap = At(first).z - At(second).z;
    // Positions are compared centre to centre, so one car length of 4.6 m is taken off: the
    // bumpers must be 2 to 6 m apart.
    EXPECT_GT(gap, 4.6f + 2.0f) << "room between the bumpers";
    EXPECT_LT(gap, 4.6f + 6.0f) << "queued up close behind";
    const float waited = At(second).z;
    Seconds(6); // green again from 18 s
    EXPECT_GT(At(first).z, 0.0f) << "goes on green";
    EXPECT_GT(At(second).z, waited + 5.0f) << "and the one behind follows";
}

TEST_F(Traffic, BrakesForThePlayersCarAheadAndGivesWayWhenItStaysThere) {
    Road road;
    std::string error;
    GameObject* player = InstantiatePrefab("world/Car", nullptr, error);
    ASSERT_TRUE(player) << error;
    player->transform.SetPosition({2.5f, 0.6f, -20});
    player->GetComponent<CarController>()->StartEngine();
    ASSERT_EQ(CarController::Live(), player->GetComponent<CarController>());
    // Far longer than the 9 s wait, so the car cannot be removed while its braking is being
    // checked. Lowering it to 2 later makes the time already waited count as too long.
    road.spawner->yieldTime = 100;
    // A Ref tests false once its car is destroyed, which the last check relies on; a plain pointer
    // would be left dangling.
    Ref<TrafficCar> car(road.Place(0, 0)); // 40 m behind, beyond the spawner's clearance
    ASSERT_TRUE(car);
    LogCapture log;
    Seconds(9);
    EXPECT_LT(std::abs(car->Car()->Speed()), 0.3f);
    EXPECT_LT(At(car.get()).z, -20.0f - 4.6f - 1.0f) << "stopped short of the player's car";
    EXPECT_EQ(log.Count("Traffic1 is struck by Car: it stops and honks"), 0);
    road.spawner->yieldTime = 2;
    Seconds(1);
    EXPECT_TRUE(TrafficCar::All().empty()) << "held up by the player long enough, it is taken off";
    EXPECT_FALSE(car);
}

TEST_F(Traffic, StruckItStopsHonksAndDrivesOn) {
    Road road({8.0f, 8.0f});
    Seconds(8.5); // red until 18 s
    TrafficCar* car = road.Place(0, 40);
    ASSERT_TRUE(car);
    int horns = 0;
    road.spawner->onHorn.AddListener([&] { ++horns; });
    Seconds(4); // standing at the line
    LogCapture log;
    // At 8 m/s the crate covers the 3.5 m to the car's centre in about 0.44 s, so it hits the side
    // within the half second stepped below.
    GameObject* crate = Box("Crate", At(car) + glm::vec3(3.5f, 0.1f, 0), {1, 1, 1}, 300);
    crate->GetComponent<Rigidbody>()->velocity = {-8, 0, 0};
    Seconds(0.5);
    EXPECT_EQ(horns, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Traffic1 is struck by Crate: it stops and honks"));
    Engine::Get().Destroy(crate);
    Seconds(6); // green from 18 s
    EXPECT_GT(car->Car()->Speed(), 2.0f) << "and then drives on";
    // One blow gives one honk: neither the contact that followed nor driving off adds another.
    EXPECT_EQ(horns, 1);
}

TEST_F(Traffic, TheSpawnerKeepsItsCountAroundThePlayerAndNeverPlacesACarIntoAnother) {
    Road road;
    GameObject* eye = GameObject::Create("Eye");
    eye->tag = "MainCamera";
    eye->transform.SetPosition({0, 60, -200}); // far off, looking away: the road is out of sight
    eye->transform.SetEulerAngles({0, 180, 0});
    eye->AddComponent<Camera>();
    // Seen from the eye the road lies about 150 to 270 m away, so all of it is within spawning
    // range and inside the removal distance.
    road.spawner->spawnDistanceMin = 0;
    road.spawner->spawnDistanceMax = 400;
    road.spawner->viewDistance = 400;
    road.spawner->removeDistance = 500;
    road.spawner->spacing = 14;
    road.spawner->carsInView = 5;
    // Enough passes to reach five cars, and to show the count going over if the spawner did not
    // stop there.
    for (int i = 0; i < 60; ++i) {
        road.spawner->Refresh();
        Frames(1);
    }
    EXPECT_EQ(road.spawner->CarCount(), 5);
    const TrafficCar* one = TrafficCar::All().front();
    EXPECT_FALSE(road.spawner->Spawn(one->lane, one->distance)) << "not onto a car";
    EXPECT_FALSE(road.spawner->Spawn(one->lane, one->distance + 10)) << "nor within its spacing";
    // With none wanted, the cars removed by the next pass are not replaced.
    road.spawner->carsInView = 0;
    road.spawner->removeDistance = 0; // everything is far off now, and out of sight
    road.spawner->Refresh();
    Frames(1);
    EXPECT_EQ(road.spawner->CarCount(), 0);
    eye->transform.SetEulerAngles({0, 0, 0}); // looking up the road: nothing may pop up in sight
    // Cars are wanted again and the distances allow them, so only being in view can keep the road
    // empty.
    road.spawner->carsInView = 3;
    road.spawner->removeDistance = 500;
    for (int i = 0; i < 30; ++i)
        road.spawner->Refresh();
    EXPECT_EQ(road.spawner->CarCount(), 0);
}

TEST_F(Traffic, ASelfDrivenCarTakesNoKeysAndIsNeverTheLiveCar) {
    Road road;
    TrafficCar* car = road.Place(0, 5);
    ASSERT_TRUE(car);
    car->SetEnabled(false); // nobody drives: only the keys could move it
    car->Car()->SetExternalInput(0, 0);
    Input::QueueKeyDown("up");
    Seconds(2);
    EXPECT_LT(std::abs(car->Car()->Speed()), 0.2f);
    EXPECT_FALSE(CarController::Live());
}

// The road between two pavements, with the navigation mesh over them.
class Pavements : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Each pavement spans 5 to 30 m from the middle line and meets the 10 m street at the
        // kerb, x 5 or -5. All the tops are at y 0.
        for (float x : {-17.5f, 17.5f})
            Box("Pavement", {x, -0.5f, 0}, {25, 1, 160})->AddComponent<NavMeshArea>();
        Box("Street", {0, -0.5f, 0}, {10, 1, 160})->AddComponent<NavMeshArea>()->area = NavArea::Road;
        Frames(1);
        std::string error;
        ASSERT_TRUE(NavMesh::Build(&error)) << error;
        GameObject* go = GameObject::Create("People");
        walkers = go->AddComponent<PedestrianSpawner>();
        walkers->peopleInView = 0; // the tests place them
    }
    void TearDown() override {
        // The mesh is reached through static calls rather than owned by the fixture, so it is
        // dropped here to keep it out of the next test.
        NavMesh::Clear();
        WorldTest::TearDown();
    }
    PedestrianSpawner* walkers = nullptr;
};

TEST_F(Pavements, PeopleArePlacedOnThePavementOnlyAndWalkIt) {
    EXPECT_FALSE(walkers->Spawn({0, 0, 10})) << "not on the road";
    GameObject* person = walkers->Spawn({-12, 0, 10});
    ASSERT_TRUE(person);
    auto* walker = person->GetComponent<Pedestrian>();
    ASSERT_TRUE(walker);
    // With no crossings allowed, any step onto the street counts against the walker.
    walker->crossChance = 0;
    const glm::vec3 start = person->transform.position();
    float nearestRoad = 99;
    for (int i = 0; i < 40; ++i) {
        Seconds(0.5);
        // Distance from the kerb, negative on the street: x -12 gives 7, x -4 gives -1.
        nearestRoad = std::min(nearestRoad, std::abs(person->transform.position().x) - 5.0f);
    }
    EXPECT_GT(glm::length(person->transform.position() - start), 2.0f) << "out walking";
    EXPECT_GT(nearestRoad, -0.3f) << "never out on the road without a crossing";
    EXPECT_FALSE(walkers->Spawn(person->transform.position())) << "not into someone";
}

TEST_F(Pavements, APersonInACarsWayStepsAsideAndTheCarBrakesForThem) {
    Road road({}, false);
    // Placed on the pavement first, because the spawner refuses the road, and then moved by hand.
    GameObject* person = walkers->Spawn({-6, 0, 0});
    ASSERT_TRUE(person);
    auto* walker = person->GetComponent<Pedestrian>();
    walker->walkSpeed = 0;                       // standing there
    walker->carWatch = -100;                     // and not looking, for now
    person->transform.SetPosition({2.5f, 0, 0}); // stepped off the kerb into the northbound lane
    Ref<TrafficCar> car(road.Place(0, 20));      // 34 m south, coming
    ASSERT_TRUE(car);
    Seconds(6);
    EXPECT_LT(std::abs(car->Car()->Speed()), 0.5f) << "it stops for someone in the road";
    // The car's centre must be behind z -2.65: half its 4.6 m length, plus 0.35 m clear of the
    // person's centre.
    EXPECT_LT(At(car.get()).z, -2.3f - 0.35f) << "short of them";
    walker->carWatch = 40; // it sees the standing car now; one moving at it is what sends it aside
    // Set directly on the body, since the car is standing for the person and would not move at
    // them by itself.
    car->Car()->gameObject()->GetComponent<Rigidbody>()->velocity = {0, 0, 3};
    Frames(2);
    EXPECT_EQ(walker->StepsAside(), 1);
    Seconds(1);
    // The walking speed is still 0, so this distance comes from stepping aside and not from an
    // ordinary walk.
    EXPECT_GT(std::abs(person->transform.position().x - 2.5f), 1.8f) << "out of the car's way";
}

} // namespace
} // namespace dp::worldtest
