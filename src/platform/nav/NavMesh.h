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

// The navigation mesh of the loaded scenes, made from the static colliders of every loaded scene when a scene
// with marked ground activates (and dropped when one without activates). A scene's mesh can be baked into
// content (content/navmesh/NAME.navmesh, by the nav_bake tool): the bake is used when the ground it was made
// from is the ground loaded now, and otherwise the mesh is built afresh.
class NavMesh {
public:
    static inline NavMeshSettings settings;

    // Builds from what is loaded now. False (and no mesh) when there is no walkable ground.
    static bool Build(std::string* error = nullptr);
    // Writes the bake of what is loaded now to `file` (through the atomic writer) and leaves that mesh in
    // use; the mesh is built unless the one in use was built here from this very ground (as a scene's
    // activation does when its bake does not fit). False with `error`, the old file untouched, when there is
    // no ground or the file cannot be written.
    static bool Bake(const std::string& file, std::string* error = nullptr);
    // Takes the mesh from a bake. False (and the mesh as it was) when the file is missing, not a file or
    // unreadable, was baked from other ground than is loaded now, or holds a tile whose counts, sizes or
    // indices do not fit its data; `why` says which, naming the file. Reads no more than the bake announces.
    static bool LoadBaked(const std::string& file, std::string* why = nullptr);
    // What a scene's activation does: the scene's bake when it fits, else a fresh build (with one warning
    // naming the file when a bake is there and not used). True when the bake was used.
    static bool Prepare(const std::string& sceneName);
    static std::string BakeFile(const std::string& sceneName);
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
