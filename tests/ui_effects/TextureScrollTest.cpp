// Scrolling textures: by game time, whatever the frame rate, and in step across scrollers.
#include "core/Harness.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Renderers.h"
#include "ui_effects/TextureAnimation.h"
#include "ui_effects/TextureAnimator.h"

namespace dp::test {
namespace {

TEST(TextureScroll, TextureAnimationMovesByItsSpeedPerSecondOfGameTimeAlsoWhileItsRendererIsOff) {
    TempFolder dir;
    Harness h(dir.path);
    GameObject* go = GameObject::Create("Water");
    auto* renderer = go->AddComponent<MeshRenderer>();
    auto* scroll = go->AddComponent<TextureAnimation>();
    // Two seconds give -1, so the default speed is half a texture per second towards negative x.
    h.Do("run 2");
    EXPECT_NEAR(scroll->uvOffset.x, -1.0f, 0.02f);
    EXPECT_NEAR(renderer->material.mainTextureOffset.x, -1.0f, 0.02f);
    EXPECT_EQ(renderer->material.mainTextureOffset.y, 0);
    // Only the copy to the material stops: the component's own offset goes on to -1.5 while the
    // material stays at -1.
    renderer->SetEnabled(false);
    h.Do("run 1");
    EXPECT_NEAR(scroll->uvOffset.x, -1.5f, 0.02f) << "it keeps growing";
    EXPECT_NEAR(renderer->material.mainTextureOffset.x, -1.0f, 0.02f);
    h.Do("timescale 0");
    h.Do("run 1");
    EXPECT_NEAR(scroll->uvOffset.x, -1.5f, 0.02f);
}

TEST(TextureScroll, TextureAnimatorsScrollInStepWithTheGameClock) {
    TempFolder dir;
    Harness h(dir.path);
    // Moves the clock off zero first, so that an offset counted from a scroller's creation would
    // differ from one taken from the clock.
    h.Do("run 1");
    auto make = [](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<MeshRenderer>();
        auto* a = go->AddComponent<TextureAnimator>();
        a->scrollDirection = {0, 1};
        return a;
    };
    TextureAnimator* first = make("Belt");
    h.Do("run 1");
    TextureAnimator* second = make("Belt2");
    h.Do("run 1");
    // Half a texture per second: a clock at 3 s gives 1.5 for both. Counting from its own
    // creation, Belt2 would only be at 0.5.
    const float expected = static_cast<float>(Time::time) * 0.5f;
    for (TextureAnimator* a : {first, second}) {
        EXPECT_NEAR(a->scrollvalue, expected, 0.02f);
        EXPECT_NEAR(a->rend->material.mainTextureOffset.y, expected, 0.02f);
        EXPECT_EQ(a->rend->material.mainTextureOffset.x, 0);
    }
    h.Do("timescale 0");
    // Read after pausing, so the comparison can be exact.
    const float stopped = first->scrollvalue;
    h.Do("run 1");
    EXPECT_EQ(first->scrollvalue, stopped) << "no physics steps while paused";
}

} // namespace
} // namespace dp::test
