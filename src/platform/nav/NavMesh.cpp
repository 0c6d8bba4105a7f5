/*
 * Cuts a navigation mesh from the static colliders of the loaded scenes, holds it for queries, and
 * walks agents along the paths found on it. When a scene activates, the engine system here either
 * clears the mesh or tries a bake first and a fresh build second. Both ways gather the same
 * triangle soup: a build feeds it to Recast, a bake is accepted by comparing hashes. Both end in
 * Install, which fills the one shared NavData that the queries read. Agents keep their own copy of
 * the corners, so a walk under way does not read the mesh again.
 */
#include "platform/nav/NavMesh.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Mesh.h"
#include "platform/physics/Collider.h"

namespace dp {

namespace {

// Sizes the stack arrays in CalculatePath. Detour cuts a longer corridor off before its end
// polygon, so such a path is reported as Partial.
constexpr int kMaxPolys = 512;
// Half sizes of the box searched around a path's end points: 2 to each side, 4 up and down. A
// point further from the mesh fails the query.
constexpr float kSearchExtents[3] = {2.0f, 4.0f, 2.0f};

// Owner of the live mesh and its query. Both pointers are set or both are null once Install or
// Reset has returned.
struct NavData {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    size_t polygons = 0;
    ~NavData() { Reset(); }
    void Reset() {
        // The query goes first because it points into the mesh. Both calls accept null, so Reset
        // may run at any time, also twice.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        polygons = 0;
    }
};

// Made on first use, so it does not depend on the order in which static objects are initialised.
NavData& Data() {
    static NavData data;
    return data;
}

// Recast's area ids: 0 is no ground; each kind of ground gets its own id and a flag bit for the filter.
unsigned char AreaId(NavArea a) {
    // Walkable (0) becomes 1 and Road (2) becomes 3, which keeps 0 free for Recast's null area.
    return a == NavArea::NotWalkable ? RC_NULL_AREA : static_cast<unsigned char>(int(a) + 1);
}
// Undoes the shift of AreaId, so the bit equals 1 << kind as path queries expect: Road has id 3
// and gets 1 << 2 = 4.
unsigned short AreaFlag(unsigned char id) {
    return id == RC_NULL_AREA ? 0 : static_cast<unsigned short>(1u << (id - 1));
}

// Triangles in world space, as flat arrays for Recast: three floats a vertex, three indices a
// triangle and one area a triangle. The walk box covers the vertices of marked colliders and
// leaves obstacles out.
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Starts inside out, so the first marked vertex sets both ends and an untouched box can be
    // told apart.
    float walkMin[3] = {1e30f, 1e30f, 1e30f}, walkMax[3] = {-1e30f, -1e30f, -1e30f};

    // Appends one mesh. Its indices start at 0, so they are moved up by the number of vertices
    // already held: with 24 in place, index 3 becomes 27.
    void Add(const MeshData& mesh, const glm::mat4& toWorld, unsigned char area, float minUpNormal) {
        const int base = static_cast<int>(verts.size() / 3);
        for (const glm::vec3& p : mesh.positions) {
            const glm::vec3 w = glm::vec3(toWorld * glm::vec4(p, 1.0f));
            verts.insert(verts.end(), {w.x, w.y, w.z});
            if (area != RC_NULL_AREA)
                for (int k = 0; k < 3; ++k) {
                    walkMin[k] = std::min(walkMin[k], w[k]);
                    walkMax[k] = std::max(walkMax[k], w[k]);
                }
        }
        // The bound drops an incomplete triangle at the end of the index list.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const int a = base + int(mesh.indices[i]), b = base + int(mesh.indices[i + 1]),
                      c = base + int(mesh.indices[i + 2]);
            tris.insert(tris.end(), {a, b, c});
            // Read back from `verts`, so the normal is that of the transformed face and the slope
            // counts the object's rotation and scale.
            const glm::vec3 va(verts[a * 3], verts[a * 3 + 1], verts[a * 3 + 2]);
            const glm::vec3 vb(verts[b * 3], verts[b * 3 + 1], verts[b * 3 + 2]);
            const glm::vec3 vc(verts[c * 3], verts[c * 3 + 1], verts[c * 3 + 2]);
            const glm::vec3 n = glm::cross(vb - va, vc - va);
            // A triangle without area has length 0; it is tested before the division and becomes
            // no ground.
            const float len = glm::length(n);
            // Steep faces are walls whatever their mark.
            areas.push_back(len > 0 && n.y / len >= minUpNormal ? area : RC_NULL_AREA);
        }
    }
    // True as soon as a marked collider gave a vertex, even if its faces are too steep; MakeData
    // then ends with no polygons and reports that.
    bool HasGround() const { return walkMin[0] <= walkMax[0]; }
};

