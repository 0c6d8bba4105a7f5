#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// Kinds of ground. A path query names the kinds it may cross by bit (1 << kind).
enum class NavArea : int32_t { Walkable = 0, NotWalkable = 1, Road = 2 };
constexpr int kAllAreas = -1;

// Marks the static colliders of its object and its children as ground of one kind for the navigation mesh.
// Static colliders without a mark are obstacles.
class NavMeshArea : public Component {
public:
    NavArea area = NavArea::Walkable;
    static void Describe(TypeInfo<NavMeshArea>& t);
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// A path over the navigation mesh: its corners in order, from the start to the end.
struct NavMeshPath {
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
    float Length() const;
};

// How the mesh is cut from the geometry: the grid's cell sizes and the walker it is made for.
struct NavMeshSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.1f;
    float agentHeight = 1.8f;
    float agentRadius = 0.3f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f; // degrees
};

// The navigation mesh of the loaded scenes. It is built when a scene with marked ground activates (and
// dropped when one without activates), from the static colliders of every loaded scene.
class NavMesh {
public:
    static inline NavMeshSettings settings;

    // Builds from what is loaded now. False (and no mesh) when there is no walkable ground.
    static bool Build(std::string* error = nullptr);
    static void Clear();
    static bool IsBuilt();
    static size_t PolygonCount();
    // The corners of the shortest path from `from` to `to` over the areas in `areaMask`. When the target
    // cannot be reached (or either point is off the mesh) the path has no corners and the answer is false.
    static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path);
    // The nearest point of the mesh within `maxDistance`.
    static bool SamplePosition(const glm::vec3& point, glm::vec3& onMesh, float maxDistance);
};

// Walks its object along navigation paths to a destination, in game time.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          // metres per second
    float angularSpeed = 360.0f; // degrees per second
    float stoppingDistance = 0.1f;
    int32_t areaMask = kAllAreas;

    bool SetDestination(const glm::vec3& target);
    void ResetPath();
    bool hasPath() const { return !path.corners.empty(); }
    float remainingDistance() const;
    const NavMeshPath& Path() const { return path; }
    static void Describe(TypeInfo<NavMeshAgent>& t);

protected:
    void OnUpdate() override;

private:
    NavMeshPath path;
    size_t next = 0;
};

} // namespace dp
