#include "platform/render/StaticBatches.h"
#include <cmath>
#include <tuple>
#include "platform/engine/GameObject.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/Renderers.h"
#include "platform/physics/Rigidbody.h"

namespace dp {

namespace {
constexpr float kCell = 24.0f; // metres across a cell of the ground
constexpr int kMaxChanges = 2; // after this many, a member is drawn on its own
constexpr int kFloats = 13;    // position, normal, uv, colour, emission
} // namespace

StaticBatches::~StaticBatches() {
    Clear();
}

// Zero names are skipped and the names are reset afterwards, so freeing a batch twice does nothing
// the second time.
void StaticBatches::Free(Batch& b) {
    if (b.vao) glDeleteVertexArrays(1, &b.vao);
    if (b.vbo) glDeleteBuffers(1, &b.vbo);
    if (b.ibo) glDeleteBuffers(1, &b.ibo);
    b.vao = b.vbo = b.ibo = 0;
}

void StaticBatches::Clear() {
    // Buffers are freed through the cells alone: the batches in `all` are copies holding the same
    // GL names.
    for (auto& [cell, list] : cells)
        for (Batch& b : list)
            Free(b);
    cells.clear();
    all.clear();
    members.clear();
    held.clear();
    changes.clear();
    dirty.clear();
}

bool StaticBatches::Candidate(const MeshRenderer& r) {
    if (r.material.color.a < 0.999f) return false;
    // The whole parent chain is searched, because a body on an ancestor moves this renderer too.
    for (const Transform* t = &r.transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Rigidbody>()) return false;
    return true;
}

int64_t StaticBatches::CellOf(const glm::mat4& toWorld) {
    // Floor, not truncation, keeps the cells on both sides of zero apart: x = -10 falls in cell -1
    // and x = 10 in cell 0.
    const int64_t x = static_cast<int64_t>(std::floor(toWorld[3].x / kCell));
    const int64_t z = static_cast<int64_t>(std::floor(toWorld[3].z / kCell));
    // x fills the upper half of the key and z the lower. The mask stops the sign bits of a
    // negative z from spilling into x: cells 2 and -1 give 0x2ffffffff.
    return (x << 32) ^ (z & 0xffffffff);
}

bool StaticBatches::StillAsMerged(const Member& m) const {
    const MeshRenderer* r = m.ref.get();
    return r && r->isActiveAndEnabled() && r->material == m.look && r->castShadows == m.casts &&
           r->receiveShadows == m.receives && static_cast<int>(r->Mesh()) == m.kind &&
           r->transform().LocalToWorld() == m.toWorld;
}

void StaticBatches::Update(const std::vector<const MeshRenderer*>& renderers) {
    std::erase_if(changes, [](const auto& entry) { return !entry.second.ref; });
    std::erase_if(members, [&](const Member& m) {
        if (StillAsMerged(m)) return false;
        dirty.insert(m.cell);
        held.erase(m.renderer);
        Changes& c = changes[m.renderer];
        c.ref = m.ref;
        ++c.count;
        return true;
    });
    for (const MeshRenderer* r : renderers) {
        if (held.count(r) || !Candidate(*r)) continue;
        if (auto c = changes.find(r); c != changes.end() && c->second.count >= kMaxChanges) continue;
        Member m;
        m.ref = Ref<MeshRenderer>(const_cast<MeshRenderer*>(r));
        m.renderer = r;
        m.toWorld = r->transform().LocalToWorld();
        m.look = r->material;
        m.casts = r->castShadows;
        m.receives = r->receiveShadows;
        m.kind = static_cast<int>(r->Mesh());
        m.cell = CellOf(m.toWorld);
        dirty.insert(m.cell);
        held.insert(r);
        members.push_back(std::move(m));
    }
    if (!dirty.empty()) Rebuild();
}

// Each dirty cell is merged again from its members, one batch a texture and shadow role, members in the order
// they came.
void StaticBatches::Rebuild() {
    ++generation;
    using Key = std::tuple<std::string, bool, bool>;
    std::map<int64_t, std::map<Key, std::vector<const Member*>>> groups;
    for (const Member& m : members)
        if (dirty.count(m.cell)) groups[m.cell][Key(m.look.mainTexture, m.casts, m.receives)].push_back(&m);
    for (int64_t cell : dirty) {
        auto it = cells.find(cell);
        if (it == cells.end()) continue;
        for (Batch& b : it->second)
            Free(b);
        cells.erase(it);
    }
    for (auto& [cell, byTexture] : groups)
        for (auto& [key, group] : byTexture)
            cells[cell].push_back(Build(group));
    dirty.clear();
    all.clear();
    for (auto& [cell, list] : cells)
        all.insert(all.end(), list.begin(), list.end());
}

StaticBatches::Batch StaticBatches::Build(const std::vector<const Member*>& group) {
    std::vector<float> v;
    std::vector<uint32_t> idx;
    Batch b;
    b.texture = group.front()->look.mainTexture;
    b.casts = group.front()->casts;
    b.receives = group.front()->receives;
    b.lo = glm::vec3(1e30f);
    b.hi = glm::vec3(-1e30f);
    for (const Member* m : group) {
        const MeshData& data = PrimitiveMeshData(static_cast<PrimitiveMesh>(m->kind));
        const glm::mat3 turn(m->toWorld);
        const uint32_t base = static_cast<uint32_t>(v.size() / kFloats);
        const glm::vec4 c = m->look.color;
        for (size_t i = 0; i < data.positions.size(); ++i) {
            const glm::vec3 p = glm::vec3(m->toWorld * glm::vec4(data.positions[i], 1.0f));
            const glm::vec3 n = turn * (i < data.normals.size() ? data.normals[i] : glm::vec3(0, 1, 0));
            const glm::vec2 t =
                (i < data.uvs.size() ? data.uvs[i] : glm::vec2(0)) * m->look.mainTextureScale +
                m->look.mainTextureOffset;
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a, m->look.emission});
            b.lo = glm::min(b.lo, p);
            b.hi = glm::max(b.hi, p);
        }
        for (uint32_t i : data.indices)
            idx.push_back(base + i);
    }
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = kFloats * sizeof(float);
    const int sizes[] = {3, 3, 2, 4, 1};
    for (int a = 0, at = 0; a < 5; at += sizes[a], ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(at * sizeof(float))));
    }
    glBindVertexArray(0);
    b.count = static_cast<GLsizei>(idx.size());
    return b;
}

} // namespace dp
