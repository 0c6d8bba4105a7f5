/*
 * Checks a road graph of junctions and lanes at two levels: as a scene brings it in, and as Build
 * judges data handed to it directly. A scene is loaded through the fixture, and the component on
 * its Roads object then answers questions about lengths, points along lanes, onward lanes and
 * lights. The fault cases reuse the lists of a good scene as raw material, spoil a copy and
 * compare the error text exactly. The expected numbers come from the scenes road_graph and
 * bad_road_graph, so an edit to those scenes can break tests here.
 */
#include <functional>
#include "level/RoadGraph.h"
#include "platform/EngineFixture.h"
#include "platform/engine/Scene.h"

namespace dp {
namespace {

class RoadGraphTest : public dptest::EngineTest {
protected:
    // Uses EXPECT rather than ASSERT because ASSERT returns without a value, which a function
    // returning a pointer cannot do. A missing Roads object or component gives null, so callers
    // assert the result before using it.
    RoadGraph* Load(const std::string& scene) {
        std::string error;
        EXPECT_TRUE(Engine::Get().LoadSceneNow(scene, &error)) << error;
        GameObject* roads = Engine::Get().ActiveScene()->Find("Roads");
        return roads ? roads->GetComponent<RoadGraph>() : nullptr;
    }
};

TEST_F(RoadGraphTest, LoadsItsListsFromTheSceneAndWalksTheLanes) {
    RoadGraph* graph = Load("road_graph");
    ASSERT_TRUE(graph);
    ASSERT_TRUE(graph->IsValid());
    EXPECT_EQ(RoadGraph::instance.get(), graph);
    ASSERT_EQ(graph->LaneCount(), 4);
    EXPECT_FLOAT_EQ(graph->LaneLength(1), 18.0f) << "WestOut: two segments";
    EXPECT_EQ(graph->PointAt(1, 12.0f), glm::vec3(-18, 0, 2.5f)) << "into its second segment";
    EXPECT_EQ(graph->PointAt(0, 99.0f), glm::vec3(-6, 0, -2.5f)) << "clamped to its end";
    EXPECT_EQ(graph->DirectionAt(2, 3.0f), glm::vec3(0, 0, -1));
    EXPECT_EQ(graph->lanes[2].speedLimit, 8.0f);
    // From the end of WestIn (at Cross) the lanes leaving Cross go on.
    EXPECT_EQ(graph->LanesAfter(0), (std::vector<int>{1, 3}));
    // The point lies beside the lane, whose z is -2.5 at its end: from 1.5 to -2.5 is 4 across.
    EXPECT_NEAR(graph->DistanceTo(0, {-10, 0, 1.5f}), 4.0f, 1e-5f);
}

TEST_F(RoadGraphTest, LightsGiveEachPhaseItsGreenWithRedAllRoundBetween) {
    RoadGraph* graph = Load("road_graph");
    ASSERT_TRUE(graph && graph->IsValid());
    // Cross: phase 0 for 6 s, 1 s red, phase 1 for 4 s, 1 s red; a cycle of 12 s.
    struct Case {
        double time;
        bool westIn, northIn;
    } cases[] = {{0, true, false},    {5.9, true, false},   {6.5, false, false}, {7.2, false, true},
                 {10.9, false, true}, {11.5, false, false}, {12.1, true, false}, {-0.5, false, false}};
    // Times wrap around the 12 s cycle in both directions: 12.1 counts as 0.1, in phase 0, and
    // -0.5 as 11.5, in the last red second. At 7.2 the first 6 s green and its 1 s red are over,
    // so phase 1 is on.
    for (const Case& c : cases) {
        EXPECT_EQ(graph->IsGreen(0, c.time), c.westIn) << "WestIn at " << c.time;
        EXPECT_EQ(graph->IsGreen(2, c.time), c.northIn) << "NorthIn at " << c.time;
    }
    EXPECT_TRUE(graph->IsGreen(1, 6.5)) << "a lane to a junction without lights always goes";
}

TEST_F(RoadGraphTest, AFaultNamesTheJunctionOrLaneAndLeavesTheGraphUnused) {
    // Each row breaks one thing, and the message must name the lane or junction by its name in the
    // data. Phases count from 0, so with two of them phase 2 is the first one out of range.
    struct Case {
        const char* fault;
        std::function<void(RoadGraph&)> spoil;
        std::string error;
    } cases[] = {
        {"missing end", [](RoadGraph& g) { g.lanes[0].to = "Nowhere"; },
         "lane 'WestIn' runs to junction 'Nowhere', which the graph does not have"},
        {"missing start", [](RoadGraph& g) { g.lanes[3].from = "South"; },
         "lane 'NorthOut' runs from junction 'South', which the graph does not have"},
        {"zero length", [](RoadGraph& g) { g.lanes[1].points[1] = g.lanes[1].points[0]; },
         "lane 'WestOut' has zero length between points 0 and 1"},
        {"one point", [](RoadGraph& g) { g.lanes[2].points.resize(1); },
         "lane 'NorthIn' needs at least two points"},
        {"no width", [](RoadGraph& g) { g.lanes[2].width = 0; },
         "lane 'NorthIn' has a width that is not positive"},
        {"no speed", [](RoadGraph& g) { g.lanes[0].speedLimit = -3; },
         "lane 'WestIn' has a speed limit that is not positive"},
        {"no such phase", [](RoadGraph& g) { g.lanes[0].phase = 2; },
         "lane 'WestIn' waits for phase 2 of junction 'Cross', which has 2"},
        {"twin junctions", [](RoadGraph& g) { g.nodes[2].name = "West"; }, "two junctions are named 'West'"},
        {"empty phase", [](RoadGraph& g) { g.nodes[0].phaseTimes[1] = 0; },
         "junction 'Cross' has a light phase that is not positive"},
    };
    RoadGraph* loaded = Load("road_graph");
    ASSERT_TRUE(loaded);
    for (const Case& c : cases) {
        // A fresh graph per case keeps one fault from leaking into the next; the loaded component
        // serves as the unspoiled source of both lists.
        RoadGraph graph;
        graph.nodes = loaded->nodes;
        graph.lanes = loaded->lanes;
        c.spoil(graph);
        std::string error;
        EXPECT_FALSE(graph.Build(error)) << c.fault;
        EXPECT_EQ(error, c.error) << c.fault;
        EXPECT_FALSE(graph.IsValid()) << c.fault;
    }
}

TEST_F(RoadGraphTest, ABadGraphInASceneLogsOneErrorNamingItsObject) {
    // The capture has to exist before Load, since the error is logged while the scene comes up.
    LogCapture log;
    RoadGraph* graph = Load("bad_road_graph");
    ASSERT_TRUE(graph);
    EXPECT_FALSE(graph->IsValid());
    // A graph that fails to build must not be published as the shared instance, even though its
    // component still exists on the object.
    EXPECT_FALSE(RoadGraph::instance);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "RoadGraph on 'Roads': lane 'WestIn' runs to junction 'Cross', which "
                             "the graph does not have; no traffic drives it"));
}

} // namespace
} // namespace dp
