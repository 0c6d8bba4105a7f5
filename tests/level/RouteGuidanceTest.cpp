// Map places, the direction arrow, the drawn walking path and destination triggers in the gameplay scene.
#include "core/Harness.h"
#include "level/ArrowRotation.h"
#include "level/DestinationManager.h"
#include "level/LocationManager.h"
#include "level/NavMeshPathfinding.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Renderers.h"
#include "platform/packages/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectLayout.h"

namespace dp::test {
namespace {

// Places() dereferences both lookups unchecked, so the scene must hold a LevelManagers object with
// a LocationManager on it.
struct City : InCity {
    LocationManager& Places() {
        return *Engine::Get().FindPath("LevelManagers")->GetComponent<LocationManager>();
    }
};

TEST(MapPlaces, PickingAPlaceActivatesItRoutesAndPointsTheArrowAndRemovingHidesBoth) {
    City c;
    ASSERT_TRUE(ArrowRotation::instance);
    GameObject* arrow = c.At("Players/Player/GuideArrow/Arrow");
    // The level's own route has the arrow first; with none, there is nothing to point to.
    EXPECT_TRUE(arrow->activeSelf());
    // The arrow is updated by the frame loop, not by the call itself, so a frame has to run before
    // its active state can be checked.
    c.Places().RemoveDestinations();
    c.h.Do("frames 1");
    EXPECT_FALSE(arrow->activeSelf());
    GameObject* east = c.At("LevelManagers/Places/EastStreet");
    ASSERT_FALSE(east->activeSelf());

    c.Places().SetLocationFromMap("East Street");
    // The place, the route and the banner change within the call, so these checks need no frame in
    // between; the arrow below does.
    EXPECT_TRUE(east->activeSelf());
    EXPECT_EQ(c.h.Ask("print field MinimapRoutes MinimapRoute destinationPoint"),
              "LevelManagers/Places/EastStreet");
    EXPECT_EQ(c.h.Ask("print field MinimapRoutes MinimapRoute isRouteShown"), "true");
    EXPECT_EQ(c.h.Ask("print active Canvas/GameplayPanels/InstructionBanner"), "true");
    c.h.Do("frames 1");
    EXPECT_TRUE(arrow->activeSelf());
    const Transform& t = ArrowRotation::instance->transform();
    // Both vectors are flattened to compare heading alone, whatever the height of the place. A dot
    // product above 0.999 allows about 2.5 degrees of error.
    glm::vec3 toTarget = east->transform.position() - t.position();
    toTarget.y = 0;
    glm::vec3 forward = t.forward();
    forward.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(forward), glm::normalize(toTarget)), 0.999f);

    // No match: the earlier place stays targeted.
    c.Places().SetLocationFromMap("Nowhere");
    EXPECT_EQ(c.Places().currentLocation.locationName, "East Street");

    c.Places().RemoveDestinations();
    EXPECT_EQ(c.h.Ask("print field MinimapRoutes MinimapRoute isRouteShown"), "false");
    c.h.Do("frames 1");
    EXPECT_FALSE(arrow->activeSelf());
}

TEST(MapPlaces, DuplicateNamesTakeTheLaterAndAnUnknownFirstPickDoesNothing) {
    City c;
    LocationManager& places = c.Places();
    // The destination is read before the failed pick, because the level starts with a route of its
    // own that must survive it.
    const std::string before = c.h.Ask("print field MinimapRoutes MinimapRoute destinationPoint");
    places.SetLocationFromMap("Nowhere");
    EXPECT_FALSE(places.currentLocation.locationPoint);
    EXPECT_EQ(c.h.Ask("print field MinimapRoutes MinimapRoute destinationPoint"), before);

    // The twin borrows the point of the third place under another name and goes to the end of the
    // list. Comparing points, not names, tells which of the two entries was taken.
    LocationData twin = places.locations[2];
    twin.locationName = "Mid Avenue";
    places.locations.push_back(twin);
    places.SetLocationFromMap("Mid Avenue");
    EXPECT_EQ(places.currentLocation.locationPoint.get(), twin.locationPoint.get());
}

