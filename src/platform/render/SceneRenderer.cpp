/*
 * Draws the world through OpenGL, for the player's camera and for top-down maps. BeginFrame must
 * run first each frame: it collects the scene's renderers, lines and lights into the shared frame
 * lists and updates the merged batches. Draw and DrawTopDown then each turn a camera into a View,
 * and DrawView renders it in a fixed order: shadow map, sky, opaque meshes, see-through meshes,
 * lines. Meshes and textures are made on first use and cached until Shutdown, and both Init and
 * Shutdown need the GL context.
 */
#include "platform/render/SceneRenderer.h"
#include "platform/render/DrawRecorder.h"
#include "platform/render/Frustum.h"
#include "platform/render/Shaders.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include <glm/gtc/type_ptr.hpp>
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/Renderers.h"
#include "platform/packages/Minimap.h"
#include <glm/gtc/matrix_transform.hpp>

#include <stb/stb_image.h>

namespace dp {

namespace {

// Without an Environment, the sun's shadows are drawn with these.
constexpr int kDefaultShadowSide = 1024;
constexpr float kDefaultShadowDistance = 70.0f;
// Room above the view's sphere, towards the sun, for the casters standing over it: the tallest towers.
constexpr float kCasterHeadroom = 150.0f;

// Textures the content names that are drawn here rather than stored: a few surfaces of the city.
std::vector<unsigned char> Generated(const std::string& asked, int& size) {
    size = 64;
    static const std::map<std::string, std::string> aliases = {
        {"world/lane_dash", "road"},  {"world/road", "road"},         {"world/asphalt", "asphalt"},
        {"world/paving", "pavement"}, {"world/pavement", "pavement"}, {"world/facade", "windows"},
        {"world/grass", "grass"}};
    // A name absent from the table is kept as it is, so plain "road" draws the same picture as
    // "world/road" or "world/lane_dash".
    const auto alias = aliases.find(asked);
    const std::string name = alias == aliases.end() ? asked : alias->second;
    std::vector<unsigned char> px(size * size * 4, 255);
    auto put = [&](int x, int y, float v) {
        // The value is a grey level cut down to a whole byte, so 0.55 becomes 140; the fourth byte
        // keeps the 255 of the fill, which makes the picture opaque.
        unsigned char c = static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255);
        px[(y * size + x) * 4 + 0] = px[(y * size + x) * 4 + 1] = px[(y * size + x) * 4 + 2] = c;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A hash of the position instead of a random number, so the picture comes out the same
            // on each run. The unsigned products may wrap; the grain stays between 0.92 and just
            // under 1.
            const unsigned h = (x * 73856093u) ^ (y * 19349663u);
            const float grain = 0.92f + 0.08f * static_cast<float>(h % 97) / 97.0f;
            if (name == "road") {
                // Asphalt with a dashed centre line along v.
                const bool line = std::abs(x - size / 2) < 2 && (y % 32) < 18;
                // The line is three texels wide (x 31 to 33), and each 32 rows hold 18 painted and
                // 14 bare, so a tile carries two dashes and repeats evenly along the road.
                put(x, y, line ? 1.0f : grain * 0.9f);
            } else if (name == "asphalt") {
                put(x, y, grain * 0.9f);
            } else if (name == "pavement") {
                // 64 is a multiple of 16, so the joints at 0, 16, 32 and 48 keep their spacing
                // across the edge when the texture repeats.
                const bool joint = x % 16 == 0 || y % 16 == 0;
                put(x, y, joint ? 0.75f : grain);
            } else if (name == "windows") {
                // Rows of windows on a facade.
                const bool window = (x % 16) > 3 && (x % 16) < 13 && (y % 16) > 4 && (y % 16) < 13;
                // Each 16-texel cell has one window 9 wide and 8 high (x 4 to 12, y 5 to 12),
                // which gives 16 windows to a tile.
                put(x, y, window ? 0.55f : grain);
            } else if (name == "grass") {
                put(x, y, grain);
            } else if (name == "world/parking_bay") {
                // A white frame with a "P" made of bars.
                const bool frame = x < 4 || x > size - 5 || y < 4 || y > size - 5;
                // y grows towards the head of the letter: the bowl lies between y 31 and 47, and
                // below it only the stem goes on, down to 17.
                const bool p =
                    (x > 24 && x < 30 && y > 16 && y < 48) || (y > 42 && y < 48 && x > 24 && x < 40) ||
                    (y > 30 && y < 36 && x > 24 && x < 40) || (x > 36 && x < 42 && y > 30 && y < 48);
                put(x, y, frame || p ? 1.0f : 0.35f * grain);
            } else {
                // An unknown name ends here at the first pixel; the empty result tells Texture to
                // look for a file.
                return {};
            }
        }
    return px;
}

} // namespace