// The ground kind of a collider: the nearest mark on its object or above it.
unsigned char AreaOf(const Collider& c) {
    // Disabled marks are passed over and the search goes on upwards. A NotWalkable mark ends it,
    // so a child can be taken out of its parent's ground.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (auto* a = t->gameObject()->GetComponent<NavMeshArea>(); a && a->isActiveAndEnabled())
            return AreaId(a->area);
    return RC_NULL_AREA;
}

// Adds the solid colliders of active objects to the soup. Triggers do not block, and colliders
// with a rigidbody can move away from where the mesh was cut, so both are left out.
void Gather(Soup& soup, float minUpNormal) {
    Engine::Get().ForEachObject([&](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        for (auto& comp : go.Components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || !c->isActiveAndEnabled() || c->isTrigger || c->attachedRigidbody()) continue;
            const ColliderShape s = c->Shape();
            const glm::mat4 world = go.transform.LocalToWorld();
            const unsigned char area = AreaOf(*c);
            // The products below apply from right to left: scale the primitive, turn it, move it
            // to the collider's centre, then take it to world space.
            const glm::mat4 offset = glm::translate(glm::mat4(1.0f), s.center);
            switch (s.kind) {
            case ColliderShape::Kind::None:
                break;
            case ColliderShape::Kind::Box:
                soup.Add(PrimitiveMeshData(PrimitiveMesh::Cube),
                         world * offset * glm::scale(glm::mat4(1.0f), s.size), area, minUpNormal);
                break;
            case ColliderShape::Kind::Sphere:
                soup.Add(PrimitiveMeshData(PrimitiveMesh::Sphere),
                         world * offset * glm::scale(glm::mat4(1.0f), glm::vec3(2 * s.radius)), area,
                         minUpNormal);
                break;
            case ColliderShape::Kind::Capsule: {
                // Near enough for an obstacle: the capsule's mesh stretched to its size, then turned onto its
                // axis.
                glm::mat4 turn(1.0f);
                // The capsule mesh stands along y: a quarter turn about z lays it along x, one
                // about x lays it along z, and axis 1 needs none.
                if (s.axis == 0) turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1));
                if (s.axis == 2) turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
                // A radius of 0.5 and a height of 2 give a scale of 1 on each axis.
                const glm::vec3 k(2 * s.radius, s.height * 0.5f, 2 * s.radius);
                soup.Add(PrimitiveMeshData(PrimitiveMesh::Capsule),
                         world * offset * turn * glm::scale(glm::mat4(1.0f), k), area, minUpNormal);
                break;
            }
            case ColliderShape::Kind::Mesh:
                if (s.mesh) soup.Add(*s.mesh, world, area, minUpNormal);
                break;
            }
        }
    });
}

