#pragma once
// The game in a real window on SDL's offscreen driver: the window, a fresh game drawn into it, screenshots
// and clicks as the mouse sends them.
#include <SDL.h>
#include <filesystem>
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "core/Harness.h"
#include "platform/render/Window.h"

namespace dp::test {

// How light a pixel is, 0 to 765.
inline int Brightness(glm::u8vec4 p) {
    return p.r + p.g + p.b;
}

inline void SaveShot(Window& window, const std::string& name) {
    std::filesystem::create_directories(DP_SCREENSHOT_DIR);
    std::string error;
    EXPECT_TRUE(window.SaveScreenshot(std::string(DP_SCREENSHOT_DIR) + "/" + name + ".png", error)) << error;
}

// A left click at window coordinates (origin top left), as SDL reports the mouse.
inline void ClickWindow(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

// A game drawn into `window`, which follows the runner's screen command as the program's window does.
inline Session::Options DrawnOptions(Window& window) {
    Session::Options o;
    o.beforeFrame = [&window] { window.PumpEvents(); };
    o.resizeScreen = [&window](int width, int height, std::string& error) {
        return window.Resize(width, height, error);
    };
    return o;
}

// A window of its own and a game drawn into it, for a test that needs its own window size.
class DrawnGameTest : public ::testing::Test {
protected:
    // Opens the window and starts the game: ASSERT_NO_FATAL_FAILURE(Open(width, height)).
    void Open(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        ASSERT_TRUE(window.Open(width, height, error)) << error;
        h = std::make_unique<Harness>(dir.path, DrawnOptions(window));
        ASSERT_TRUE(h->started) << h->startError;
    }
    // Past the privacy terms and home into the gameplay scene.
    void ToGameplay() {
        h->Do("run 2.1");
        h->Do("click Canvas/PrivacyPanel/Window/AcceptButton");
        h->Do("run 7");
        h->SeenHowToPlay();
        h->Do("load gameplay");
        h->Do("run 7");
    }

    Window window;
    TempFolder dir;
    std::unique_ptr<Harness> h; // before the window goes
};

// One 1280x720 window for a whole suite (opening a GL context is the slow part), a fresh game per test.
class DrawnSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = new Window();
        std::string error;
        opened = window->Open(1280, 720, error);
        openError = error;
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(opened) << openError;
        h = std::make_unique<Harness>(dir.path, DrawnOptions(*window));
        ASSERT_TRUE(h->started) << h->startError;
    }
    void TearDown() override { h.reset(); }
    static void Shot(const std::string& name) { SaveShot(*window, name); }

    static inline Window* window = nullptr;
    static inline bool opened = false;
    static inline std::string openError;
    TempFolder dir;
    std::unique_ptr<Harness> h;
};

} // namespace dp::test