TEST(WalkingPath, TheLineFollowsEachCornerOfThePath) {
    City c;
    GameObject* walker = GameObject::Create("Walker");
    walker->transform.SetPosition({-25, 0.1f, -7.5f});
    walker->AddComponent<LineRenderer>();
    auto* path = walker->AddComponent<NavMeshPathfinding>();
    path->target = Ref<GameObject>(c.At("City/ParkingSpots/SpotEastStreet"));
    c.h.Do("frames 1");
    path->Refresh();
    auto* line = walker->GetComponent<LineRenderer>();
    // More than two corners means the route bends, so a line drawn straight from start to target
    // could not pass the checks below.
    ASSERT_GT(path->navMeshPath.corners.size(), 2u);
    ASSERT_EQ(line->positionCount(), static_cast<int>(path->navMeshPath.corners.size()));
    for (int i = 0; i < line->positionCount(); ++i)
        EXPECT_EQ(line->GetPosition(i), path->navMeshPath.corners[i]);
    // Guards against a line whose corners have all collapsed onto the walker's own x.
    EXPECT_NE(line->GetPosition(line->positionCount() - 1).x, walker->transform.position().x);

    // No path to the target: the line is emptied.
    path->target->transform.SetPosition({20, 30.1f, 26.5f});
    // The path does not have to wait for a frame: Refresh recomputes it and updates the line at
    // once. The target is the city's own parking spot, now moved out of reach, so this step comes
    // last.
    path->Refresh();
    EXPECT_EQ(line->positionCount(), 0);
}

TEST(DestinationTriggers, OnlyTaggedBodiesReportToEveryEnabledManager) {
    City c;
    // Builds a trigger box 2 wide with its own manager. Index 1 picks the second destination, {4,
    // 5, 6}, which is the one the log lines must show.
    auto volume = [](const char* name, glm::vec3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform.SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = glm::vec3(2);
        auto* dm = go->AddComponent<DestinationManager>();
        dm->destinations = {{1, 2, 3}, {4, 5, 6}};
        dm->currentDestinationIndex = 1;
        return dm;
    };
    // The boxes span x from -1 to 1 and from 9 to 11, so a body dropped over one does not touch
    // the other.
    volume("TriggerA", {0, 1, 60});
    volume("TriggerB", {10, 1, 60});
    // The body starts clear of the box and falls in: its underside is at 2.5 - 0.3 = 2.2 and the
    // box ends at y = 2. Under normal gravity that gap takes about 0.2 s, well within the half
    // second run after it.
    auto probe = [](const char* name, glm::vec3 at, const char* tag) {
        GameObject* body = GameObject::Create(name);
        body->tag = tag;
        body->transform.SetPosition(at);
        body->AddComponent<SphereCollider>()->radius = 0.3f;
        body->AddComponent<Rigidbody>();
    };
    // The stray falls into TriggerA first, while no tagged body exists, so a report at this stage
    // could come from nothing else.
    probe("Stray", {0, 2.5f, 60}, "Untagged");
    c.h.Do("run 0.5");
    EXPECT_FALSE(c.h.Logged("info: Destination reached via trigger: [4.0,5.0,6.0]")) << "untagged";
    probe("Courier", {10, 2.5f, 60}, "Destination");
    c.h.Do("run 0.5");
    // The two counts separate cause from effect: one volume was entered, so the trigger line
    // appears once, but the arrival is announced to both managers, and each logs it.
    EXPECT_EQ(c.h.CountLogged("info: Destination reached via trigger: [4.0,5.0,6.0]"), 1);
    EXPECT_EQ(c.h.CountLogged("info: Destination reached at: [4.0,5.0,6.0]"), 2) << "both managers hear it";
}