// Holds Recast's intermediate results so that each early return in MakeData frees whatever was
// made up to then.
struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// The Detour data of the mesh cut from `soup`, allocated with dtAlloc; null with `error` when it cannot be
// made.
unsigned char* MakeData(const Soup& soup, int& size, std::string& error) {
    const NavMeshSettings& s = NavMesh::settings;
    rcContext ctx(false);
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Lengths become whole cells, rounded to the cautious side: height and radius up, climb down.
    // The default settings give 18 cells of height, 4 of climb and 1 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Counted in cells: at the default 0.3 cell, 64 cells are 5.76 square units and 400 are 36.
    // Smaller isolated regions are dropped, and regions below the second size are merged into
    // neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour's own limit; dtCreateNavMeshData refuses polygons with more corners.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    // Only the ground and what stands on it matter: obstacles are clipped to the ground's box.
    for (int k = 0; k < 3; ++k) {
        cfg.bmin[k] = soup.walkMin[k] - 1.0f;
        cfg.bmax[k] = soup.walkMax[k] + 1.0f;
    }
    // Replaces the loop's upper margin. Without the agent's height on top, a ceiling above the
    // highest ground would be clipped away and its low headroom missed.
    cfg.bmax[1] = soup.walkMax[1] + s.agentHeight + 2.0f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastParts r;
    r.solid = rcAllocHeightfield();
    if (!r.solid ||
        !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return error = "the height field could not be made", nullptr;
    // There is one area for each triangle, so their number is the triangle count.
    const int nverts = static_cast<int>(soup.verts.size() / 3), ntris = static_cast<int>(soup.areas.size());
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), soup.areas.data(), ntris,
                              *r.solid, cfg.walkableClimb))
        return error = "the geometry could not be rasterised", nullptr;
    // The filters must run before the compact field, which keeps walkable spans alone. This one
    // comes first because it adds ground, letting a walker step onto low obstacles within its
    // climb; the next two take ground away at ledges and under low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    r.chf = rcAllocCompactHeightfield();
    if (!r.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf))
        return error = "the compact height field could not be made", nullptr;
    // Pulls the ground back from walls and edges by the agent's radius, so a path can treat the
    // walker as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf))
        return error = "the walkable area could not be eroded", nullptr;
    // The region builder reads the distance field, so that has to exist first. The border is 0
    // because the whole mesh is one tile.
    if (!rcBuildDistanceField(&ctx, *r.chf) ||
        !rcBuildRegions(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return error = "the regions could not be made", nullptr;
    r.contours = rcAllocContourSet();
    if (!r.contours ||
        !rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours))
        return error = "the contours could not be traced", nullptr;
    r.pmesh = rcAllocPolyMesh();
    if (!r.pmesh || !rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.pmesh))
        return error = "the polygons could not be made", nullptr;
    // Adds the finer surface heights that CalculatePath later reads for its corners.
    r.dmesh = rcAllocPolyMeshDetail();
    if (!r.dmesh || !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *r.dmesh))
        return error = "the detail mesh could not be made", nullptr;
    if (r.pmesh->npolys == 0)
        return error = "no walkable ground is left once obstacles are taken away", nullptr;
    // Detour's filter skips polygons whose flags are 0: every ground kind gets its bit.
    for (int i = 0; i < r.pmesh->npolys; ++i)
        r.pmesh->flags[i] = AreaFlag(r.pmesh->areas[i]);

    // These pointers borrow from `r`. Detour copies what it needs into its own block, so the
    // Recast parts may be freed on return.
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof params);
    params.verts = r.pmesh->verts;
    params.vertCount = r.pmesh->nverts;
    params.polys = r.pmesh->polys;
    params.polyAreas = r.pmesh->areas;
    params.polyFlags = r.pmesh->flags;
    params.polyCount = r.pmesh->npolys;
    params.nvp = r.pmesh->nvp;
    params.detailMeshes = r.dmesh->meshes;
    params.detailVerts = r.dmesh->verts;
    params.detailVertsCount = r.dmesh->nverts;
    params.detailTris = r.dmesh->tris;
    params.detailTriCount = r.dmesh->ntris;
    // World units here, unlike the cell counts in `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, r.pmesh->bmin);
    rcVcopy(params.bmax, r.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* navData = nullptr;
    size = 0;
    if (!dtCreateNavMeshData(&params, &navData, &size))
        return error = "the navigation data could not be made", nullptr;
    return navData;
}

// Makes the Detour data the live mesh, which owns it from here; freed when it cannot be used.
bool Install(unsigned char* navData, int navDataSize, std::string& error) {
    // The previous mesh is dropped before the new one is tried, so a failure from here on leaves
    // no mesh.
    NavData& d = Data();
    d.Reset();
    d.mesh = dtAllocNavMesh();
    if (!d.mesh || dtStatusFailed(d.mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData); // a tile that could not be added stays the caller's
        d.Reset();
        return error = "the navigation mesh could not be set up", false;
    }
    // From here the mesh owns the data, so Reset alone frees it on failure.
    d.query = dtAllocNavMeshQuery();
    // The search may hold 2048 nodes. When they run out, Detour returns its best way so far, which
    // CalculatePath reports as Partial.
    if (!d.query || dtStatusFailed(d.query->init(d.mesh, 2048))) {
        d.Reset();
        return error = "the path query could not be set up", false;
    }
    // The cast picks the const overload of getTile, the one Detour makes public. A mesh set up
    // from a single data block has its tile at index 0.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(d.mesh)->getTile(0);
    d.polygons = tile && tile->header ? static_cast<size_t>(tile->header->polyCount) : 0;
    return true;
}

