#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/nav/NavMesh.h"

namespace dp {

class LineRenderer;

// Draws the walkable path from its object to the target with the line on the same object, refreshed every
// updateInterval seconds of game time.
class NavMeshPathfinding : public Component {
public:
    Ref<GameObject> target;
    float updateInterval = 0.5f;
    Ref<NavMeshAgent> agent;
    Ref<LineRenderer> lineRenderer;
    NavMeshPath navMeshPath;

    void Refresh();
    static void Describe(TypeInfo<NavMeshPathfinding>& t);

protected:
    void OnStart() override;
};

} // namespace dp
