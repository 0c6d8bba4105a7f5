#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Ref.h"
#include "platform/graphics/Material.h"
#include "platform/render/Gl.h"

namespace dp {

class MeshRenderer;

// The standing geometry merged into few draws: opaque renderers that no body carries, grouped by texture and
// by whether they cast and take the sun's shadows within square cells of the ground, each group one buffer in
// world space with its colours in its vertices. A member that moves, changes its look, switches off or goes
// away sends its cell to be merged again; one that keeps changing is left to be drawn on its own.
class StaticBatches {
public:
    struct Batch {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        std::string texture;
        bool casts = true, receives = true; // the sun's shadows
        glm::vec3 lo{0.0f}, hi{0.0f};       // world box
    };
    ~StaticBatches();
    // Brings the batches up to date with this frame's active renderers.
    void Update(const std::vector<const MeshRenderer*>& renderers);
    bool Holds(const MeshRenderer* r) const { return held.count(r) != 0; }
    const std::vector<Batch>& Batches() const { return all; }
    // Counts the rebuilds: it changes whenever any batch does.
    uint64_t Generation() const { return generation; }
    // Frees every buffer (the GL context is going).
    void Clear();

private:
    struct Member {
        Ref<MeshRenderer> ref;
        const MeshRenderer* renderer = nullptr;
        glm::mat4 toWorld{1.0f};
        Material look;
        bool casts = true, receives = true;
        int kind = 0;
        int64_t cell = 0;
    };
    static bool Candidate(const MeshRenderer& r);
    static int64_t CellOf(const glm::mat4& toWorld);
    bool StillAsMerged(const Member& m) const;
    void Rebuild();
    static Batch Build(const std::vector<const Member*>& group);
    static void Free(Batch& b);

    std::vector<Member> members;
    std::unordered_set<const MeshRenderer*> held;
    struct Changes {
        Ref<MeshRenderer> ref;
        int count = 0;
    };
    std::unordered_map<const MeshRenderer*, Changes> changes; // how often a member fell out
    std::unordered_set<int64_t> dirty;
    std::map<int64_t, std::vector<Batch>> cells;
    std::vector<Batch> all; // every cell's, in cell order
    uint64_t generation = 0;
};

} // namespace dp
