#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/render/Gl.h"
#include "platform/render/StaticBatches.h"

namespace dp {

class Camera;
class Environment;
class LineRenderer;
class MinimapCamera;
class MinimapView;
class MeshRenderer;
struct Frustum;

// Draws the 3D world through a camera: the sky of the scene's Environment (or the camera's flat colour), the
// built-in meshes with their materials under the sun and the ambient light, the sun's shadows from a depth
// map drawn from the sun round what the camera sees, and the lines of routes and paths. The quality level
// picks the render scale, the draw distance, whether the detail pass (fog) runs and how fine the shadow map
// may be. What lies outside a view is not drawn, and the standing city is drawn from merged batches.
class SceneRenderer {
public:
    struct Quality {
        float renderScale;
        float drawDistance;
        bool detail;      // fog and the soft light falloff
        int shadowMapMax; // the largest side of the sun's shadow map; 0 for no shadows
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
    // A digest of all that DrawTopDown would draw now: the same digest, the same picture.
    uint64_t TopDownDigest(const MinimapCamera& camera, glm::ivec2 size) const;

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    const GpuMesh& Mesh(int kind);
    GLuint Texture(const std::string& name);
    struct View {
        glm::mat4 view, projection;
        glm::vec3 eye;
        glm::vec4 clear;
        float far;
        bool detail, sky;
        int shadowMap; // the shadow map's side, 0 for none
    };
    void DrawView(const View& v, glm::ivec2 size);
    void DrawSky(const View& v);
    // Draws the sun's depth map round the part of the view within the shadow distance; false when there is
    // nothing to draw it for. Sets `toMap`, world to the map's texture coordinates and depth.
    bool DrawShadowMap(const View& v, int side, glm::mat4& toMap);
    bool MakeShadowMap(int side);
    void SetLights(const View& v, const glm::mat4& viewProj, bool shadowed, const glm::mat4& toMap);
    // Whether what is drawn next takes the sun's shadows (when the view has them).
    void Receive(bool receives);
    void DrawOpaque(const Frustum& frustum, glm::vec3 eye, float far,
                    std::vector<const MeshRenderer*>& transparent);
    void DrawRenderer(const MeshRenderer& renderer);
    void DrawLines(const glm::mat4& viewProjection);

    struct FrameLists {
        std::vector<const MeshRenderer*> renderers; // active and enabled
        std::vector<const LineRenderer*> lines;     // active and enabled
        std::vector<MinimapView*> minimaps;         // active and enabled
        glm::vec3 sunDir{0.0f}, sunColor{0.0f}, ambient{0.0f};
        bool sunShadows = false;
        const Environment* environment = nullptr; // the first active one
    } frame;
    StaticBatches batches;

    GLuint program = 0, lineProgram = 0, depthProgram = 0, skyProgram = 0, white = 0;
    GLuint lineVao = 0, lineVbo = 0, skyVao = 0;
    // The sun's depth map: a depth texture compared as it is sampled, and its framebuffer.
    GLuint shadowDepth = 0, shadowFbo = 0;
    int shadowSide = 0;
    std::map<int, GpuMesh> meshes;
    std::map<std::string, GLuint> textures;
    struct {
        GLint model, viewProj, color, tex, texST, sunDir, sunColor, ambient, eye, fogColor, fogRange, detail;
        GLint shadowMatrix, shadowMap, shadows, shadowFade, shadowTexel;
    } u{};
    struct {
        GLint model, viewProj;
    } uDepth{};
    struct {
        GLint invViewProj, eye, zenith, horizon, sunDir, sunColor, sunGlow;
    } uSky{};
    float shadowReach = 0.0f;  // how far from the eye this frame's map covers
    bool shadowedView = false; // this view has the sun's shadows
    bool receivesNow = false;  // the shadow flag last set on the program
    GLint uLineViewProj = -1, uLineColor = -1;
};

} // namespace dp
