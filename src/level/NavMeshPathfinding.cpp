/*
 * Recomputes a navigation path to the target on a timer started in OnStart, and copies its corners
 * into the line on each Refresh.
 */
#include "level/NavMeshPathfinding.h"
#include <algorithm>
#include "platform/graphics/Renderers.h"

namespace dp {

void NavMeshPathfinding::OnStart() {
    agent = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>());
    lineRenderer = Ref<LineRenderer>(GetComponent<LineRenderer>());
    navMeshPath.Clear();
    // A zero interval would refresh without end in one frame.
    Every(0.0, std::max(updateInterval, 0.02f), [this] { Refresh(); });
}

void NavMeshPathfinding::Refresh() {
    // Without a target the last path and line stay as they were.
    if (!target) return;
    NavMesh::CalculatePath(transform().position(), target->transform.position(), kAllAreas, navMeshPath);
    if (!lineRenderer) return;
    // The line follows the path corners themselves, in world space.
    lineRenderer->SetPositionCount(static_cast<int>(navMeshPath.corners.size()));
    // The count is set before the points, so the indices written here are in range: a path of 4
    // corners fills points 0 to 3.
    for (size_t i = 0; i < navMeshPath.corners.size(); ++i)
        lineRenderer->SetPosition(static_cast<int>(i), navMeshPath.corners[i]);
}

void NavMeshPathfinding::Describe(TypeInfo<NavMeshPathfinding>& t) {
    t.Field("target", &NavMeshPathfinding::target);
    t.Field("updateInterval", &NavMeshPathfinding::updateInterval);
    t.Field("agent", &NavMeshPathfinding::agent);
    t.Field("lineRenderer", &NavMeshPathfinding::lineRenderer);
    t.Method("Refresh", &NavMeshPathfinding::Refresh);
}

DP_COMPONENT(NavMeshPathfinding);

} // namespace dp