// Levels outside 0 to 2 take the nearest one. The last number caps the side of the shadow map and
// never raises it: at level 2 a scene without an Environment still gets 1024, while the 0 of level
// 0 makes DrawView skip the shadow pass.
SceneRenderer::Quality SceneRenderer::QualityFor(int level) {
    // Weak phones want the render scale most; the detail pass and draw distance follow.
    switch (std::clamp(level, 0, 2)) {
    case 0:
        return {0.5f, 120.0f, false, 0};
    case 1:
        return {0.75f, 250.0f, true, 1024};
    default:
        return {1.0f, 600.0f, true, 2048};
    }
}

// Stops at the first program that fails, with the reason in `error`. The programs made before it
// stay until Shutdown, which passes over the names that are still 0.
bool SceneRenderer::Init(std::string& error) {
    program = gl::Program(shaders::kMeshVertex, shaders::kMeshFragment, error);
    if (!program) return false;
    lineProgram = gl::Program(shaders::kLineVertex, shaders::kLineFragment, error);
    if (!lineProgram) return false;
    depthProgram = gl::Program(shaders::kDepthVertex, shaders::kDepthFragment, error);
    if (!depthProgram) return false;
    skyProgram = gl::Program(shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!skyProgram) return false;
    auto loc = [&](const char* n) { return glGetUniformLocation(program, n); };
    // Filled by position, so this list must keep the order of the struct's fields. A uniform the
    // linker dropped gives -1, which the glUniform calls ignore.
    u = {loc("uModel"),      loc("uViewProj"),   loc("uColor"),        loc("uTex"),       loc("uTexST"),
         loc("uSunDir"),     loc("uSunColor"),   loc("uAmbient"),      loc("uEye"),       loc("uFogColor"),
         loc("uFogRange"),   loc("uDetail"),     loc("uShadowMatrix"), loc("uShadowMap"), loc("uShadows"),
         loc("uShadowFade"), loc("uShadowTexel")};
    uDepth = {glGetUniformLocation(depthProgram, "uModel"), glGetUniformLocation(depthProgram, "uViewProj")};
    auto sky = [&](const char* n) { return glGetUniformLocation(skyProgram, n); };
    uSky = {sky("uInvViewProj"), sky("uEye"),      sky("uZenith"), sky("uHorizon"),
            sky("uSunDir"),      sky("uSunColor"), sky("uSunGlow")};
    // The sky is drawn without any vertex buffer, but core GL still wants a vertex array bound for
    // a draw, so this one stays empty.
    glGenVertexArrays(1, &skyVao);
    uLineViewProj = glGetUniformLocation(lineProgram, "uViewProj");
    uLineColor = glGetUniformLocation(lineProgram, "uColor");
    const unsigned char px[4] = {255, 255, 255, 255};
    // Stands in for a material without a texture and for a picture that cannot be loaded, so a
    // draw has a texture bound in either case.
    white = gl::Texture(1, 1, px);
    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineVbo);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this call. DrawLines can therefore refill
    // lineVbo as often as it likes without setting the layout again.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::Shutdown() {
    batches.Clear();
    for (auto& [k, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes.clear();
    // Several names may map to the shared white texture, one for each picture that failed to load,
    // so it is skipped here and deleted once below.
    for (auto& [k, t] : textures)
        if (t != white) glDeleteTextures(1, &t);
    textures.clear();
    if (white) glDeleteTextures(1, &white);
    if (lineVbo) glDeleteBuffers(1, &lineVbo);
    if (lineVao) glDeleteVertexArrays(1, &lineVao);
    if (skyVao) glDeleteVertexArrays(1, &skyVao);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowDepth) glDeleteTextures(1, &shadowDepth);
    for (GLuint p : {program, lineProgram, depthProgram, skyProgram})
        if (p) glDeleteProgram(p);
    white = lineVbo = lineVao = skyVao = shadowFbo = shadowDepth = 0;
    program = lineProgram = depthProgram = skyProgram = 0;
    // Also clears the -1 that a failed shadow map leaves, so the next Init gets another try at it.
    shadowSide = 0;
}