// The label is coarser for long distances: 7.4 gives 7 and 99.4 gives 99, while 243 goes to the
// nearest ten, 240, and 1236 to 1240. Negative input reads as 0.
TEST(Guidance, TheDistanceReadsInMetresFollowsTheRouteAndHidesWithoutATarget) {
    for (auto [metres, text] : {std::pair{0.0f, "0 m"},
                                {-3.0f, "0 m"},
                                {7.4f, "7 m"},
                                {99.4f, "99 m"},
                                {243.0f, "240 m"},
                                {1236.0f, "1240 m"}})
        EXPECT_EQ(TargetDistance::Text(metres), text) << metres;

    City c;
    const std::string box = "Canvas/GameplayPanels/GameplayPanel/TargetDistance/Box";
    // The level's route to its first marker: along the route, never shorter than the straight line.
    c.h.Do("run 1");
    EXPECT_EQ(c.h.Ask("print active " + box), "true");
    ArrowRotation& arrow = *ArrowRotation::instance;
    ASSERT_TRUE(arrow.Target());
    glm::vec3 d = arrow.Target()->transform.position() - arrow.transform().position();
    d.y = 0;
    // The straight line is measured on the ground plane, and the 0.01 leaves room for rounding
    // when the route itself is straight.
    EXPECT_GE(arrow.DistanceToTarget() + 0.01f, glm::length(d));
    // Compared through the same formatter as the table above, so the check holds for whatever
    // distance the level happens to give.
    EXPECT_EQ(c.h.Ask("print text " + box + "/Text"), TargetDistance::Text(arrow.DistanceToTarget()));
    // The chevron lies level whatever the height of the target.
    EXPECT_NEAR(arrow.transform().forward().y, 0.0f, 1e-4f);

    // The keypad takes its place; no target hides it.
    c.h.Do("activate Canvas/GameplayPanels/KeypadPanel true");
    c.h.Do("frames 1");
    EXPECT_EQ(c.h.Ask("print active " + box), "false");
    // Closing the keypad must bring the box back before the target is removed; otherwise the last
    // check could pass merely because the keypad was still hiding it.
    c.h.Do("activate Canvas/GameplayPanels/KeypadPanel false");
    c.h.Do("frames 1");
    EXPECT_EQ(c.h.Ask("print active " + box), "true");
    c.Places().RemoveDestinations();
    c.h.Do("frames 1");
    EXPECT_EQ(c.h.Ask("print active " + box), "false");
}

TEST(Guidance, TheMinimapsNorthMarkerTurnsToNorthOnItsRimAndTheFrameGoesWithTheMap) {
    City c;
    auto* view = c.At("ControlsCanvas/CharacterControls/Minimap")->GetComponent<MinimapView>();
    ASSERT_TRUE(view && view->North());
    EXPECT_TRUE(c.At("ControlsCanvas/CharacterControls/Minimap/Frame"));
    // Turning the object that carries the minimap camera turns the map. The reference is taken
    // here because the view loses its camera at the end of the test.
    GameObject* hero = view->minimapCamera->gameObject();
    // Half the map's size less an inset of 12 gives the marker's furthest reach from the centre on
    // each axis.
    const glm::vec2 half = view->GetComponent<RectLayout>()->sizeDelta * 0.5f - 12.0f;
    struct Case {
        float yaw;       // the hero's heading, degrees clockwise from north
        glm::vec2 where; // the marker, in halves of the rim from the centre
    };
    // The marker moves against the heading: facing east, at 90, north is on the left, hence {-1,
    // 0}. At 45 it sits in the corner {-1, 1} and not on a circle, so the rim is a rectangle.
    for (const Case& k : {Case{0, {0, 1}}, Case{90, {-1, 0}}, Case{180, {0, -1}}, Case{45, {-1, 1}}}) {
        hero->transform.SetRotation(glm::quat(glm::radians(glm::vec3(0, k.yaw, 0))));
        c.h.Do("frames 1");
        const glm::vec2 at = view->North()->GetComponent<RectLayout>()->anchoredPosition;
        EXPECT_NEAR(at.x, k.where.x * half.x, 0.5f) << k.yaw;
        EXPECT_NEAR(at.y, k.where.y * half.y, 0.5f) << k.yaw;
        // Where the map puts a point straight north of the hero.
        const glm::vec2 north =
            view->minimapCamera->WorldToView(view->minimapCamera->Centre() + glm::vec3(0, 0, 10));
        // Checks the marker against the camera's own projection as well, so the two cannot
        // disagree about which way north is, even if both table and marker shared a wrong sign.
        EXPECT_GT(glm::dot(glm::normalize(north), glm::normalize(at)), 0.999f) << k.yaw;
    }
    // No camera, no map: neither frame nor marker is left on screen.
    view->SetMinimapCamera(nullptr);
    // Frame and marker are checked after a frame has run without the camera.
    c.h.Do("frames 1");
    EXPECT_FALSE(view->North()->activeSelf());
    EXPECT_FALSE(c.At("ControlsCanvas/CharacterControls/Minimap/Frame")->activeSelf());
}

} // namespace
} // namespace dp::test
