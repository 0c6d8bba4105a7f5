/*
 * Draws small scenes in an offscreen window and judges them by the colour of pixels at chosen
 * world points. A base fixture sets up the window, a reset engine and a camera; a second one adds
 * sky, sun, ambient light and a ground plane. Tests change the scene, draw a frame and then
 * project a world point to the pixel to read, so a change shows up only after another draw. They
 * cover standing renderers that change, the sky, fog and shadows. The last test needs no window
 * and checks how a requested shadow resolution is rounded.
 */
#include <gtest/gtest.h>
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/Renderers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Window.h"
#include "DrawnFixture.h"

namespace dp::test {
namespace {

// What the camera sees at a world point, after a drawn frame.
class WorldDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment. It has to be set before the
        // window opens, since SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        ASSERT_TRUE(window.Open(640, 360, error)) << error;
        Log::SetConsoleOutput(false);
        // The scene is emptied before the eye is made; a reset after that would take the camera
        // away again.
        Engine::Get().Reset();
        GameObject* eye = GameObject::Create("Eye");
        eye->tag = "MainCamera";
        // The eye stands at height 2 and looks along +z, so the smaller of two z values is nearer
        // to it. The clear colour is black, which lets a dark pixel mean that nothing is drawn
        // there.
        eye->transform.localPosition = {0, 2, -10};
        camera = eye->AddComponent<Camera>();
        camera->clearColor = {0, 0, 0, 1};
    }
    void TearDown() override { Engine::Get().Reset(); }
    void Draw() {
        window.PumpEvents();
        Engine::Get().Frame(1.0 / 60.0);
    }
    // Returns whatever is drawn at that pixel, which may be something nearer than the point asked
    // for. Callers therefore pick points on a front face with nothing before them.
    glm::u8vec4 At(glm::vec3 world) {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return window.ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static MeshRenderer* Cube(const std::string& name, glm::vec3 at, glm::vec4 colour) {
        GameObject* go = GameObject::Create(name);
        go->transform.localPosition = at;
        auto* r = go->AddComponent<MeshRenderer>();
        r->material.color = colour;
        return r;
    }
    Window window;
    Camera* camera = nullptr;
};

// Red must be more than twice each other channel, not just the largest: (200, 90, 90) passes and
// (200, 100, 100) does not. This keeps white and grey out.
bool Reddish(glm::u8vec4 p) {
    return p.r > 60 && p.r > 2 * p.g && p.r > 2 * p.b;
}
bool Greenish(glm::u8vec4 p) {
    return p.g > 60 && p.g > 2 * p.r && p.g > 2 * p.b;
}
// Up to 29 over the three channels together still counts as black.
bool Dark(glm::u8vec4 p) {
    return p.r + p.g + p.b < 30;
}

// Standing renderers are drawn from merged batches; a change to one of them shows in the next frame: moved,
// recoloured, switched off, destroyed, or a new one added.
TEST_F(WorldDraw, AStandingRendererThatChangesIsDrawnAsItNowIs) {
    // The cubes are centred at z = 0, so the points read at z = -0.5 lie on the faces turned to
    // the eye.
    MeshRenderer* a = Cube("A", {-2, 2, 0}, {1, 0, 0, 1});
    Cube("B", {2, 2, 0}, {0, 1, 0, 1});
    // The cubes stand unchanged for two frames first. Each later change gets a single frame, so a
    // batch kept from before would fail the check.
    Draw();
    Draw();
    EXPECT_TRUE(Reddish(At({-2, 2, -0.5f})));
    EXPECT_TRUE(Greenish(At({2, 2, -0.5f})));

    a->transform().localPosition = {-2, 4, 0};
    Draw();
    EXPECT_TRUE(Dark(At({-2, 2, -0.5f}))) << "gone from where it stood";
    EXPECT_TRUE(Reddish(At({-2, 4, -0.5f})));

    a->material.color = {0, 1, 0, 1};
    Draw();
    EXPECT_TRUE(Greenish(At({-2, 4, -0.5f})));

    a->gameObject()->SetActive(false);
    Draw();
    EXPECT_TRUE(Dark(At({-2, 4, -0.5f})));
    a->gameObject()->SetActive(true);
    Draw();
    EXPECT_TRUE(Greenish(At({-2, 4, -0.5f})));

    // One renderer goes and another comes within the same frame, and the untouched green cube must
    // survive both. The pointer a is not used after this.
    Engine::Get().DestroyImmediate(a->gameObject());
    Cube("C", {0, 0.5f, 0}, {1, 0, 0, 1});
    Draw();
    EXPECT_TRUE(Dark(At({-2, 4, -0.5f})));
    EXPECT_TRUE(Reddish(At({0, 0.5f, -0.5f})));
    EXPECT_TRUE(Greenish(At({2, 2, -0.5f})));
}

// Open air: the sky behind the world, the fog that melts far things into its horizon, and the sun's shadows.
class OpenAir : public WorldDraw {
protected:
    void SetUp() override {
        // Runs first because it resets the engine and creates the camera; objects made before it
        // would be lost.
        WorldDraw::SetUp();
        GameObject* sky = GameObject::Create("Sky");
        env = sky->AddComponent<Environment>();
        // The zenith is pure blue and the horizon and fog pure green, so comparing two channels
        // tells which one a pixel shows.
        env->zenithColor = {0, 0, 1, 1};
        env->horizonColor = env->fogColor = {0, 1, 0, 1};
        env->sunGlow = 0;
        GameObject* sun = GameObject::Create("Sun");
        sun->transform.SetEulerAngles({90, 0, 0}); // straight down
        sunLight = sun->AddComponent<Light>();
        sunLight->color = {1, 1, 1, 1};
        GameObject* fill = GameObject::Create("Fill");
        auto* ambient = fill->AddComponent<Light>();
        ambient->type = Light::Type::Ambient;
        // Weak light that reaches shadowed ground too, so a shadow is judged against the lit
        // ground beside it and not against black.
        ambient->color = {0.25f, 0.25f, 0.25f, 1};
        ground = Cube("Ground", {0, 0, 0}, {1, 1, 1, 1});
        ground->SetMesh(PrimitiveMesh::Plane);
        ground->transform().localScale = {60, 1, 60};
    }
    Environment* env = nullptr;
    Light* sunLight = nullptr;
    MeshRenderer* ground = nullptr;
};

TEST_F(OpenAir, TheSkyRunsFromTheHorizonUpToTheZenith) {
    camera->transform().SetEulerAngles({-30, 0, 0}); // looking up a little
    ground->gameObject()->SetActive(false);
    Draw();
    // Screen rows count from the bottom, so row 355 of 360 is close to the top edge. The other
    // point is at the eye's own height of 2, far ahead, so its line of sight is level and meets
    // the horizon.
    const glm::u8vec4 top = window.ReadPixel(320, 355), horizon = At({0, 2, 300});
    EXPECT_GT(top.b, 3 * top.g) << "blue towards the zenith";
    EXPECT_GT(horizon.g, 3 * horizon.b) << "the horizon's green at eye height";

    // Without an Environment the camera's flat colour stays.
    env->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Dark(window.ReadPixel(320, 355)));
}

