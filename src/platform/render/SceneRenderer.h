#pragma once
#include <map>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/render/Gl.h"
#include "platform/render/StaticBatches.h"

namespace dp {

class Camera;
class LineRenderer;
class MinimapCamera;
class MinimapView;
class MeshRenderer;
class Rigidbody;
struct Frustum;

// Draws the 3D world through a camera: the built-in meshes with their materials under the sun and the ambient
// light, and the lines of routes and paths. The quality level picks the render scale, the draw distance and
// whether the detail pass (fog, soft light falloff) runs. What lies outside a view is not drawn, and the
// standing city is drawn from merged batches.
class SceneRenderer {
public:
    struct Quality {
        float renderScale;
        float drawDistance;
        bool detail;  // fog and the soft light falloff
        bool shadows; // soft contact shadows under moving bodies
    };
    static Quality QualityFor(int level);
    // What the last draws cost, counted until reset: for the benchmarks.
    struct Stats {
        int drawCalls = 0;
        int64_t triangles = 0;
    };
    Stats stats;

    bool Init(std::string& error);
    void Shutdown();
    // Gathers what this frame's views draw, in one walk over the loaded objects; call once a frame first.
    void BeginFrame();
    const std::vector<MinimapView*>& Minimaps() const { return frame.minimaps; }
    // Draws into the framebuffer bound now, a viewport of `size` pixels.
    void Draw(const Camera& camera, glm::ivec2 size, const Quality& quality);
    // The map seen from straight above the minimap camera's centre, its picture's up along the heading.
    void DrawTopDown(const MinimapCamera& camera, glm::ivec2 size);

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    const GpuMesh& Mesh(int kind);
    GLuint Texture(const std::string& name);
    void DrawView(const glm::mat4& view, const glm::mat4& projection, glm::vec3 eye, glm::vec4 clear,
                  float far, bool detail, bool shadows, glm::ivec2 size);
    void SetLights(const glm::mat4& viewProj, glm::vec3 eye, glm::vec4 clear, float far, bool detail);
    void DrawOpaque(const Frustum& frustum, glm::vec3 eye, float far,
                    std::vector<const MeshRenderer*>& transparent);
    void DrawShadows(glm::vec3 eye, float far);
    void DrawRenderer(const MeshRenderer& renderer);
    void DrawLines(const glm::mat4& viewProjection);

    struct FrameLists {
        std::vector<const MeshRenderer*> renderers; // active and enabled
        std::vector<const LineRenderer*> lines;     // active and enabled
        std::vector<Rigidbody*> bodies;             // on active objects
        std::vector<MinimapView*> minimaps;         // active and enabled
        glm::vec3 sunDir{0.0f}, sunColor{0.0f}, ambient{0.0f};
    } frame;
    StaticBatches batches;

    GLuint program = 0, lineProgram = 0, white = 0;
    GLuint lineVao = 0, lineVbo = 0;
    std::map<int, GpuMesh> meshes;
    std::map<std::string, GLuint> textures;
    struct {
        GLint model, viewProj, color, tex, texST, sunDir, sunColor, ambient, eye, fogColor, fogRange, detail;
    } u{};
    GLint uLineViewProj = -1, uLineColor = -1;
};

} // namespace dp
