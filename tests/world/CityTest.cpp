// The gameplay scene's city, played through the session as the scenario runner plays it.
#include <sstream>
#include "core/Harness.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Renderers.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "world/WorldFixture.h"

namespace dp::test {
namespace {

using City = InCity;

TEST(City, HoldsRoadsParkingSpotsAFinishPassengersAndOneConnectedWalkableMesh) {
    City c;
    std::vector<GameObject*> spots;
    // The finish carries the same tag as the bays, so it lands in this list too and goes through
    // the trigger and path checks below. The walk has to reach inactive objects: with at most one
    // spot out, four could not be found otherwise.
    Engine::Get().ForEachObject([&](GameObject& go) {
        if (go.CompareTag("ParkingSpot")) spots.push_back(&go);
    });
    ASSERT_GE(spots.size(), 4u);
    int active = 0;
    for (GameObject* s : spots) {
        auto* box = s->GetComponent<BoxCollider>();
        ASSERT_TRUE(box) << s->Path();
        EXPECT_TRUE(box->isTrigger) << s->Path();
        active += s->activeInHierarchy();
    }
    EXPECT_LE(active, 1) << "bays wait until their level shows them: at most the first pick-up is out";
    GameObject* finish = c.At("City/ParkingSpots/FinishPoint");
    EXPECT_FALSE(finish->activeSelf()) << "shown once a passenger is aboard";
    EXPECT_EQ(finish->tag, "ParkingSpot");
    for (const char* p :
         {"City/ParkingSpots/SpotMidAvenue/Passenger", "City/ParkingSpots/SpotEastStreet/Passenger",
          "City/ParkingSpots/SpotSouthAvenue/Passenger", "Car/SeatedPassenger"})
        EXPECT_EQ(c.At(p)->GetComponentsInChildren<ClothingRenderer>(true).size(), 2u) << p;
    // What the scene had before the city is still there.
    for (const char* p : {"Managers", "EventSystem", "Canvas/LoadingPanel"})
        c.At(p);

    // Every bay and the finish can be walked to from where the hero starts, over roads and pavements.
    ASSERT_TRUE(NavMesh::IsBuilt());
    // One start serves every path below. A hidden spot still has its place, so bays not yet shown
    // are checked as well.
    const glm::vec3 hero = c.At("Players/Player")->transform.position();
    for (GameObject* s : spots) {
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath(hero, s->transform.position(), kAllAreas, path)) << s->Path();
    }
    // Buildings stand in the way: across the hotel's block, from its south pavement to its north one, means
    // round it.
    NavMeshPath across;
    // The two points share x = 36 and lie 57 m apart in z. A clear straight path has two corners,
    // its start and its end, so a third proves a bend.
    ASSERT_TRUE(NavMesh::CalculatePath({36, 0.1f, 7.5f}, {36, 0.1f, 64.5f}, kAllAreas, across));
    EXPECT_GT(across.corners.size(), 2u);
    NavMeshPath roof;
    EXPECT_FALSE(NavMesh::CalculatePath(hero, {36, 48.1f, 23}, kAllAreas, roof)) << "the hotel's roof";
}

// The checked-in bake is the one the city loads: made from the scene as it is now, with the same paths as a
// mesh built afresh. When this fails the scene's ground has changed: bake again with
// `cmake --build build --target bake_nav` and check in content/navmesh/gameplay.navmesh.
TEST(City, TheNavigationBakeIsMadeFromTheSceneAsItIs) {
    City c;
    std::string why;
    ASSERT_TRUE(NavMesh::LoadBaked(NavMesh::BakeFile("gameplay"), &why))
        << why << ": bake again with `cmake --build build --target bake_nav`";
    // The count and the baked paths have to be taken before Build() below, which puts the fresh
    // mesh in place of the loaded one.
    const size_t bakedPolygons = NavMesh::PolygonCount();
    const std::pair<glm::vec3, glm::vec3> trips[] = {{{-144, 0, -144}, {144, 0, 144}},
                                                     {{36, 0.1f, 7.5f}, {36, 0.1f, 64.5f}},
                                                     {{14, 0, -4.5f}, {139.5f, 0, 28}}};
    std::vector<NavMeshPath> baked(std::size(trips));
    for (size_t i = 0; i < std::size(trips); ++i)
        ASSERT_TRUE(NavMesh::CalculatePath(trips[i].first, trips[i].second, kAllAreas, baked[i])) << i;
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_EQ(NavMesh::PolygonCount(), bakedPolygons);
    for (size_t i = 0; i < std::size(trips); ++i) {
        NavMeshPath built;
        ASSERT_TRUE(NavMesh::CalculatePath(trips[i].first, trips[i].second, kAllAreas, built)) << i;
        // This has to stop the test on a mismatch: the loop below indexes the baked corners by the
        // built path's count and would read past their end.
        ASSERT_EQ(built.corners.size(), baked[i].corners.size()) << i;
        for (size_t k = 0; k < built.corners.size(); ++k)
            EXPECT_LT(glm::distance(built.corners[k], baked[i].corners[k]), 0.01f) << i << " corner " << k;
    }
}

TEST(City, TheRunnerDrivesTheCarAndMovingItPutsItsBodyIntoATrigger) {
    City c;
    std::string error;
    // No engine has been started yet, so even a valid throttle is refused, and the reason comes
    // back in the error text.
    EXPECT_FALSE(c.h.session->Execute("drive 1 0", error));
    EXPECT_EQ(error, "no car is being driven (none has its engine running)");
    EXPECT_FALSE(c.h.session->Execute("drive 2 0", error));
    c.h.Do("run 1");
    EXPECT_LT(glm::length(c.Vec("print velocity Car")), 0.01f) << "parked on its springs";

    // The bay is shown and its recorder added before the car is moved, so that the entry finds an
    // active trigger with something listening.
    c.h.Do("activate City/ParkingSpots/SpotSouthAvenue true");
    auto* bay = c.At("City/ParkingSpots/SpotSouthAvenue")->AddComponent<worldtest::Recorder>();
    c.h.Do("call Car CarController StartEngine");
    c.h.Do("drive 0.8 0");
    c.h.Do("run 2");
    const glm::vec3 v = c.Vec("print velocity Car");
    EXPECT_GT(v.x, 4.0f) << "along the avenue, the way the car faces";
    EXPECT_LT(std::abs(v.z), 0.3f);
    c.h.Do("drive 0 0");
    const glm::vec3 at = c.At("City/ParkingSpots/SpotSouthAvenue")->transform.position();
    // Only x and z come from the bay; the height is fixed at 0.6. The few frames that follow let
    // the trigger report while leaving little time to roll: at 60 frames a second, a car still
    // doing 4 m/s would cover 0.2 m in three, within the 0.5 m allowed.
    c.h.Do("move Car " + std::to_string(at.x) + " 0.6 " + std::to_string(at.z));
    c.h.Do("frames 3");
    EXPECT_EQ(bay->Count("enter Car Player"), 1);
    const glm::vec3 p = c.Vec("print position Car");
    EXPECT_NEAR(p.x, at.x, 0.5f) << "the body went where it was moved";
    EXPECT_NEAR(p.z, at.z, 0.5f);
}

TEST(City, TheHeroWalksDownTheKerbAndIsStoppedByTheCar) {
    City c;
    const glm::vec3 start = c.Vec("print position Players/Player");
    EXPECT_NEAR(start.y, 0.1f, 0.02f) << "on the pavement";
    // The car waits in the kerb lane, the road's edge 1.5 m from its middle; a trigger lies across the
    // pavement a step before the edge.
    const glm::vec3 car = c.At("Car")->transform.position();
    const float edge = car.z - 1.5f;
    GameObject* kerb = GameObject::Create("Kerb");
    // With a depth of 0.5, the zone spans from 1.25 m to 0.75 m before the edge. The hero has to
    // pass right through it to reach the road, which gives one enter and one exit.
    kerb->transform.localPosition = {start.x, 1, edge - 1};
    auto* zone = kerb->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {3, 2, 0.5f};
    auto* atKerb = kerb->AddComponent<worldtest::Recorder>();
    c.h.Do("walk 0 1"); // away from the camera, towards the avenue and the car
    c.h.Do("run 3");
    const glm::vec3 p = c.Vec("print position Players/Player");
    EXPECT_NEAR(p.x, start.x, 0.2f);
    EXPECT_GT(p.z, edge) << "off the pavement";
    // Together with the check above, this leaves a strip 0.7 m wide, from 1.5 m to 0.8 m short of
    // the car's middle, for the hero to have stopped in.
    EXPECT_LT(p.z, car.z - 0.8f) << "but not through the car";
    EXPECT_NEAR(p.y, 0.0f, 0.03f) << "standing on the road";
    EXPECT_EQ(atKerb->Count("enter Player Player"), 1) << "its capsule sets triggers off";
    EXPECT_EQ(atKerb->Count("exit Player Player"), 1);
    c.h.Do("walk 1 0");
    c.h.Do("run 0.5");
    // A forward x above 0.95 means facing within about 18 degrees of the walking direction.
    EXPECT_GT(c.At("Players/Player")->transform.forward().x, 0.95f) << "turned to face its way";
    c.h.Do("walk 0 0");
    c.h.Do("run 0.5");
    const glm::vec3 rest = c.Vec("print velocity Players/Player");
    EXPECT_LT(glm::length(rest), 0.01f);
}

TEST(City, AHiddenHeroRidesInTheCarAndComesBackAtItsOffset) {
    City c;
    GameObject* hero = c.At("Players/Player");
    GameObject* car = c.At("Car");
    const glm::vec3 parked = car->transform.position();
    // Taken in the car's own space while the hero is still outside it, so the same offset can be
    // turned back into a world position wherever the car ends up. The parenting below has to keep
    // the hero's world position for this to hold.
    const glm::vec3 offset = car->transform.InverseTransformPoint(hero->transform.position());
    hero->SetActive(false);
    hero->transform.SetParent(&car->transform);
    c.h.Do("call Car CarController StartEngine");
    c.h.Do("drive 1 0.2");
    c.h.Do("run 3");
    c.h.Do("drive 0 0");
    c.h.Do("run 1");
    // Without a real drive the next check would prove nothing: had the car stayed put, a hero left
    // behind would match the offset too.
    ASSERT_GT(glm::distance(car->transform.position(), parked), 10.0f) << "the car went somewhere";
    EXPECT_LT(glm::distance(hero->transform.position(), car->transform.TransformPoint(offset)), 0.01f)
        << "rode along";

    hero->transform.SetParent(nullptr);
    hero->SetActive(true);
    c.h.Do("frames 1");
    // The tolerance is wider than during the ride, because the hero no longer follows the car once
    // it is unparented.
    const glm::vec3 back = hero->transform.position();
    EXPECT_LT(glm::distance(back, car->transform.TransformPoint(offset)), 0.5f);
    c.h.Do("run 1");
    // The hero is now a root object, so its path is Player and no longer Players/Player.
    const glm::vec3 settled = c.Vec("print position Player");
    EXPECT_NEAR(settled.x, back.x, 0.05f);
    EXPECT_NEAR(settled.z, back.z, 0.05f);
    // The steered drive may end beside either surface, so both ground heights are accepted: 0 for
    // the road and 0.1 for the pavement.
    EXPECT_TRUE(std::abs(settled.y) < 0.03f || std::abs(settled.y - 0.1f) < 0.03f)
        << "on the road or a pavement: " << settled.y;
}

TEST(City, TheSameInputDrivesTheSameWay) {
    std::string runs[2];
    for (std::string& out : runs) {
        // Built inside the loop, so each run starts from a newly loaded scene and the first is
        // gone before the second begins.
        City c;
        c.h.Do("call Car CarController StartEngine");
        c.h.Do("drive 1 0.35");
        c.h.Do("run 4");
        // Reversing with opposite steering makes the second leg depend on where and how fast the
        // first one ended, so a small difference early on has time to grow.
        c.h.Do("drive -1 -0.5");
        c.h.Do("run 2");
        out = c.h.Ask("print position Car") + " / " + c.h.Ask("print velocity Car");
    }
    // The printed text is compared with no tolerance, so a difference in a single printed digit of
    // position or velocity fails.
    EXPECT_EQ(runs[0], runs[1]);
}

} // namespace
} // namespace dp::test