// Uploads a primitive on its first use and returns the entry in the cache from then on. A first
// use leaves no vertex array bound, so callers must fetch the mesh before they bind its array.
const SceneRenderer::GpuMesh& SceneRenderer::Mesh(int kind) {
    auto it = meshes.find(kind);
    if (it != meshes.end()) return it->second;
    const MeshData& data = PrimitiveMeshData(static_cast<PrimitiveMesh>(kind));
    std::vector<float> v;
    v.reserve(data.positions.size() * 8);
    for (size_t i = 0; i < data.positions.size(); ++i) {
        // A mesh may have fewer normals or texture coordinates than positions: the missing ones
        // point straight up or take (0, 0).
        const glm::vec3 n = i < data.normals.size() ? data.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 t = i < data.uvs.size() ? data.uvs[i] : glm::vec2(0);
        v.insert(v.end(),
                 {data.positions[i].x, data.positions[i].y, data.positions[i].z, n.x, n.y, n.z, t.x, t.y});
    }
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    // The index buffer's binding is stored in the vertex array, so it has to be bound while m.vao
    // is, and must not be unbound before m.vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Eight floats a vertex, 32 bytes: position at 0, normal at 12, texture coordinates at 24.
    // Attributes 3 and 4 stay disabled, so that the shader reads the constant values set by
    // SetLights and DrawRenderer.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    return meshes[kind] = m;
}

// Looks in the cache, then among the generated surfaces, then for a PNG under the content root; a
// generated name thus wins over a file of the same name. A first use leaves its own texture bound,
// so callers bind the result themselves.
GLuint SceneRenderer::Texture(const std::string& name) {
    if (name.empty()) return white;
    auto it = textures.find(name);
    if (it != textures.end()) return it->second;
    GLuint t = white;
    int size = 0;
    auto px = Generated(name, size);
    if (!px.empty()) {
        t = gl::Texture(size, size, px.data());
    } else {
        const std::string file = Engine::Get().ContentRoot() + "/textures/" + name + ".png";
        int w = 0, h = 0, n = 0;
        // Asking for four channels gives RGBA whatever the file holds, which is the layout
        // gl::Texture takes.
        if (unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4)) {
            t = gl::Texture(w, h, data);
            stbi_image_free(data);
        } else {
            Log::Warning("No texture " + name + " (looked for " + file + ")");
        }
    }
    // Material scales can carry coordinates beyond 0 to 1, so the picture must repeat. The shared
    // white texture is one texel and looks the same either way.
    if (t != white) {
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    // A failure is cached too, as white, so a missing file is looked for and logged once instead
    // of at every draw.
    return textures[name] = t;
}

void SceneRenderer::Draw(const Camera& camera, glm::ivec2 size, const Quality& quality) {
    const Environment* env = frame.environment;
    // The Environment asks for a size and the quality level caps it: 2048 asked at level 1 gives
    // 1024.
    const int side = std::min(env ? env->ShadowResolution() : kDefaultShadowSide, quality.shadowMapMax);
    // The lowered distance limits culling and fog only; the projection keeps the camera's own far
    // plane. An orthographic camera gets no shadows, because DrawShadowMap shortens the view along
    // rays from the eye, which fits a perspective view.
    const View v{camera.ViewMatrix(),
                 camera.ProjectionMatrix(),
                 camera.transform().position(),
                 camera.clearColor,
                 std::min(camera.farClipPlane, quality.drawDistance),
                 quality.detail,
                 env != nullptr,
                 frame.sunShadows && !camera.orthographic ? side : 0};
    DrawView(v, size);
}

