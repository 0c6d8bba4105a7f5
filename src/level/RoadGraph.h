#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// A junction. With phaseTimes its traffic lights give each phase its green in turn, every change with
// clearTime of red all round between; with none, the junction has no lights and a car crosses once the way
// ahead is clear.
struct RoadNode {
    std::string name;
    glm::vec3 position{0.0f};
    std::vector<float> phaseTimes; // seconds of green, one a phase
    float clearTime = 2.0f;
    float offset = 0.0f; // seconds into the cycle at time 0, so neighbouring lights do not change together
    void Describe(Fields& f);
};

// One direction of travel from the junction `from` to the junction `to`: its centre line (from the exit of
// `from` to the stop line of `to`), its width, its speed limit and the phase of `to`'s lights it waits for
// (-1: none).
struct RoadLane {
    std::string name;
    std::string from;
    std::string to;
    std::vector<glm::vec3> points;
    float width = 3.5f;
    float speedLimit = 11.0f; // metres per second
    int32_t phase = -1;
    void Describe(Fields& f);
};

// The roads traffic drives: junctions and the directed lanes between them, written by the scene as plain
// lists and checked on load. A graph with a fault (a lane to a junction it does not have, a lane with no
// length) logs one error naming it and is left unused.
class RoadGraph : public Component {
public:
    static inline Ref<RoadGraph> instance;
    std::vector<RoadNode> nodes;
    std::vector<RoadLane> lanes;

    // Checks the lists and prepares the lookups; false with `error` naming the junction or lane at fault.
    bool Build(std::string& error);
    bool IsValid() const { return valid; }
    int LaneCount() const { return static_cast<int>(lanes.size()); }
    float LaneLength(int lane) const { return lengths[lane].back(); }
    // The point `distance` metres along a lane's centre line (clamped to its ends), and its heading there.
    glm::vec3 PointAt(int lane, float distance) const;
    glm::vec3 DirectionAt(int lane, float distance) const;
    // Lanes leaving the junction a lane runs to.
    const std::vector<int>& LanesAfter(int lane) const { return leaving[ends[lane]]; }
    int FromNode(int lane) const { return starts[lane]; }
    int ToNode(int lane) const { return ends[lane]; }
    // How near a lane's centre line comes to a point, on the ground.
    float DistanceTo(int lane, const glm::vec3& point) const;
    // Whether a car at the end of `lane` may cross into its junction at game time `time`.
    bool IsGreen(int lane, double time) const;
    static void Describe(TypeInfo<RoadGraph>& t);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool valid = false;
    std::vector<int> starts, ends;
    std::vector<std::vector<float>> lengths; // along each lane, at each point
    std::vector<std::vector<int>> leaving;   // by junction
    size_t Segment(int lane, float distance) const;
};

} // namespace dp
