#include "platform/nav/NavMesh.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveFile.h"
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

struct NavData {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    size_t polygons = 0;
    // A mesh built here: its bake file's bytes, for the ground of `groundKey`, so that a bake of the same
    // ground writes it without building it again. Empty for a mesh taken from a bake, which is on disk
    // already.
    std::string bake;
    uint64_t groundKey = 0;
    ~NavData() { Reset(); }
    void Reset() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        polygons = 0;
        bake.clear();
        groundKey = 0;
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

struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Starts inside out, so the first marked vertex sets both ends and an untouched box can be
    // told apart.
    float walkMin[3] = {1e30f, 1e30f, 1e30f}, walkMax[3] = {-1e30f, -1e30f, -1e30f};

    void Add(const MeshData& mesh, const glm::mat4& toWorld, unsigned char area, float minUpNormal) {
        const int base = static_cast<int>(verts.size() / 3);
        for (const glm::vec3& p : mesh.positions) {
            const glm::vec3 w = glm::vec3(toWorld * glm::vec4(p, 1.0f));
            verts.push_back(w.x);
            verts.push_back(w.y);
            verts.push_back(w.z);
            if (area != RC_NULL_AREA)
                for (int k = 0; k < 3; ++k) {
                    walkMin[k] = std::min(walkMin[k], w[k]);
                    walkMax[k] = std::max(walkMax[k], w[k]);
                }
        }
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const int a = base + int(mesh.indices[i]), b = base + int(mesh.indices[i + 1]),
                      c = base + int(mesh.indices[i + 2]);
            tris.push_back(a);
            tris.push_back(b);
            tris.push_back(c);
            const glm::vec3 va(verts[a * 3], verts[a * 3 + 1], verts[a * 3 + 2]);
            const glm::vec3 vb(verts[b * 3], verts[b * 3 + 1], verts[b * 3 + 2]);
            const glm::vec3 vc(verts[c * 3], verts[c * 3 + 1], verts[c * 3 + 2]);
            const glm::vec3 n = glm::cross(vb - va, vc - va);
            const float len = glm::length(n);
            // Steep faces are walls whatever their mark.
            areas.push_back(len > 0 && n.y / len >= minUpNormal ? area : RC_NULL_AREA);
        }
    }
    bool HasGround() const { return walkMin[0] <= walkMax[0]; }
    void Clear() { // empty, its buffers kept
        verts.clear();
        tris.clear();
        areas.clear();
        std::fill(std::begin(walkMin), std::end(walkMin), 1e30f);
        std::fill(std::begin(walkMax), std::end(walkMax), -1e30f);
    }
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

// Makes the Detour data the live mesh, which owns it from here; freed when it cannot be used, and then the
// mesh in use stays.
bool Install(unsigned char* navData, int navDataSize, std::string& error) {
    NavData fresh;
    fresh.mesh = dtAllocNavMesh();
    if (!fresh.mesh || dtStatusFailed(fresh.mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData); // a tile that could not be added stays the caller's
        return error = "the navigation mesh could not be set up", false;
    }
    fresh.query = dtAllocNavMeshQuery();
    if (!fresh.query || dtStatusFailed(fresh.query->init(fresh.mesh, 2048)))
        return error = "the path query could not be set up", false;
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(fresh.mesh)->getTile(0);
    fresh.polygons = tile && tile->header ? static_cast<size_t>(tile->header->polyCount) : 0;
    NavData& d = Data();
    d.Reset();
    std::swap(d.mesh, fresh.mesh);
    std::swap(d.query, fresh.query);
    d.polygons = fresh.polygons;
    return true;
}

// ---------------------------------------------------------------- bakes