// ---------------------------------------------------------------- bakes

constexpr char kBakeMagic[8] = {'D', 'P', 'N', 'A', 'V', 'M', '0', '1'};

// What the mesh is cut from, to the millimetre (so the last bit of a float's rounding does not count), with
// the cutting settings.
uint64_t GroundKey(const Soup& soup) {
    // The starting value, the multiplier and the order of mixing decide whether existing bakes
    // still match; changing one makes them be refused.
    uint64_t h = 1469598103934665603ull;
    // Takes the eight bytes from the lowest up by shifting, so the hash does not depend on the
    // machine's byte order.
    auto mix = [&](int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint64_t>(v >> (i * 8)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    // Rounding gives 1.0001 and 1.0004 the same 1000. Vertices are mixed in gathering order, so
    // the same ground visited in another order has another key.
    for (float v : soup.verts)
        mix(std::llround(v * 1000.0));
    for (int i : soup.tris)
        mix(i);
    for (unsigned char a : soup.areas)
        mix(a);
    // Covers the adjustable settings. The constants fixed in MakeData are not mixed in, so
    // changing those leaves the key as it was.
    const NavMeshSettings& s = NavMesh::settings;
    for (float v : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope})
        mix(std::llround(v * 1000.0));
    return h;
}

// Build, Bake and LoadBaked share this, so their soups can be compared. The slope limit becomes
// the least upward part of a unit normal: 45 degrees gives about 0.707.
Soup GatherNow() {
    Soup soup;
    Gather(soup, std::cos(glm::radians(NavMesh::settings.agentMaxSlope)));
    return soup;
}

// Looks for marks without gathering triangles. A NotWalkable mark does not count, since it yields
// no ground.
bool HasMarkedGround() {
    bool found = false;
    Engine::Get().ForEachObject([&](GameObject& go) {
        if (!found && go.activeInHierarchy())
            if (auto* a = go.GetComponent<NavMeshArea>();
                a && a->isActiveAndEnabled() && a->area != NavArea::NotWalkable)
                found = true;
    });
    return found;
}

// Makes the mesh as scenes come in.
struct NavSystem : EngineSystem {
    void SceneActivated(Scene& scene) override {
        if (!HasMarkedGround()) return NavMesh::Clear();
        NavMesh::Prepare(scene.name);
    }
};

// Registers the system during static initialisation. It is not deleted here, because the engine
// holds the pointer.
[[maybe_unused]] const bool registered = [] {
    static NavSystem* system = new NavSystem();
    Engine::Get().AddSystem(system);
    return true;
}();

} // namespace

