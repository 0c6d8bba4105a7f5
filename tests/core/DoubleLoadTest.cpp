/*
 * Asks for a second scene while the first is still loading and checks that the request is refused,
 * with the first load and its panel left as they were.
 */
#include "core/Harness.h"
#include "platform/engine/Engine.h"

namespace dp::test {
namespace {

TEST(DoubleLoad, ASecondLoadUnderWayIsRefusedAndTheFirstKeepsItsLoadingPanel) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("run 2.1");
    h.Do(kAccept);
    h.Do("run 7");
    ASSERT_EQ(h.Ask("print scene"), "home");
    h.Do("activate Canvas/LoadingPanel true"); // the home screen's own controller puts it up when it lands
    for (int pair = 0; pair < 3; ++pair) {
        h.Do("load gameplay");
        // The request is refused after 1 s, the panel checked at 3 s and the arrival at 6 s.
        h.Do("run 1");
        h.Do("load home");
        EXPECT_TRUE(h.Logged("warning: Scene 'home' is not loaded: 'gameplay' is still loading"));
        h.Do("run 2");
        EXPECT_EQ(h.Ask("print active Canvas/LoadingPanel"), "true") << "the refused request hides nothing";
        h.Do("run 3");
        EXPECT_EQ(h.Ask("print scene"), "gameplay");
        EXPECT_EQ(Engine::Get().LoadedScenes().size(), 1u);
    }
}

} // namespace
} // namespace dp::test