TEST_F(OpenAir, FarGeometryFadesIntoTheFogColour) {
    // Measured from the eye at z = -10, the near cube's face at 4.5 is 14.5 away, before the fog
    // starts. The far one's face at 79.5 is 89.5 away, beyond its end at 60.
    env->fogStart = 20;
    env->fogEnd = 60;
    ground->gameObject()->SetActive(false);
    // Lit by themselves, so only the fog changes their colour.
    Cube("Near", {-1, 2, 5}, {1, 0, 0, 1})->material.emission = 1;
    MeshRenderer* far = Cube("Far", {0, 2, 80}, {1, 0, 0, 1});
    far->transform().localScale = {20, 20, 1};
    far->material.emission = 1;
    Draw();
    EXPECT_TRUE(Reddish(At({-1, 2, 4.5f})));
    EXPECT_TRUE(Greenish(At({0, 2, 79.5f}))) << "past the fog's end: the fog colour";
}

// A caster over the ground darkens it where the sun is blocked, whether it stands (merged into a batch) or
// rides on a body (drawn on its own); its flags say who casts and who takes shadows.
TEST_F(OpenAir, TheSunCastsShadowsFromThoseThatCastOntoThoseThatReceive) {
    struct Case {
        const char* name;
        bool onBody, casts, receives, shadowed;
    } cases[] = {
        {"standing", false, true, true, true},       {"on a body", true, true, true, true},
        {"casts none", false, false, true, false},   {"ground takes none", false, true, false, false},
        {"emissive sign", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the sun straight overhead, this 3 by 3 slab shades the ground from x = -1.5 to 1.5
        // and z = 3.5 to 6.5. The point at x = 0 is therefore under it and the one at x = 4 is
        // clear. Its underside is at 2.5, above the eye, so it does not hide the ground from view.
        MeshRenderer* caster = Cube("Caster", {0, 3, 5}, {1, 1, 1, 1});
        caster->transform().localScale = {3, 1, 3};
        caster->castShadows = c.casts;
        if (c.onBody) caster->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
        ground->receiveShadows = c.receives;
        // Set in every round, so the glow of one case does not carry over to another. A ground
        // that shines by itself is expected to show no shadow.
        ground->material.emission = std::string(c.name) == "emissive sign" ? 1.0f : 0.0f;
        Draw();
        Draw();
        const int under = Brightness(At({0, 0, 5})), beside = Brightness(At({4, 0, 5}));
        EXPECT_GT(beside, 400) << "lit ground";
        if (c.shadowed)
            EXPECT_LT(under, beside / 2) << under << " under, " << beside << " beside";
        else
            EXPECT_GT(under, beside * 9 / 10) << under << " under, " << beside << " beside";
        // The caster is removed before the next round, or its shadow would fall on the same spot
        // as the new one's.
        Engine::Get().DestroyImmediate(caster->gameObject());
    }
    // The sun's own switch turns them all off.
    MeshRenderer* caster = Cube("Caster", {0, 3, 5}, {1, 1, 1, 1});
    caster->transform().localScale = {3, 1, 3};
    ground->receiveShadows = true;
    ground->material.emission = 0;
    // The caster still casts and the ground still receives, so only this switch can account for
    // the lit spot.
    sunLight->shadows = false;
    Draw();
    EXPECT_GT(Brightness(At({0, 0, 5})), 400);
}

TEST(EnvironmentSettings, AShadowResolutionOutOfRangeIsDrawnAsThePowerOfTwoWithin) {
    struct Case {
        // The expected value is the largest power of two not above the request, held between 256
        // and 4096. So 1000 gives 512 and 3000 gives 2048, while 0 and -5 rise to 256 and 100000
        // drops to 4096.
        int asked, drawn;
    } cases[] = {{1024, 1024}, {1000, 512}, {0, 256}, {-5, 256}, {100000, 4096}, {3000, 2048}};
    for (const Case& c : cases) {
        Environment env;
        env.shadowResolution = c.asked;
        EXPECT_EQ(env.ShadowResolution(), c.drawn) << c.asked;
    }
}

} // namespace
} // namespace dp::test
