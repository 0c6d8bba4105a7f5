/*
 * Resolves mesh names to built-in shapes, keeps the points of lines, and lists the fields of
 * materials and renderers for reflection. A mesh is stored as text and parsed at each Mesh() call,
 * so a changed name needs no refresh. A line must be given its length before SetPosition can fill
 * it, since that call never grows the list.
 */
#include "platform/graphics/Renderers.h"
#include "platform/engine/Log.h"

namespace dp {

void Material::Describe(Fields& f) {
    f("name", name);
    f("color", color);
    f("mainTexture", mainTexture);
    f("mainTextureOffset", mainTextureOffset);
    f("mainTextureScale", mainTextureScale);
    f("emission", emission);
}

PrimitiveMesh MeshRenderer::Mesh() const {
    return ParsePrimitiveMesh(mesh).value_or(PrimitiveMesh::Cube);
}

void MeshRenderer::OnCreate() {
    // Only reports: the bad name stays in the field, and one set after creation is not checked
    // here.
    if (!ParsePrimitiveMesh(mesh))
        Log::Error(TypeName() + " on '" + gameObject()->Path() + "' names an unknown mesh '" + mesh + "'");
}

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("material", &MeshRenderer::material);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

void ClothingRenderer::Describe(TypeInfo<ClothingRenderer>& t) {
    t.Base("MeshRenderer");
    t.Field("slot", &ClothingRenderer::slot);
}

void LineRenderer::SetPositionCount(int count) {
    // Growing keeps the present points and adds zeros; shrinking drops the tail. A negative count
    // empties the list instead of turning into a huge unsigned size.
    positions.resize(count > 0 ? count : 0, glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& point) {
    if (index >= 0 && index < positionCount()) positions[index] = point;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    // A bad index reads the same as a point at the origin.
    return index >= 0 && index < positionCount() ? positions[index] : glm::vec3(0.0f);
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    // The result is a copy, and `loop` adds no closing point to it.
    if (useWorldSpace) return positions;
    std::vector<glm::vec3> out;
    out.reserve(positions.size());
    for (auto& p : positions)
        out.push_back(transform().TransformPoint(p));
    return out;
}

void LineRenderer::Describe(TypeInfo<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions);
    t.Field("width", &LineRenderer::width);
    t.Field("color", &LineRenderer::color);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
}

DP_COMPONENT(MeshRenderer);
DP_COMPONENT(ClothingRenderer);
DP_COMPONENT(LineRenderer);

} // namespace dp