constexpr char kBakeMagic[8] = {'D', 'P', 'N', 'A', 'V', 'M', '0', '1'};
// The bake's own header: the magic, the ground's key and the length of the tile after it.
constexpr size_t kBakeHeader = sizeof kBakeMagic + sizeof(uint64_t) + sizeof(uint32_t);
// Hundreds of times the city's tile; a header announcing more is not read at all.
constexpr uint32_t kMaxBakeBytes = 64u << 20;
// Metres from the origin: no place of a level lies further out, and Detour's distances stay finite within it.
constexpr float kMaxCoordinate = 1e6f;

bool Placeable(float v) {
    return std::isfinite(v) && std::abs(v) <= kMaxCoordinate;
}

// Detour trusts a tile completely: every count in its header sizes a part of the data after it, and every
// index in those parts is followed without a check. So a tile is taken only when its parts fill the data
// exactly and every index, range and number in them is one Detour can follow; otherwise `why` says what does
// not fit. Bakes hold one tile with a bounding-volume tree and no off-mesh links; anything else was not
// written by a bake.
bool CheckTile(const unsigned char* data, size_t size, std::string& why) {
    auto bad = [&](const std::string& what) { return why = what, false; };
    if (size < sizeof(dtMeshHeader)) return bad("the tile is shorter than its header");
    const auto& h = *reinterpret_cast<const dtMeshHeader*>(data);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return bad("the tile is not in the navigation library's format");
    const std::pair<const char*, int> counts[] = {{"polygon", h.polyCount},
                                                  {"vertex", h.vertCount},
                                                  {"link", h.maxLinkCount},
                                                  {"detail mesh", h.detailMeshCount},
                                                  {"detail vertex", h.detailVertCount},
                                                  {"detail triangle", h.detailTriCount},
                                                  {"tree node", h.bvNodeCount},
                                                  {"off-mesh link", h.offMeshConCount}};
    for (const auto& [name, n] : counts)
        if (n < 0) return bad(std::string("its ") + name + " count is " + std::to_string(n));
    const auto align4 = [](int64_t n) { return (n + 3) & ~int64_t(3); };
    int64_t end = align4(sizeof(dtMeshHeader));
    const auto part = [&](size_t item, int count) {
        const int64_t at = end;
        end += align4(int64_t(item) * count);
        return data + at;
    };
    const auto* verts = reinterpret_cast<const float*>(part(sizeof(float) * 3, h.vertCount));
    const auto* polys = reinterpret_cast<const dtPoly*>(part(sizeof(dtPoly), h.polyCount));
    part(sizeof(dtLink), h.maxLinkCount); // written by Detour as it links the polygons
    const auto* details =
        reinterpret_cast<const dtPolyDetail*>(part(sizeof(dtPolyDetail), h.detailMeshCount));
    const auto* detailVerts = reinterpret_cast<const float*>(part(sizeof(float) * 3, h.detailVertCount));
    const auto* detailTris = part(4, h.detailTriCount);
    const auto* nodes = reinterpret_cast<const dtBVNode*>(part(sizeof(dtBVNode), h.bvNodeCount));
    part(sizeof(dtOffMeshConnection), h.offMeshConCount);
    if (end != static_cast<int64_t>(size))
        return bad("its counts call for " + std::to_string(end) + " bytes of tile, and it has " +
                   std::to_string(size));

    // Polygon references keep 16 bits for the polygon, and vertices are indexed by 16 bits.
    if (h.polyCount < 1 || h.polyCount > 0xffff)
        return bad("it has " + std::to_string(h.polyCount) + " polygons");
    if (h.vertCount < 3 || h.vertCount > 0xffff)
        return bad("it has " + std::to_string(h.vertCount) + " vertices");
    // At most every edge linked, and each portal twice over.
    if (h.maxLinkCount < 1 || h.maxLinkCount > h.polyCount * DT_VERTS_PER_POLYGON * 3)
        return bad("it has room for " + std::to_string(h.maxLinkCount) + " links");
    if (h.detailMeshCount != h.polyCount) return bad("its polygons and detail meshes differ in number");
    if (h.bvNodeCount > 2 * h.polyCount) return bad("its tree has more nodes than its polygons need");
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return bad("it has off-mesh links");
    for (float v : {h.walkableHeight, h.walkableRadius, h.walkableClimb})
        if (!std::isfinite(v) || v < 0) return bad("its walker's size is not a size");
    for (int k = 0; k < 3; ++k) {
        if (!Placeable(h.bmin[k]) || !Placeable(h.bmax[k]) || h.bmin[k] > h.bmax[k])
            return bad("its bounds are not a box");
        // Queries walk the grid of tiles as wide as this one over their box: a sliver of a tile makes that
        // grid endless. A bake's ground reaches a metre past its walkable edge on every side.
        if (k != 1 && h.bmax[k] - h.bmin[k] < 1.0f) return bad("its bounds are narrower than any ground");
        // Query boxes are quantised into 16 bits within the bounds.
        if (h.bvNodeCount > 0 && !(std::isfinite(h.bvQuantFactor) && h.bvQuantFactor > 0 &&
                                   (h.bmax[k] - h.bmin[k]) * h.bvQuantFactor < 65534.0f))
            return bad("its tree's scale does not fit its bounds");
    }
    for (int i = 0; i < 3 * h.vertCount; ++i)
        if (!Placeable(verts[i])) return bad("vertex " + std::to_string(i / 3) + " is not a place");
    for (int i = 0; i < 3 * h.detailVertCount; ++i)
        if (!Placeable(detailVerts[i]))
            return bad("detail vertex " + std::to_string(i / 3) + " is not a place");

    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        const std::string which = "polygon " + std::to_string(i);
        if (p.getType() != DT_POLYTYPE_GROUND || p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)
            return bad(which + " is not a ground polygon");
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return bad(which + " names a vertex it does not have");
            const unsigned short n = p.neis[j];
            // 0 is a wall; a neighbour in the tile is its index + 1; an edge to another tile its side of
            // eight.
            if ((n & DT_EXT_LINK) ? (n & ~DT_EXT_LINK) >= 8 : n > h.polyCount)
                return bad(which + " names a neighbour it does not have");
        }
        // Heights come from the detail triangles, and the nearest point from their edges on the polygon's
        // border: Detour needs at least one of each.
        const dtPolyDetail& d = details[i];
        if (int64_t(d.vertBase) + d.vertCount > h.detailVertCount ||
            int64_t(d.triBase) + d.triCount > h.detailTriCount || d.triCount == 0)
            return bad(which + "'s detail lies outside the detail data");
        bool border = false;
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = detailTris + (int64_t(d.triBase) + t) * 4;
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= p.vertCount + d.vertCount || tri[k] == tri[(k + 1) % 3])
                    return bad(which + " has a detail triangle that is not a triangle of it");
            for (int k = 0; k < 3; ++k)
                border = border || (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY);
        }
        if (!border) return bad(which + "'s detail has no edge on its border");
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        // A leaf names a polygon; any other node how far to skip past its subtree.
        const int64_t index = nodes[i].i;
        if (index >= 0 ? index >= h.polyCount : i - index > h.bvNodeCount)
            return bad("tree node " + std::to_string(i) + " points outside the tile");
    }
    return true;
}

