/*
 * Builds the vertex data of the six built-in shapes and maps the shapes to and from their names.
 * The cube and the two flat shapes lay out their faces directly, while sphere, capsule and
 * cylinder give a profile of rings that `Revolve` sweeps around y. All go through `Builder`, which
 * settles the winding and measures the bounds.
 */
#include "platform/graphics/Mesh.h"
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace dp {

namespace {

// Collects one mesh. Vertices come first, since `Triangle` reads their positions by index;
// `Finish` comes last and moves the data out, leaving the builder spent.
struct Builder {
    MeshData m;
    uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<uint32_t>(m.positions.size() - 1);
    }
    // Adds (a, b, c) turned, if needed, so that it faces along `outward`.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, glm::vec3 outward) {
        const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    MeshData Finish() {
        if (!m.positions.empty()) {
            m.boundsMin = m.boundsMax = m.positions[0];
            for (auto& p : m.positions) {
                m.boundsMin = glm::min(m.boundsMin, p);
                m.boundsMax = glm::max(m.boundsMax, p);
            }
        }
        return std::move(m);
    }
};

// Each face gets its own four vertices, 24 in all, because a corner shared by three faces needs
// three different normals.
MeshData Cube() {
    Builder b;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[axis] * sign;
            // Here u x v is the positive axis, so faces with sign -1 wind backwards and rely on
            // `Triangle` to turn them.
            const glm::vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            uint32_t i[4];
            const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k)
                i[k] =
                    b.Vertex(0.5f * (n + corners[k].x * u + corners[k].y * v), n, (corners[k] + 1.0f) * 0.5f);
            b.Triangle(i[0], i[1], i[2], n);
            b.Triangle(i[0], i[2], i[3], n);
        }
    return b.Finish();
}

// `u` and `v` span the square and `n` is the side it faces. For the quad u x v is +z but `n` is
// -z, so `Triangle` turns both halves.
MeshData Flat(glm::vec3 u, glm::vec3 v, glm::vec3 n) {
    Builder b;
    uint32_t i[4];
    const glm::vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int k = 0; k < 4; ++k)
        i[k] = b.Vertex(corners[k].x * u + corners[k].y * v, n, corners[k] + 0.5f);
    b.Triangle(i[0], i[1], i[2], n);
    b.Triangle(i[0], i[2], i[3], n);
    return b.Finish();
}

