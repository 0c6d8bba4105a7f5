#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"

namespace dp {

// Draws one of the built-in meshes with the object's transform and its own material.
class MeshRenderer : public Component {
public:
    std::string mesh = "cube"; // see PrimitiveMesh
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    // The mesh kind; an unknown name (reported when the object wakes) draws a cube.
    PrimitiveMesh Mesh() const;
    const MeshData& Geometry() const { return PrimitiveMeshData(Mesh()); }
    void SetMesh(PrimitiveMesh kind) { mesh = PrimitiveMeshName(kind); }
    // Copies `m` into this renderer; nothing else shares it.
    void SetMaterial(const Material& m) { material = m; }
    static void Describe(TypeInfo<MeshRenderer>& t);

protected:
    void OnCreate() override;
};

// A piece of a figure's clothing: a renderer whose material slot the game dresses (passengers' tops and
// bottoms).
class ClothingRenderer : public MeshRenderer {
public:
    enum class Slot : int32_t { Top, Bottom };
    Slot slot = Slot::Top;
    static void Describe(TypeInfo<ClothingRenderer>& t);
};

// A polyline through a list of points (routes, paths), drawn as a flat ribbon `width` wide.
class LineRenderer : public Component {
public:
    std::vector<glm::vec3> positions;
    float width = 0.5f;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool useWorldSpace = true; // false: points are in the object's local space
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& point); // out-of-range indices are ignored
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& points) { positions = points; }
    // The points in world space, whichever space they are kept in.
    std::vector<glm::vec3> WorldPositions() const;
    static void Describe(TypeInfo<LineRenderer>& t);
};

} // namespace dp