// Looks straight down, with the heading's direction at the top of the picture: heading 0 puts +Z
// there and a quarter turn puts +X there. The camera's size is half the side of the square shown.
void SceneRenderer::DrawTopDown(const MinimapCamera& camera, glm::ivec2 size) {
    const float h = camera.Heading();
    const glm::vec3 forward(0, -1, 0), up(std::sin(h), 0, std::cos(h));
    const glm::vec3 right = glm::cross(up, forward);
    const glm::vec3 eye = camera.Centre() + glm::vec3(0, camera.height, 0);
    // The columns are the camera's axes and position in the world, so the view matrix is its
    // inverse. The cross product's order gives right = +X at heading 0; swapping it would mirror
    // the map.
    const glm::mat4 world(glm::vec4(right, 0), glm::vec4(up, 0), glm::vec4(forward, 0), glm::vec4(eye, 1));
    const float s = camera.size;
    const glm::mat4 proj = glm::orthoLH_NO(-s, s, -s, s, 0.3f, camera.height + 200.0f);
    DrawView({glm::inverse(world), proj, eye, glm::vec4(0.16f, 0.2f, 0.16f, 1), camera.height + 200.0f, false,
              false, 0},
             size);
}

// Hashes the things a top-down picture is drawn from into one number, so that a caller can compare
// it with the last one and keep the old picture while it is unchanged. Reads the lists of
// BeginFrame, which must have run for this frame.
uint64_t SceneRenderer::TopDownDigest(const MinimapCamera& camera, glm::ivec2 size) const {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    auto add = [&h](const void* data, size_t n) {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
    };
    // Hashes the raw bytes of a value, so it suits only types without padding or pointers to their
    // contents; strings go through add with their length instead.
    auto put = [&add](const auto& v) { add(&v, sizeof v); };
    const glm::vec3 centre = camera.Centre();
    put(centre);
    put(camera.Heading());
    put(camera.size);
    put(camera.height);
    put(size);
    put(batches.Generation());
    put(frame.sunDir);
    put(frame.sunColor);
    put(frame.ambient);
    // What stands within the view's square, whichever way it turns, with room for its own size.
    const float reach = camera.size * 1.5f + 20.0f;
    for (const MeshRenderer* r : frame.renderers) {
        // Merged renderers are covered by the batches' generation number hashed above.
        if (batches.Holds(r)) continue;
        const glm::mat4 toWorld = r->transform().LocalToWorld();
        const glm::vec2 d(toWorld[3].x - centre.x, toWorld[3].z - centre.z);
        // With size 40 the reach is 80, while the square's corners lie about 57 from its centre;
        // the rest is room for objects whose origin is outside but whose edge shows.
        if (glm::length(d) > reach) continue;
        put(r);
        put(toWorld);
        put(r->material.color);
        put(r->material.emission);
        put(r->material.mainTextureScale);
        put(r->material.mainTextureOffset);
        put(r->Mesh());
        add(r->material.mainTexture.data(), r->material.mainTexture.size());
    }
    for (const LineRenderer* line : frame.lines) {
        put(line);
        put(line->color);
        put(line->width);
        put(line->loop);
        for (const glm::vec3& p : line->WorldPositions())
            put(p);
    }
    return h;
}

// Refills the lists from the live scene. They hold bare pointers to components, so no listed
// object may be destroyed between this call and the frame's last draw.
void SceneRenderer::BeginFrame() {
    FrameLists& f = frame;
    f.renderers.clear();
    f.lines.clear();
    f.minimaps.clear();
    f.environment = nullptr;
    f.sunShadows = false;
    // Defaults for a scene without lights; the walk below overwrites them.
    f.sunDir = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.3f));
    f.sunColor = glm::vec3(0.85f);
    f.ambient = glm::vec3(0.38f, 0.42f, 0.5f);
    Engine::Get().ForEachObject([&](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        for (auto& c : go.Components()) {
            Component* comp = c.get();
            if (auto* r = dynamic_cast<const MeshRenderer*>(comp)) {
                if (r->isActiveAndEnabled()) f.renderers.push_back(r);
            } else if (auto* l = dynamic_cast<const Light*>(comp)) {
                const glm::vec3 colour = glm::vec3(l->color) * l->intensity;
                // When there are several directional lights, the last one visited is the sun. A
                // light of another type gives only the ambient colour, whereas for the Environment
                // the first enabled one is kept.
                if (l->type == Light::Type::Directional) {
                    f.sunDir = glm::normalize(l->Direction());
                    f.sunColor = colour;
                    f.sunShadows = l->shadows && l->isActiveAndEnabled();
                } else {
                    f.ambient = colour;
                }
            } else if (auto* line = dynamic_cast<const LineRenderer*>(comp)) {
                if (line->isActiveAndEnabled()) f.lines.push_back(line);
            } else if (auto* env = dynamic_cast<const Environment*>(comp)) {
                if (!f.environment && env->isActiveAndEnabled()) f.environment = env;
            } else if (auto* map = dynamic_cast<MinimapView*>(comp)) {
                if (map->isActiveAndEnabled()) f.minimaps.push_back(map);
            }
        }
    });
    // Must come after the walk, as it works from the full list of renderers; the draws then ask
    // Holds which of them are already merged.
    batches.Update(f.renderers);
}