// Starts at the second corner, so a path with none or one has length 0. Corners (0,0,0), (3,0,4)
// and (3,0,10) give 5 + 6 = 11.
float NavMeshPath::Length() const {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

// MakeData and Install fill `err` on each failure, so an empty string means success. The old mesh
// is gone even when the build fails, and `error` is written on failure alone.
bool NavMesh::Build(std::string* error) {
    Clear();
    const Soup soup = GatherNow();
    std::string err;
    int size = 0;
    if (!soup.HasGround())
        err = "there is no walkable ground";
    else if (unsigned char* data = MakeData(soup, size, err))
        Install(data, size, err);
    if (!err.empty() && error) *error = err;
    return err.empty();
}

// Leaves the live mesh alone. The file holds the magic (8 bytes), the ground key (8), the data
// length (4) and then Detour's data, with the numbers in the machine's own byte order.
bool NavMesh::Bake(const std::string& file, std::string* error) {
    const Soup soup = GatherNow();
    std::string err;
    int size = 0;
    unsigned char* data = soup.HasGround() ? MakeData(soup, size, err) : nullptr;
    if (!soup.HasGround()) err = "there is no walkable ground";
    if (data) {
        const uint64_t key = GroundKey(soup);
        const uint32_t length = static_cast<uint32_t>(size);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(kBakeMagic, sizeof kBakeMagic);
        out.write(reinterpret_cast<const char*>(&key), sizeof key);
        out.write(reinterpret_cast<const char*>(&length), sizeof length);
        out.write(reinterpret_cast<const char*>(data), size);
        // A file that could not be opened also ends here: the writes do nothing and the stream
        // stays failed.
        if (!out.flush()) err = "could not write " + file;
        // The data never goes to Install, so it is still ours to free.
        dtFree(data);
    }
    if (!err.empty() && error) *error = err;
    return err.empty();
}

// The checks run from cheap to costly, and the live mesh is not touched before Install.
bool NavMesh::LoadBaked(const std::string& file, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("there is no bake at " + file);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr size_t kHeader = sizeof kBakeMagic + sizeof(uint64_t) + sizeof(uint32_t);
    uint64_t key = 0;
    uint32_t length = 0;
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kBakeMagic, sizeof kBakeMagic) != 0)
        return fail(file + " is not a navigation bake");
    // Copied out because the character buffer promises no alignment for wider integers.
    std::memcpy(&key, bytes.data() + sizeof kBakeMagic, sizeof key);
    std::memcpy(&length, bytes.data() + sizeof kBakeMagic + sizeof key, sizeof length);
    // The size must match exactly: a length of 1000 needs a file of 1020 bytes.
    if (bytes.size() != kHeader + length || length == 0) return fail(file + " is cut short or overlong");
    if (key != GroundKey(GatherNow())) return fail(file + " was baked from other ground than is loaded");
    // Has to come from dtAlloc, since Detour will release it with its own dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(length, DT_ALLOC_PERM));
    if (!data) return fail("no memory for " + file);
    std::memcpy(data, bytes.data() + kHeader, length);
    std::string err;
    if (!Install(data, static_cast<int>(length), err)) return fail(file + ": " + err);
    return true;
}

std::string NavMesh::BakeFile(const std::string& sceneName) {
    return Engine::Get().ContentRoot() + "/navmesh/" + sceneName + ".navmesh";
}

// False does not mean there is no mesh: a successful fresh build also answers false, so ask
// IsBuilt for that.
bool NavMesh::Prepare(const std::string& sceneName) {
    if (LoadBaked(BakeFile(sceneName))) return true;
    std::string error;
    if (!Build(&error)) Log::Error("The navigation mesh could not be built: " + error);
    return false;
}

void NavMesh::Clear() {
    Data().Reset();
}
// The query is made last and dropped together with the mesh, so it alone tells that both are
// ready.
bool NavMesh::IsBuilt() {
    return Data().query != nullptr;
}
size_t NavMesh::PolygonCount() {
    return Data().polygons;
}

// Uses Detour's default filter, so ground of each kind counts. `onMesh` may be written even when
// the answer is false.
bool NavMesh::SamplePosition(const glm::vec3& point, glm::vec3& onMesh, float maxDistance) {
    NavData& d = Data();
    if (!d.query) return false;
    dtQueryFilter filter;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Finding nothing is no failure to Detour, it just leaves the reference 0; hence the second
    // test.
    if (dtStatusFailed(d.query->findNearestPoly(&point.x, ext, &filter, &ref, nearest)) || !ref) return false;
    onMesh = glm::vec3(nearest[0], nearest[1], nearest[2]);
    // The search box reaches further at its corners than `maxDistance`: with 1, a point off by 0.9
    // on each axis is inside the box but 1.56 away, and is refused here.
    return glm::distance(onMesh, point) <= maxDistance;
}