// What the mesh is cut from, to the millimetre (so the last bit of a float's rounding does not count), with
// the cutting settings. A word at a time: it is worked out at every load, over some hundred thousand numbers.
uint64_t GroundKey(const Soup& soup) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](int64_t v) {
        h = (h ^ static_cast<uint64_t>(v)) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    };
    for (float v : soup.verts)
        mix(std::llround(v * 1000.0));
    for (int i : soup.tris)
        mix(i);
    for (unsigned char a : soup.areas)
        mix(a);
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

// Makes the mesh of `soup` the mesh in use and keeps its bake. False with `error` (and the mesh as it was)
// when there is none to make.
bool MakeFrom(const Soup& soup, std::string& error) {
    if (!soup.HasGround()) return error = "there is no walkable ground", false;
    int size = 0;
    unsigned char* data = MakeData(soup, size, error);
    if (!data) return false;
    const uint64_t key = GroundKey(soup);
    const uint32_t length = static_cast<uint32_t>(size);
    // Copied before Detour takes the tile: linking it writes into it.
    std::string bake(kBakeMagic, sizeof kBakeMagic);
    bake.append(reinterpret_cast<const char*>(&key), sizeof key);
    bake.append(reinterpret_cast<const char*>(&length), sizeof length);
    bake.append(reinterpret_cast<const char*>(data), length);
    if (!Install(data, size, error)) return false;
    Data().bake = std::move(bake);
    Data().groundKey = key;
    return true;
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

bool NavMesh::Build(std::string* error) {
    Clear();
    std::string err;
    MakeFrom(GatherNow(), err);
    if (!err.empty() && error) *error = err;
    return err.empty();
}

bool NavMesh::Bake(const std::string& file, std::string* error) {
    const Soup soup = GatherNow();
    std::string err;
    const NavData& d = Data();
    if (d.bake.empty() || !soup.HasGround() || d.groundKey != GroundKey(soup)) MakeFrom(soup, err);
    if (err.empty()) err = WriteFileAtomic(file, d.bake);
    if (!err.empty() && error) *error = err;
    return err.empty();
}

bool NavMesh::LoadBaked(const std::string& file, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return fail("there is no bake at " + file);
    // Reading a folder throws from inside the stream, and a device or pipe never ends.
    if (!fs::is_regular_file(status)) return fail(file + " is not a file");
    const uintmax_t fileSize = fs::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) return fail(file + " cannot be read");
    char head[kBakeHeader];
    if (fileSize < kBakeHeader || !in.read(head, kBakeHeader) ||
        std::memcmp(head, kBakeMagic, sizeof kBakeMagic) != 0)
        return fail(file + " is not a navigation bake");
    uint64_t key = 0;
    uint32_t length = 0;
    std::memcpy(&key, head + sizeof kBakeMagic, sizeof key);
    std::memcpy(&length, head + sizeof kBakeMagic + sizeof key, sizeof length);
    if (length > kMaxBakeBytes)
        return fail(file + " announces " + std::to_string(length) +
                    " bytes of tile, more than any bake holds");
    if (length == 0 || fileSize != kBakeHeader + length) return fail(file + " is cut short or overlong");
    // The ground is gathered into the same buffers each load: a city's worth of fresh pages costs more
    // than the gathering.
    thread_local Soup ground;
    ground.Clear();
    Gather(ground, std::cos(glm::radians(NavMesh::settings.agentMaxSlope)));
    if (key != GroundKey(ground)) return fail(file + " was baked from other ground than is loaded");
    auto* data = static_cast<unsigned char*>(dtAlloc(length, DT_ALLOC_PERM));
    if (!data) return fail("no memory for " + file);
    std::string err;
    if (!in.read(reinterpret_cast<char*>(data), length)) {
        err = file + " is cut short or overlong"; // it shrank since its size was taken
    } else if (!CheckTile(data, length, err)) {
        err = file + " holds a broken tile: " + err;
    } else if (!Install(data, static_cast<int>(length), err)) {
        return fail(file + ": " + err); // freed by Install
    } else {
        return true;
    }
    dtFree(data);
    return fail(err);
}

std::string NavMesh::BakeFile(const std::string& sceneName) {
    return Engine::Get().ContentRoot() + "/navmesh/" + sceneName + ".navmesh";
}

bool NavMesh::Prepare(const std::string& sceneName) {
    const std::string file = BakeFile(sceneName);
    std::string why;
    if (LoadBaked(file, &why)) return true;
    // A scene without a bake is built quietly; one whose bake is there and not taken says why once.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        Log::Warning("The navigation bake is not used: " + why + "; the mesh is built from the scene");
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