// Makes the mesh program current and sets what is the same for the whole view. DrawOpaque and
// DrawRenderer rely on that program still being in use, so the sky and the shadow map, which
// switch programs, have to be drawn before this.
void SceneRenderer::SetLights(const View& v, const glm::mat4& viewProj, bool shadowed,
                              const glm::mat4& toMap) {
    glUseProgram(program);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(u.sunDir, 1, glm::value_ptr(frame.sunDir));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(frame.sunColor));
    glUniform3fv(u.ambient, 1, glm::value_ptr(frame.ambient));
    glUniform3fv(u.eye, 1, glm::value_ptr(v.eye));
    if (const Environment* env = frame.environment) {
        // Fog ends by the draw distance at the latest, so nothing is cut off before it has faded.
        const float end = std::min(env->FogEnd(), v.far);
        glUniform3fv(u.fogColor, 1, glm::value_ptr(glm::vec3(env->fogColor)));
        // Keeps the start below the end, so the range has some width: a start of 200 with an end
        // of 120 becomes 114.
        glUniform2f(u.fogRange, std::min(env->fogStart, end * 0.95f), end);
    } else {
        // Without an Environment, things fade into the clear colour over the last 45% of the
        // distance: from 330 to 600 when far is 600.
        glUniform3f(u.fogColor, v.clear.r, v.clear.g, v.clear.b);
        glUniform2f(u.fogRange, v.far * 0.55f, v.far);
    }
    glUniform1f(u.detail, v.detail ? 1.0f : 0.0f);
    glUniform1i(u.tex, 0);
    glUniform1i(u.shadowMap, 1);
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(toMap));
    // shadowReach was stored by DrawShadowMap, one more reason for that pass to come first. The
    // fade is centred on the eye's ground position.
    glUniform3f(u.shadowFade, v.eye.x, v.eye.z, std::max(shadowReach, 1.0f));
    const float texel = shadowSide > 0 ? 1.0f / static_cast<float>(shadowSide) : 0.0f;
    glUniform2f(u.shadowTexel, texel, texel);
    shadowedView = shadowed;
    // Receive uploads only when this flag changes, so the flag and the uniform must be reset
    // together.
    receivesNow = false;
    glUniform1f(u.shadows, 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowed ? shadowDepth : 0);
    // Back to unit 0, because the draws bind their material textures to whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
    // Single renderers take their colour and glow from the material; merged ones carry them in their
    // vertices.
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib1f(4, 0.0f);
}

// Switches shadows on or off for the next draw and skips the upload when nothing changes. In a
// view without a shadow map it stays off, whatever the renderer asks.
void SceneRenderer::Receive(bool receives) {
    const bool on = receives && shadowedView;
    if (on == receivesNow) return;
    receivesNow = on;
    glUniform1f(u.shadows, on ? 1.0f : 0.0f);
}

