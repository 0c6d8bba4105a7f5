/*
 * Checks the navigation mesh by asking it for paths, saving and loading it as a bake, walking an
 * agent over it and drawing a minimap route along it. The tests share one scene, and the mesh sits
 * behind static NavMesh calls, so SetUp builds it once the scene stands and TearDown clears it.
 * The test that moves the building runs a frame and builds again before asking for the new path.
 */
#include "platform/graphics/Renderers.h"
#include "platform/nav/NavMesh.h"
#include "platform/packages/Minimap.h"
#include "core/Harness.h"
#include "platform/engine/SaveFile.h"
#include "world/WorldFixture.h"

namespace dp::worldtest {
namespace {

// A walkable square 40 m across with a building in the middle and a raised terrace no one can climb.
class Nav : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Ground(20)->AddComponent<NavMeshArea>();
        // Covers -5 to 5 in x and z with its roof at y = 10; the corner checks and the roof target
        // rely on these numbers.
        Box("Building", {0, 5, 0}, {10, 10, 10});
        // The top is at 3 + 0.25 = 3.25, the height used for targets on it. It has an area of its
        // own, so it is the height that cuts it off, not the want of a walkable surface.
        Box("Terrace", {0, 3, 15}, {6, 0.5f, 6})->AddComponent<NavMeshArea>();
        Frames(1);
        std::string error;
        ASSERT_TRUE(NavMesh::Build(&error)) << error;
    }
    void TearDown() override {
        NavMesh::Clear();
        WorldTest::TearDown();
    }
};

TEST_F(Nav, APathAroundABuildingHasCornersAndAnUnreachableTargetHasNone) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u) << "it has to turn round the building";
    EXPECT_NEAR(path.corners.front().x, -15, 0.3f);
    EXPECT_NEAR(path.corners.back().x, 15, 0.3f);
    // The straight line is 30 m. Hugging the building's corners gives 11.18 + 10 + 11.18, about
    // 32.4 m, so 31 tells a detour from a line through the walls.
    EXPECT_GT(path.Length(), 31.0f);
    for (auto& c : path.corners)
        EXPECT_FALSE(std::abs(c.x) < 5 && std::abs(c.z) < 5)
            << "corner inside the building at " << c.x << " " << c.z;

    struct Case {
        const char* what;
        glm::vec3 to;
    } unreachable[] = {
        {"the terrace top", {0, 3.25f, 15}}, {"the roof", {0, 10, 0}}, {"far off the map", {80, 0, 80}}};
    for (const Case& c : unreachable) {
        // On the first round path still holds the corners of the successful query, so the empty
        // check shows that a failed one clears them.
        EXPECT_FALSE(NavMesh::CalculatePath({-15, 0, 0}, c.to, kAllAreas, path)) << c.what;
        EXPECT_TRUE(path.corners.empty()) << c.what;
    }
    // A straight run needs only its two ends.
    ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, -15}, {15, 0, -15}, kAllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
}

// A bake is taken only for the ground it was made from; anything else leaves the mesh as it was.
TEST_F(Nav, ABakeLoadsOnlyOverTheGroundItWasMadeFromAndABrokenOneIsRefused) {
    test::TempFolder dir;
    const std::string file = dir.path + "/city.navmesh";
    ASSERT_TRUE(NavMesh::Bake(file));
    // Without this the path below could come from the mesh SetUp built instead of from the file.
    NavMesh::Clear();
    std::string why;
    ASSERT_TRUE(NavMesh::LoadBaked(file, &why)) << why;
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, kAllAreas, path));
    const size_t corners = path.corners.size();

    const std::string bytes = ReadFile(file).value_or("");
    struct Case {
        const char* what;
        std::string content;
        // A piece of the message to look for. "cut short" also occurs inside "cut short or
        // overlong", so the truncated case accepts either wording.
        const char* reason;
    } broken[] = {{"empty", "", "not a navigation bake"},
                  {"another file", "{\"objects\": []}", "not a navigation bake"},
                  {"cut short", bytes.substr(0, bytes.size() - 10), "cut short"},
                  {"overlong", bytes + "tail", "cut short or overlong"}};
    for (const Case& c : broken) {
        const std::string bad = dir.path + "/bad.navmesh";
        WriteFileAtomic(bad, c.content);
        EXPECT_FALSE(NavMesh::LoadBaked(bad, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
    EXPECT_FALSE(NavMesh::LoadBaked(dir.path + "/none.navmesh", &why));
    EXPECT_NE(why.find("no bake"), std::string::npos) << why;
    ASSERT_TRUE(NavMesh::IsBuilt()) << "the mesh in use stays";

    // The building moved off the way: the bake no longer fits, and a build finds the straight way.
    Engine::Get().FindPath("Building")->transform.localPosition = {0, 5, -8};
    // The building now covers z from -13 to -3, which leaves the line z = 0 free by 3 m.
    Frames(1);
    EXPECT_FALSE(NavMesh::LoadBaked(file, &why));
    EXPECT_NE(why.find("other ground"), std::string::npos) << why;
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, kAllAreas, path));
    EXPECT_GE(corners, 3u) << "round the building where it stood";
    EXPECT_EQ(path.corners.size(), 2u) << "straight across where it stood";
}

