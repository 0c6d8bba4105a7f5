#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <glm/glm.hpp>

namespace dp {

// The built-in shapes every renderer and collider understands. Content names them in lower case.
enum class PrimitiveMesh : int32_t { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// Triangles in the object's local space. Each triangle (a, b, c) winds so that cross(b - a, c - a) points
// out of the surface, which is the side that is drawn and walked on.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices; // three per triangle
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

// Sizes: cube 1 on each side, sphere diameter 1, capsule and cylinder 2 high and 1 across (along y), plane 1
// by 1 in the x-z plane facing up, quad 1 by 1 in the x-y plane facing -z. All centred on the origin.
const MeshData& PrimitiveMeshData(PrimitiveMesh kind);

// "cube", "sphere", "capsule", "cylinder", "plane", "quad".
std::optional<PrimitiveMesh> ParsePrimitiveMesh(const std::string& name);
const char* PrimitiveMeshName(PrimitiveMesh kind);

} // namespace dp
