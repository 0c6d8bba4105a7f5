/*
 * Renders cubes through the real engine and window, then checks pixel colours to show that scene
 * changes reach the next frame. The fixture resets the process-wide engine before and after each
 * test, so no objects carry over. A test changes the scene, calls Draw, then uses At to project a
 * world point and read its pixel; without a Draw in between, At would still see the earlier frame.
 */
#include <gtest/gtest.h>
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderers.h"
#include "platform/render/Window.h"

namespace dp::test {
namespace {

// What the camera sees at a world point, after a drawn frame.
class WorldDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment. This must precede Open, since
        // SDL reads the variable when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        // On failure gtest skips the test body, so the null camera is never used, but still runs
        // TearDown.
        ASSERT_TRUE(window.Open(640, 360, error)) << error;
        Log::SetConsoleOutput(false);
        Engine::Get().Reset();
        GameObject* eye = GameObject::Create("Eye");
        eye->tag = "MainCamera";
        eye->transform.localPosition = {0, 2, -10};
        camera = eye->AddComponent<Camera>();
        camera->clearColor = {0, 0, 0, 1};
    }
    void TearDown() override { Engine::Get().Reset(); }
    void Draw() {
        window.PumpEvents();
        Engine::Get().Frame(1.0 / 60.0);
    }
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

bool Reddish(glm::u8vec4 p) {
    // The ratios tolerate shading: (100, 40, 40) passes, while (100, 60, 40) fails because 100 is
    // not above 120.
    return p.r > 60 && p.r > 2 * p.g && p.r > 2 * p.b;
}
bool Greenish(glm::u8vec4 p) {
    return p.g > 60 && p.g > 2 * p.r && p.g > 2 * p.b;
}
bool Dark(glm::u8vec4 p) {
    return p.r + p.g + p.b < 30;
}

// Standing renderers are drawn from merged batches; a change to one of them shows in the next frame: moved,
// recoloured, switched off, destroyed, or a new one added.
TEST_F(WorldDraw, AStandingRendererThatChangesIsDrawnAsItNowIs) {
    MeshRenderer* a = Cube("A", {-2, 2, 0}, {1, 0, 0, 1});
    Cube("B", {2, 2, 0}, {0, 1, 0, 1});
    Draw();
    Draw();
    // The eye is at z -10, so -0.5 samples the side facing it.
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

    // The pointer a must not be used after this.
    Engine::Get().DestroyImmediate(a->gameObject());
    Cube("C", {0, 0.5f, 0}, {1, 0, 0, 1});
    Draw();
    EXPECT_TRUE(Dark(At({-2, 4, -0.5f})));
    EXPECT_TRUE(Reddish(At({0, 0.5f, -0.5f})));
    EXPECT_TRUE(Greenish(At({2, 2, -0.5f})));
}

} // namespace
} // namespace dp::test
