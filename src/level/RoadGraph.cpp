/*
 * Turns the scene's lists of junctions and lanes into a checked graph and answers where a lane
 * runs and when its light is green. Build resolves junction names to indices and fills arrays that
 * run parallel to the lanes. The queries index those arrays unchecked, so they need a successful
 * Build first, and another one after the lists change. Lights keep no state: their colour is
 * worked out from the time passed in.
 */
#include "level/RoadGraph.h"
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace dp {

void RoadNode::Describe(Fields& f) {
    f("name", name);
    f("position", position);
    f("phaseTimes", phaseTimes);
    f("clearTime", clearTime);
    f("offset", offset);
}

void RoadLane::Describe(Fields& f) {
    f("name", name);
    f("from", from);
    f("to", to);
    f("points", points);
    f("width", width);
    f("speedLimit", speedLimit);
    f("phase", phase);
}

// Stops at the first fault, leaving valid false and the lookups partly filled. The returns use the
// comma operator: they set the error, then yield false.
bool RoadGraph::Build(std::string& error) {
    valid = false;
    starts.clear();
    ends.clear();
    lengths.clear();
    leaving.assign(nodes.size(), {});
    std::unordered_map<std::string, int> byName;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const RoadNode& n = nodes[i];
        if (n.name.empty()) return error = "junction " + std::to_string(i) + " has no name", false;
        if (!byName.emplace(n.name, static_cast<int>(i)).second)
            return error = "two junctions are named '" + n.name + "'", false;
        // Written as a negated test so that NaN is refused too. Positive phases also keep the
        // cycle in IsGreen above zero.
        for (float t : n.phaseTimes)
            if (!(t > 0))
                return error = "junction '" + n.name + "' has a light phase that is not positive", false;
        if (!(n.clearTime >= 0)) return error = "junction '" + n.name + "' has a negative clearTime", false;
    }
    for (size_t i = 0; i < lanes.size(); ++i) {
        const RoadLane& l = lanes[i];
        const std::string name = "lane '" + (l.name.empty() ? std::to_string(i) : l.name) + "'";
        auto from = byName.find(l.from), to = byName.find(l.to);
        if (from == byName.end())
            return error = name + " runs from junction '" + l.from + "', which the graph does not have",
                   false;
        if (to == byName.end())
            return error = name + " runs to junction '" + l.to + "', which the graph does not have", false;
        if (l.points.size() < 2) return error = name + " needs at least two points", false;
        std::vector<float> along{0.0f};
        for (size_t p = 1; p < l.points.size(); ++p) {
            // PointAt divides by this step and DirectionAt normalises it, so a repeated point has
            // to be refused here.
            const float step = glm::length(l.points[p] - l.points[p - 1]);
            if (!(step > 1e-3f))
                return error = name + " has zero length between points " + std::to_string(p - 1) + " and " +
                               std::to_string(p),
                       false;
            // Running distance at each point: steps of 10 and 15 m give 0, 10, 25, and the last is
            // the lane's length.
            along.push_back(along.back() + step);
        }
        if (!(l.width > 0)) return error = name + " has a width that is not positive", false;
        if (!(l.speedLimit > 0)) return error = name + " has a speed limit that is not positive", false;
        const RoadNode& end = nodes[to->second];
        // The cast keeps the comparison signed, so -1 is not taken for a huge number. At a
        // junction without lights only -1 passes.
        if (l.phase >= static_cast<int>(end.phaseTimes.size()) || (l.phase < 0 && l.phase != -1))
            return error = name + " waits for phase " + std::to_string(l.phase) + " of junction '" +
                           end.name + "', which has " + std::to_string(end.phaseTimes.size()),
                   false;
        starts.push_back(from->second);
        ends.push_back(to->second);
        lengths.push_back(std::move(along));
        leaving[from->second].push_back(static_cast<int>(i));
    }
    valid = true;
    return true;
}

// Finds the first point beyond the distance and steps back one. With 0, 10, 25 a distance of 12
// gives segment 1; 25 itself would give 2, which has no point after it, so it is capped to 1.
size_t RoadGraph::Segment(int lane, float distance) const {
    const std::vector<float>& along = lengths[lane];
    const auto it = std::upper_bound(along.begin(), along.end(), distance);
    const size_t i = it == along.begin() ? 0 : static_cast<size_t>(it - along.begin()) - 1;
    return std::min(i, along.size() - 2);
}

glm::vec3 RoadGraph::PointAt(int lane, float distance) const {
    const std::vector<glm::vec3>& pts = lanes[lane].points;
    const std::vector<float>& along = lengths[lane];
    distance = std::clamp(distance, 0.0f, along.back());
    const size_t i = Segment(lane, distance);
    const float t = (distance - along[i]) / (along[i + 1] - along[i]);
    return glm::mix(pts[i], pts[i + 1], t);
}

glm::vec3 RoadGraph::DirectionAt(int lane, float distance) const {
    const std::vector<glm::vec3>& pts = lanes[lane].points;
    const size_t i = Segment(lane, std::clamp(distance, 0.0f, lengths[lane].back()));
    return glm::normalize(pts[i + 1] - pts[i]);
}

// Projects the point onto each segment, held to the segment's ends. From (0,0) to (10,0), the
// point (5,3) is 3 away and (13,4) is 5 away, measured from the end.
float RoadGraph::DistanceTo(int lane, const glm::vec3& point) const {
    const glm::vec2 p(point.x, point.z);
    float best = 1e30f;
    const std::vector<glm::vec3>& pts = lanes[lane].points;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const glm::vec2 a(pts[i].x, pts[i].z), b(pts[i + 1].x, pts[i + 1].z);
        const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + (b - a) * t)));
    }
    return best;
}

// With phases of 10 and 8 s and a clearTime of 2 the cycle is 22 s. Time 11 becomes -1 after the
// first phase, so all is red; time 34 wraps to 12, leaves 0 and falls in phase 1.
bool RoadGraph::IsGreen(int lane, double time) const {
    const RoadNode& node = nodes[ends[lane]];
    const int phase = lanes[lane].phase;
    if (phase < 0 || node.phaseTimes.empty()) return true;
    double cycle = 0;
    for (float t : node.phaseTimes)
        cycle += t + node.clearTime;
    double u = std::fmod(time + node.offset, cycle);
    // fmod keeps the sign of its input, so a negative offset can land below zero.
    if (u < 0) u += cycle;
    for (size_t i = 0; i < node.phaseTimes.size(); ++i) {
        if (u < node.phaseTimes[i]) return static_cast<int>(i) == phase;
        u -= node.phaseTimes[i] + node.clearTime;
        if (u < 0) return false; // red all round while the junction clears
    }
    // Reached only if rounding leaves a remainder after the last phase; red is the answer then.
    return false;
}

void RoadGraph::OnCreate() {
    std::string error;
    if (!Build(error)) {
        Log::Error("RoadGraph on '" + gameObject()->Path() + "': " + error + "; no traffic drives it");
        return;
    }
    // Published only after a successful Build, so a faulty graph never becomes the instance.
    instance = Ref<RoadGraph>(this);
}

void RoadGraph::OnDestroy() {
    // Another graph may have taken over the instance since; that one is left in place.
    if (instance.get() == this) instance = Ref<RoadGraph>();
}

void RoadGraph::Describe(TypeInfo<RoadGraph>& t) {
    t.Field("nodes", &RoadGraph::nodes);
    t.Field("lanes", &RoadGraph::lanes);
}

DP_COMPONENT(RoadGraph);

} // namespace dp