// The path is cleared first, so a failure leaves it empty and Invalid, or Partial when the target
// is cut off.
bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path) {
    path.Clear();
    NavData& d = Data();
    if (!d.query) return false;
    dtQueryFilter filter;
    // Keeps the low 16 bits, the width of Detour's flags: kAllAreas (-1) becomes 0xffff, and 4
    // allows Road alone. The end points use the same filter, so they land on permitted ground.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(d.query->findNearestPoly(&from.x, kSearchExtents, &filter, &startRef, start)) ||
        !startRef)
        return false;
    if (dtStatusFailed(d.query->findNearestPoly(&to.x, kSearchExtents, &filter, &endRef, end)) || !endRef)
        return false;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    const dtStatus status =
        d.query->findPath(startRef, endRef, start, end, &filter, polys, &npolys, kMaxPolys);
    if (dtStatusFailed(status) || npolys == 0) return false;
    if (polys[npolys - 1] != endRef) {
        // Detour answers the way to the nearest reachable place; the target itself cannot be reached.
        path.status = NavMeshPathStatus::Partial;
        return false;
    }
    float straight[kMaxPolys * 3];
    dtPolyRef refs[kMaxPolys];
    int ncorners = 0;
    // Pulls the corridor of polygons tight into corners, each with the polygon it enters.
    if (dtStatusFailed(d.query->findStraightPath(start, end, polys, npolys, straight, nullptr, refs,
                                                 &ncorners, kMaxPolys)))
        return false;
    for (int i = 0; i < ncorners; ++i) {
        float* p = &straight[i * 3];
        // Corners come at the coarse polygon's height; the detail mesh knows the ground's.
        float h = 0;
        // The end corner has reference 0 and keeps its height, as does a corner whose height
        // lookup fails.
        if (refs[i] && dtStatusSucceed(d.query->getPolyHeight(refs[i], p, &h))) p[1] = h;
        path.corners.emplace_back(p[0], p[1], p[2]);
    }
    path.status = NavMeshPathStatus::Complete;
    return !path.corners.empty();
}

void NavMeshArea::Describe(TypeInfo<NavMeshArea>& t) {
    t.Field("area", &NavMeshArea::area);
}

// ---------------------------------------------------------------- agent

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    next = 1;
    return NavMesh::CalculatePath(transform().position(), target, areaMask, path);
}

void NavMeshAgent::ResetPath() {
    path.Clear();
    next = 0;
}

// Straight to the next corner, then along the remaining legs: 2 to that corner and 5 beyond it
// make 7. Without a path it is 0, the same as on arrival.
float NavMeshAgent::remainingDistance() const {
    if (path.corners.empty() || next >= path.corners.size()) return 0;
    float sum = glm::distance(transform().position(), path.corners[next]);
    for (size_t i = next + 1; i < path.corners.size(); ++i)
        sum += glm::distance(path.corners[i - 1], path.corners[i]);
    return sum;
}

void NavMeshAgent::OnUpdate() {
    if (path.corners.empty()) return;
    // The distance allowed this frame: 3.5 a second over 0.02 s is 0.07. The loop spends it across
    // corners, so a corner 0.05 away leaves 0.02 for the next leg and speed is not lost at bends.
    float budget = speed * Time::deltaTime;
    glm::vec3 pos = transform().position();
    while (budget > 0 && next < path.corners.size()) {
        const glm::vec3 target = path.corners[next];
        const glm::vec3 to = target - pos;
        const float dist = glm::length(to);
        const bool last = next + 1 == path.corners.size();
        // The stopping distance holds for the last corner alone; those before it are walked to
        // exactly, so bends are not cut.
        if (last && dist <= stoppingDistance) {
            next = path.corners.size(); // arrived
            break;
        }
        // Also takes a corner at distance 0, which keeps the division below from dividing by zero.
        if (dist <= budget) {
            pos = target;
            budget -= dist;
            ++next;
            continue;
        }
        pos += to / dist * budget;
        budget = 0;
        // The heading ignores height, so the walker stays upright on slopes, and a purely vertical
        // step leaves its rotation alone.
        const glm::vec3 flat(to.x, 0, to.z);
        if (glm::length(flat) > 1e-4f) {
            const glm::quat want = glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0, 1, 0));
            const float maxTurn = glm::radians(angularSpeed) * Time::deltaTime;
            const glm::quat now = transform().rotation();
            const float angle = glm::angle(glm::inverse(now) * want);
            // Turns by no more than the frame's share: 360 degrees a second over 0.02 s is 7.2, so
            // a turn of 90 blends by 0.08. An angle of 0 takes the first branch and is never
            // divided by.
            transform().SetRotation(angle <= maxTurn ? want : glm::slerp(now, want, maxTurn / angle));
        }
    }
    transform().SetPosition(pos);
    // Comes after the move, so the final position is kept while hasPath turns false.
    if (next >= path.corners.size()) ResetPath();
}

void NavMeshAgent::Describe(TypeInfo<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Field("areaMask", &NavMeshAgent::areaMask);
    t.Method("ResetPath", &NavMeshAgent::ResetPath);
}

DP_COMPONENT(NavMeshArea);
DP_COMPONENT(NavMeshAgent);

} // namespace dp