// Draws one view into the framebuffer bound by the caller. It ends with the depth test off, depth
// writes on and blending on.
void SceneRenderer::DrawView(const View& v, glm::ivec2 size) {
    glm::mat4 toMap(0.0f);
    // First, since it sets its own viewport, program and depth state, and since SetLights needs
    // the matrix it gives. toMap stays zero when there is no map, and shadows are then off.
    const bool shadowed = v.shadowMap > 0 && DrawShadowMap(v, v.shadowMap, toMap);
    glViewport(0, 0, size.x, size.y);
    glClearColor(v.clear.r, v.clear.g, v.clear.b, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    if (v.sky) DrawSky(v);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    const glm::mat4 viewProj = v.projection * v.view;
    const Frustum frustum(viewProj);
    SetLights(v, viewProj, shadowed, toMap);
    std::vector<const MeshRenderer*> transparent;
    DrawOpaque(frustum, v.eye, v.far, transparent);
    // See-through surfaces (trigger markers, glass) last, farthest first, over what is behind them.
    const glm::vec3 eye = v.eye;
    std::sort(transparent.begin(), transparent.end(), [&](const MeshRenderer* a, const MeshRenderer* b) {
        return glm::distance(a->transform().position(), eye) > glm::distance(b->transform().position(), eye);
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still hidden by opaque ones but write no depth, so that one does
    // not cut out another behind it.
    glDepthMask(GL_FALSE);
    for (const MeshRenderer* r : transparent)
        DrawRenderer(*r);
    // The next depth clear would have no effect with depth writes off. The lines that follow write
    // depth and, with blending still on, can be see-through.
    glDepthMask(GL_TRUE);
    DrawLines(viewProj);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

// Needs an Environment; DrawView calls it only when v.sky is set, which Draw does only if there is
// one.
void SceneRenderer::DrawSky(const View& v) {
    const Environment& env = *frame.environment;
    // The depth buffer stays as cleared, so whatever is drawn later lands in front of the sky.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram);
    const glm::mat4 inverse = glm::inverse(v.projection * v.view);
    glUniformMatrix4fv(uSky.invViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(uSky.eye, 1, glm::value_ptr(v.eye));
    glUniform3fv(uSky.zenith, 1, glm::value_ptr(glm::vec3(env.zenithColor)));
    glUniform3fv(uSky.horizon, 1, glm::value_ptr(glm::vec3(env.horizonColor)));
    glUniform3fv(uSky.sunDir, 1, glm::value_ptr(frame.sunDir));
    glUniform3fv(uSky.sunColor, 1, glm::value_ptr(frame.sunColor));
    glUniform1f(uSky.sunGlow, std::max(env.sunGlow, 0.0f));
    glBindVertexArray(skyVao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    glDepthMask(GL_TRUE);
}

// Fits a box seen from the sun around the near part of the view and draws the casters' depth into
// it. On true, toMap carries world positions to the map; on false it is untouched and the view
// goes without shadows. The caller's framebuffer is bound again afterwards.
bool SceneRenderer::DrawShadowMap(const View& v, int side, glm::mat4& toMap) {
    const float reach = frame.environment ? frame.environment->shadowDistance : kDefaultShadowDistance;
    // Written this way round, the test also turns away a distance that is not a number. A negative
    // shadowSide means that making the map has failed before.
    if (!(reach > 0.0f) || shadowSide < 0) return false;
    // The part of the view within reach: its near corners and its corners at the reach's depth.
    const glm::mat4 inverse = glm::inverse(v.projection * v.view);
    glm::vec3 corners[8];
    for (int i = 0; i < 4; ++i) {
        // The two low bits of i pick the corner: 0 is (-1, -1), 1 is (1, -1), 2 is (-1, 1) and 3
        // is (1, 1).
        const glm::vec2 ndc(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f);
        const glm::vec4 n = inverse * glm::vec4(ndc, -1.0f, 1.0f), f = inverse * glm::vec4(ndc, 1.0f, 1.0f);
        const glm::vec3 near = glm::vec3(n) / n.w, far = glm::vec3(f) / f.w;
        const float depth = (v.view * glm::vec4(far, 1.0f)).z;
        if (!(depth > 0.0f)) return false;
        corners[i] = near;
        // The eye is the origin of view space, so scaling the ray scales its depth as well: a far
        // corner at depth 700 with a reach of 70 is pulled in to a tenth. The limit of 1 keeps the
        // corner when the view ends before the reach.
        corners[i + 4] = v.eye + (far - v.eye) * std::min(1.0f, reach / depth);
    }
    // A sphere round them keeps the map's size steady as the camera turns, so its texels do not swim.
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners)
        centre += c / 8.0f;
    float radius = 0.0f;
    for (const glm::vec3& c : corners)
        radius = std::max(radius, glm::distance(c, centre));
    // Rounding up takes in small floating-point differences between frames, which would otherwise
    // change the texel size.
    radius = std::ceil(radius);
    const glm::vec3 dir = frame.sunDir;
    // lookAt needs an up direction that is not parallel to the view; under a sun almost overhead
    // the Y axis would be, so Z takes its place.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 turn = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    // The box moves a whole texel at a time for the same reason.
    glm::vec3 c = glm::vec3(turn * glm::vec4(centre, 1.0f));
    const float texel = 2.0f * radius / static_cast<float>(side);
    // With radius 64 and side 1024 a texel is 0.125, so 10.3 snaps to 10.25. The light's view is a
    // pure rotation about the world's origin, so these steps stay fixed in the world.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const glm::mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                           c.z - radius - kCasterHeadroom, c.z + radius);
    const glm::mat4 lightViewProj = proj * turn;

    if (side != shadowSide && !MakeShadowMap(side)) return false;
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, side, side);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    // Pushed away from the sun a little, so a lit face does not shade itself.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depthProgram);
    glUniformMatrix4fv(uDepth.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    // The batches are drawn with no transform of their own, so their vertices must already be in
    // world space.
    glUniformMatrix4fv(uDepth.model, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
    const Frustum sunView(lightViewProj);
    for (const StaticBatches::Batch& b : batches.Batches()) {
        if (!b.casts || !sunView.MayShow(b.lo, b.hi)) continue;
        glBindVertexArray(b.vao);
        gl::DrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += b.count / 3;
    }
    for (const MeshRenderer* r : frame.renderers) {
        // The same 0.999 limit as in DrawOpaque: what is drawn as see-through casts no shadow.
        if (!r->castShadows || batches.Holds(r) || r->material.color.a < 0.999f) continue;
        const glm::mat4 toWorld = r->transform().LocalToWorld();
        const MeshData& data = r->Geometry();
        glm::vec3 lo, hi;
        Frustum::WorldBox(toWorld, data.boundsMin, data.boundsMax, lo, hi);
        // Tested against the sun's box and not the camera's view, because something behind the
        // player can still cast a shadow into the picture.
        if (!sunView.MayShow(lo, hi)) continue;
        const GpuMesh& m = Mesh(static_cast<int>(r->Mesh()));
        glUniformMatrix4fv(uDepth.model, 1, GL_FALSE, glm::value_ptr(toWorld));
        glBindVertexArray(m.vao);
        gl::DrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += m.count / 3;
    }
    // Left on, the offset would shift the depths of the main view too.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // From the sun's clip space (-1..1) to the map's texture coordinates and depth (0..1).
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    // Applied from the right: light transform, halving, then adding a half, so -1 becomes 0 and 1
    // becomes 1 on all three axes.
    toMap = bias * lightViewProj;
    shadowReach = reach;
    return true;
}

// Sets up or resizes the depth texture and its framebuffer. The names are reused, so a change of
// size only replaces the texture's storage.
bool SceneRenderer::MakeShadowMap(int side) {
    if (!shadowDepth) glGenTextures(1, &shadowDepth);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glBindTexture(GL_TEXTURE_2D, shadowDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now compares a given depth with the stored one and returns how far it passes,
    // instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
    const GLenum none = GL_NONE;
    // With no colour attached, a GL 3.3 framebuffer counts as complete only when its draw and read
    // buffers are set to none.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        // Drawn without the sun's shadows from now on, rather than with a broken map.
        Log::Warning("The sun's shadow map could not be made; the world is drawn without shadows");
        // DrawShadowMap gives up early on -1, so the failure is logged once and not in every
        // frame.
        shadowSide = -1;
        return false;
    }
    shadowSide = side;
    return true;
}

// The merged batches in view, then the renderers drawn on their own; see-through ones are handed back.
void SceneRenderer::DrawOpaque(const Frustum& frustum, glm::vec3 eye, float far,
                               std::vector<const MeshRenderer*>& transparent) {
    // The draw distance, with room for large objects.
    const float reach = far + 50.0f;
    // Neutral values for the batches, whose colour and placement are already in their vertices;
    // DrawRenderer sets its own for each mesh.
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
    glUniform4f(u.color, 1, 1, 1, 1);
    glUniform4f(u.texST, 1, 1, 0, 0);
    for (const StaticBatches::Batch& b : batches.Batches()) {
        // The clamp gives the box's nearest point to the eye, so a large batch stays while any
        // part is in reach; with the eye inside, the distance is 0.
        if (glm::distance(glm::clamp(eye, b.lo, b.hi), eye) > reach || !frustum.MayShow(b.lo, b.hi)) continue;
        Receive(b.receives);
        glBindTexture(GL_TEXTURE_2D, Texture(b.texture));
        glBindVertexArray(b.vao);
        gl::DrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += b.count / 3;
    }
    for (const MeshRenderer* r : frame.renderers) {
        if (batches.Holds(r)) continue;
        const glm::mat4 toWorld = r->transform().LocalToWorld();
        // Measured to the object's origin, not to its box, which is what the extra 50 is for: at
        // far 120 an origin 165 away is still considered.
        if (glm::distance(glm::vec3(toWorld[3]), eye) > reach) continue;
        const MeshData& data = r->Geometry();
        glm::vec3 lo, hi;
        Frustum::WorldBox(toWorld, data.boundsMin, data.boundsMax, lo, hi);
        if (!frustum.MayShow(lo, hi)) continue;
        if (r->material.color.a < 0.999f) {
            transparent.push_back(r);
            continue;
        }
        DrawRenderer(*r);
    }
}

// Draws one renderer with its own material, for the opaque and the see-through pass alike.
// SetLights must have made the mesh program current.
void SceneRenderer::DrawRenderer(const MeshRenderer& r) {
    const GpuMesh& m = Mesh(static_cast<int>(r.Mesh()));
    Receive(r.receiveShadows);
    glVertexAttrib1f(4, r.material.emission);
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(r.transform().LocalToWorld()));
    glUniform4fv(u.color, 1, glm::value_ptr(r.material.color));
    glUniform4f(u.texST, r.material.mainTextureScale.x, r.material.mainTextureScale.y,
                r.material.mainTextureOffset.x, r.material.mainTextureOffset.y);
    glBindTexture(GL_TEXTURE_2D, Texture(r.material.mainTexture));
    glBindVertexArray(m.vao);
    gl::DrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += m.count / 3;
}

// Builds each line's triangles anew on the CPU and sends them through one shared buffer. Points
// are already in world space, so there is no model matrix.
void SceneRenderer::DrawLines(const glm::mat4& viewProj) {
    glUseProgram(lineProgram);
    glUniformMatrix4fv(uLineViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    for (const LineRenderer* line : frame.lines) {
        std::vector<glm::vec3> pts = line->WorldPositions();
        // Repeating the first point closes the loop; with two points that would only draw the same
        // segment twice.
        if (line->loop && pts.size() > 2) pts.push_back(pts.front());
        if (pts.size() < 2) continue;
        // A flat ribbon just above the ground, as wide as the line, turning with each segment.
        std::vector<float> tri;
        const float half = line->width * 0.5f;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            glm::vec3 a = pts[i] + glm::vec3(0, 0.05f, 0), b = pts[i + 1] + glm::vec3(0, 0.05f, 0);
            glm::vec3 d = b - a;
            d.y = 0;
            // Repeated points and vertical segments have no direction on the ground, and
            // normalising a zero vector would give NaN corners.
            if (glm::length(d) < 1e-4f) continue;
            // A quarter turn on the ground: a segment along +Z with width 2 gets corners one unit
            // either side in X.
            const glm::vec3 side = glm::normalize(glm::vec3(-d.z, 0, d.x)) * half;
            const glm::vec3 q[6] = {a - side, a + side, b + side, a - side, b + side, b - side};
            for (const glm::vec3& v : q)
                tri.insert(tri.end(), {v.x, v.y, v.z});
        }
        if (tri.empty()) continue;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tri.size() * sizeof(float)), tri.data(),
                     GL_STREAM_DRAW);
        glUniform4fv(uLineColor, 1, glm::value_ptr(line->color));
        gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(tri.size() / 3));
        ++stats.drawCalls;
        // Nine floats make a triangle: three points give two segments, 36 floats, 12 vertices and
        // 4 triangles.
        stats.triangles += static_cast<int64_t>(tri.size() / 9);
    }
}

} // namespace dp