TEST_F(Nav, AnAgentWalksRoundTheBuildingToItsDestination) {
    GameObject* walker = GameObject::Create("Walker");
    walker->transform.localPosition = {-15, 0, 0};
    auto* agent = walker->AddComponent<NavMeshAgent>();
    agent->speed = 4;
    ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
    // Read before any frame runs, so SetDestination must have worked out the path already.
    const float length = agent->remainingDistance();
    EXPECT_GT(length, 31.0f);
    // Half the walking time: 32.4 m at 4 m/s would take 8.1 s, so the walker is looked at while it
    // passes the building.
    Seconds(length / 4 * 0.5f);
    EXPECT_FALSE(std::abs(walker->transform.position().x) < 5 && std::abs(walker->transform.position().z) < 5)
        << "never through the building";
    Seconds(length / 4 * 0.5f + 0.5f);
    EXPECT_LT(glm::distance(walker->transform.position(), glm::vec3(15, 0, 0)),
              agent->stoppingDistance + 0.3f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->SetDestination({0, 3.25f, 15})) << "the terrace cannot be reached";
}

TEST_F(Nav, TheRouteFollowsTheNavigationPathAndKeepsUpWithItsEnds) {
    GameObject* from = GameObject::Create("From");
    from->transform.localPosition = {-15, 0, 0};
    GameObject* to = GameObject::Create("To");
    to->transform.localPosition = {15, 0, 0};
    GameObject* routes = GameObject::Create("Routes");
    auto* line = routes->AddComponent<LineRenderer>();
    auto* route = routes->AddComponent<MinimapRoute>();
    route->updateInterval = 0.5f;
    route->lineHeight = 0.3f;
    route->SetStartingPoint(from);
    route->SetDestinationPoint(to);
    Frames(1);
    EXPECT_FALSE(line->enabled()) << "hidden until started";

    route->StartRoute();
    // No frame has run since StartRoute, so the call itself has to fill the line.
    ASSERT_GE(line->positionCount(), 3);
    EXPECT_TRUE(line->enabled());
    EXPECT_NEAR(line->GetPosition(0).y, 0.3f, NavMesh::settings.cellHeight + 0.01f)
        << "a little above the ground";
    EXPECT_EQ(line->positionCount(), static_cast<int>(route->Path().corners.size()));

    // The destination moves to a place straight ahead: within one interval the route is two points.
    to->transform.localPosition = {-15, 0, -15};
    // Longer than the 0.5 s interval, so a refresh falls inside it.
    Seconds(0.6);
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(line->GetPosition(1).z, -15, 0.3f);

    // An unreachable destination leaves no route; stopping hides it and stops the refreshing.
    to->transform.localPosition = {0, 3.25f, 15};
    Seconds(0.6);
    EXPECT_EQ(line->positionCount(), 0);
    route->StopRoute();
    // A reachable place again, so a refresh still running would draw points within the next
    // second.
    to->transform.localPosition = {15, 0, 0};
    Seconds(1);
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_FALSE(line->enabled());
}

} // namespace
} // namespace dp::worldtest