// A surface of revolution about y: rings from bottom to top, each given by its height and radius.
MeshData Revolve(const std::vector<std::array<float, 2>>& rings, int segments, bool capEnds) {
    Builder b;
    const float tau = glm::two_pi<float>();
    std::vector<std::vector<uint32_t>> ids(rings.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        // One vertex more than there are segments: the last sits at the seam with the first but
        // carries u = 1 instead of 0, so the texture doesn't run backwards there.
        for (int s = 0; s <= segments; ++s) {
            const float a = tau * s / segments;
            const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
            const glm::vec3 p = dir * rings[r][1] + glm::vec3(0, rings[r][0], 0);
            // Normals of the side: from the slope between neighbouring rings.
            const size_t lo = r == 0 ? 0 : r - 1, hi = r + 1 < rings.size() ? r + 1 : r;
            const float dy = rings[hi][0] - rings[lo][0], dr = rings[hi][1] - rings[lo][1];
            // The side's tangent turned by a right angle. For the cylinder dy = 2 and dr = 0,
            // which gives `dir` itself. Rings listed from top to bottom would make dy negative and
            // point the normals inward.
            const glm::vec3 slope = dir * dy - glm::vec3(0, dr, 0);
            const glm::vec3 n = glm::length(slope) > 1e-6f ? glm::normalize(slope) : dir;
            ids[r].push_back(b.Vertex(p, n, {float(s) / segments, float(r) / (rings.size() - 1)}));
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = ids[r][s], c = ids[r][s + 1], d = ids[r + 1][s], e = ids[r + 1][s + 1];
            const auto& n = b.m.normals;
            // The summed corner normals tell `Triangle` which way is out. A half whose ring edge
            // has no length is left out below.
            const glm::vec3 out = n[a] + n[c] + n[d] + n[e];
            if (b.m.positions[a] != b.m.positions[c]) b.Triangle(a, c, e, out);
            if (b.m.positions[d] != b.m.positions[e]) b.Triangle(a, e, d, out);
        }
    // Caps need their own rim vertices, since their normals point straight along y, unlike those
    // of the side.
    if (capEnds)
        for (size_t r : {size_t(0), rings.size() - 1}) {
            const glm::vec3 n(0, r == 0 ? -1.0f : 1.0f, 0);
            const uint32_t centre = b.Vertex({0, rings[r][0], 0}, n, {0.5f, 0.5f});
            std::vector<uint32_t> rim;
            for (int s = 0; s <= segments; ++s) {
                const float a = tau * s / segments;
                rim.push_back(b.Vertex({std::sin(a) * rings[r][1], rings[r][0], std::cos(a) * rings[r][1]}, n,
                                       {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}));
            }
            for (int s = 0; s < segments; ++s)
                b.Triangle(centre, rim[s], rim[s + 1], n);
        }
    return b.Finish();
}

MeshData Sphere() {
    std::vector<std::array<float, 2>> rings;
    const int stacks = 12;
    for (int i = 0; i <= stacks; ++i) {
        // Runs from -90 to 90 degrees in 13 rings; i = 9 is 45 degrees, with height and radius
        // both about 0.354.
        const float a = glm::pi<float>() * (float(i) / stacks - 0.5f);
        rings.push_back({0.5f * std::sin(a), 0.5f * std::cos(a)});
    }
    return Revolve(rings, 16, false);
}

MeshData Capsule() {
    std::vector<std::array<float, 2>> rings;
    const int half = 6;
    for (int i = 0; i <= half; ++i) {
        const float a = glm::half_pi<float>() * (float(i) / half - 1.0f);
        rings.push_back({-0.5f + 0.5f * std::sin(a), 0.5f * std::cos(a)});
    }
    // The lower half ends at y = -0.5 and the upper starts at y = 0.5, both with radius 0.5, so
    // the band between those rings is the straight part.
    for (int i = 0; i <= half; ++i) {
        const float a = glm::half_pi<float>() * float(i) / half;
        rings.push_back({0.5f + 0.5f * std::sin(a), 0.5f * std::cos(a)});
    }
    return Revolve(rings, 16, false);
}

MeshData Cylinder() {
    return Revolve({{-1.0f, 0.5f}, {1.0f, 0.5f}}, 16, true);
}

} // namespace

const MeshData& PrimitiveMeshData(PrimitiveMesh kind) {
    // Entries follow the order of `PrimitiveMesh`, which indexes them, and `kNames` must keep the
    // same order. All are built on the first call and live until the program ends, so callers can
    // hold on to the reference.
    static const MeshData meshes[] = {Cube(),
                                      Sphere(),
                                      Capsule(),
                                      Cylinder(),
                                      Flat({1, 0, 0}, {0, 0, -1}, {0, 1, 0}),
                                      Flat({1, 0, 0}, {0, 1, 0}, {0, 0, -1})};
    return meshes[static_cast<int>(kind)];
}

namespace {
constexpr const char* kNames[] = {"cube", "sphere", "capsule", "cylinder", "plane", "quad"};
}

std::optional<PrimitiveMesh> ParsePrimitiveMesh(const std::string& name) {
    // The match is exact, so "Cube" finds nothing. The 6 has to grow with `kNames`.
    for (int i = 0; i < 6; ++i)
        if (name == kNames[i]) return static_cast<PrimitiveMesh>(i);
    return std::nullopt;
}

const char* PrimitiveMeshName(PrimitiveMesh kind) {
    return kNames[static_cast<int>(kind)];
}

} // namespace dp
