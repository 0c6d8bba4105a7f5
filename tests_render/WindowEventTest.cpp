// What each SDL event becomes, worked out with no window open (a frame of 2560x1440 pixels in a window of
// 1280x720 units, as on a high-density screen), and what the window then does with it.
#include <SDL.h>
#include <cstring>
#include <vector>
#include <gtest/gtest.h>
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/render/MotionSensor.h"
#include "platform/render/Window.h"
#include "platform/render/WindowEvent.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"

namespace dp::test {
namespace {

const glm::ivec2 kFrame{2560, 1440}, kWindow{1280, 720};

std::string Describe(const InputEvent& e) {
    using K = InputEvent::Kind;
    const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
    auto at = [&] {
        return std::to_string(static_cast<int>(e.touch.position.x)) + "," +
               std::to_string(static_cast<int>(e.touch.position.y));
    };
    switch (e.kind) {
    case K::KeyDown:
        return "key down " + e.key;
    case K::KeyUp:
        return "key up " + e.key;
    case K::KeyTap:
        return "key tap " + e.key;
    case K::Touch:
        return "touch " + std::to_string(e.touch.fingerId) + " " + phases[static_cast<int>(e.touch.phase)] +
               " " + at();
    case K::Tap:
        return "tap " + at();
    case K::Pointer:
        return std::string("pointer ") + at() + (e.down ? " down" : " up");
    case K::ScreenSize:
        return "screen " + std::to_string(static_cast<int>(e.size.x)) + "x" +
               std::to_string(static_cast<int>(e.size.y));
    }
    return "?";
}

std::string Describe(const WindowEvent& w) {
    const char* apps[] = {"",         "quit",    "focus lost", "focus gained", "minimized",
                          "restored", "resized", "background", "foreground"};
    std::vector<std::string> parts;
    if (w.app != WindowEvent::App::None) parts.push_back(apps[static_cast<int>(w.app)]);
    if (w.input) parts.push_back(Describe(*w.input));
    if (w.edit == WindowEvent::Edit::EraseLast) parts.push_back("erase");
    if (w.edit == WindowEvent::Edit::Append) parts.push_back("append " + w.text);
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "; ") + p;
    return out.empty() ? "nothing" : out;
}

SDL_Event Of(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}
SDL_Event Window(Uint8 event) {
    SDL_Event e = Of(SDL_WINDOWEVENT);
    e.window.event = event;
    return e;
}
// A press or release of `button`, or a move with the buttons of `state` held.
SDL_Event Mouse(Uint32 type, Uint32 buttonOrState, int x, int y, Uint32 which = 0) {
    SDL_Event e = Of(type);
    if (type == SDL_MOUSEMOTION) {
        e.motion = {type, 0, 0, which, buttonOrState, x, y, 0, 0};
    } else {
        const Uint8 state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button = {type, 0, 0, which, static_cast<Uint8>(buttonOrState), state, 1, 0, x, y};
    }
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e = Of(type);
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e = Of(type);
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event Text(const char* text) {
    SDL_Event e = Of(SDL_TEXTINPUT);
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

TEST(WindowEvents, EachSdlEventBecomesItsInputNoticeOrEdit) {
    struct Case {
        const char* what;
        SDL_Event event;
        const char* becomes;
    } cases[] = {
        {"quit", Of(SDL_QUIT), "quit"},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), "focus lost"},
        {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), "focus gained"},
        {"minimized", Window(SDL_WINDOWEVENT_MINIMIZED), "minimized"},
        {"restored", Window(SDL_WINDOWEVENT_RESTORED), "restored"},
        {"resized by its user", Window(SDL_WINDOWEVENT_SIZE_CHANGED), "resized"},
        {"moved", Window(SDL_WINDOWEVENT_MOVED), "nothing"},
        {"to the background", Of(SDL_APP_WILLENTERBACKGROUND), "background"},
        {"back to the foreground", Of(SDL_APP_DIDENTERFOREGROUND), "foreground"},
        // Window units to frame pixels, and from the top down to the bottom up.
        {"left press", Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50), "pointer 200,1340 down"},
        {"left release", Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1280, 720), "pointer 2560,0 up"},
        {"right press", Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50), "nothing"},
        {"a press SDL made of a touch", Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID),
         "nothing"},
        {"a drag", Mouse(SDL_MOUSEMOTION, SDL_BUTTON_LMASK, 640, 360), "pointer 1280,720 down"},
        {"a hover", Mouse(SDL_MOUSEMOTION, 0, 640, 360), "pointer 1280,720 up"},
        {"a move SDL made of a touch", Mouse(SDL_MOUSEMOTION, SDL_BUTTON_LMASK, 640, 360, SDL_TOUCH_MOUSEID),
         "nothing"},
        // A finger's place is a fraction of the screen.
        {"finger down", Finger(SDL_FINGERDOWN, 3, 0.25f, 0.1f), "touch 3 began 640,1296"},
        {"finger moved", Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f), "touch 3 moved 1280,720"},
        {"finger up", Finger(SDL_FINGERUP, 3, 1.0f, 1.0f), "touch 3 ended 2560,0"},
        {"a key", Key(SDL_KEYDOWN, SDLK_e), "key down e"},
        {"a key held", Key(SDL_KEYDOWN, SDLK_e, true), "nothing"},
        {"an arrow let go", Key(SDL_KEYUP, SDLK_LEFT), "key up left"},
        {"backspace", Key(SDL_KEYDOWN, SDLK_BACKSPACE), "key down backspace; erase"},
        {"backspace held", Key(SDL_KEYDOWN, SDLK_BACKSPACE, true), "erase"},
        {"typed text", Text("\xC3\xA9t\xC3\xA9"), "append \xC3\xA9t\xC3\xA9"},
        {"a wheel", Of(SDL_MOUSEWHEEL), "nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(TranslateEvent(c.event, kFrame, kWindow)), c.becomes) << c.what;
}

// What the window queues is the producer call its record names, of every kind.
TEST(WindowEvents, AQueuedRecordIsTheCallItNames) {
    const InputEvent records[] = {
        {InputEvent::Kind::KeyDown, "e", {}},
        {InputEvent::Kind::KeyUp, "left", {}},
        {InputEvent::Kind::KeyTap, "space", {}},
        {InputEvent::Kind::Touch, {}, {3, {640, 1296}, TouchPhase::Began}},
        {InputEvent::Kind::Tap, {}, {0, {10, 20}, TouchPhase::Began}},
        {InputEvent::Kind::Pointer, {}, {0, {200, 1340}, TouchPhase::Moved}, true},
        {InputEvent::Kind::ScreenSize, {}, {}, false, {2340, 1080}},
    };
    const glm::vec2 screen = Input::ScreenSize();
    std::vector<std::string> told;
    Input::SetObserver([&](const InputEvent& e) { told.push_back(Describe(e)); });
    for (const InputEvent& r : records)
        Input::Queue(r);
    Input::SetObserver({});
    Input::Reset();
    Input::SetScreenSize(screen);
    ASSERT_EQ(told.size(), std::size(records));
    for (size_t i = 0; i < told.size(); ++i)
        EXPECT_EQ(told[i], Describe(records[i]));
}

// The window's part: a minimize pauses the app and only the restore after it resumes it, and typing edits the
// selected text field, backspace taking away a whole character.
TEST(WindowEvents, TheWindowPausesOnceAMinimizeAndEditsTheSelectedField) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    dp::Window window;
    std::string error;
    ASSERT_TRUE(window.Open(320, 180, error)) << error;
    Engine& engine = Engine::Get();
    engine.Reset();
    window.PumpEvents(); // what SDL says of a new window
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* go = GameObject::Create("Field");
    auto* field = go->AddComponent<TextInput>();
    field->SetText("ab");
    EventSystem::Select(go);
    std::vector<Engine::AppNotice> notices;
    engine.ObserveAppNotices([&](Engine::AppNotice n) { notices.push_back(n); });
    for (SDL_Event e :
         {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED),
          Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_LOST), Text("n\xC3\xA9"),
          Key(SDL_KEYDOWN, SDLK_BACKSPACE), Text("\xC3\xBC"), Key(SDL_KEYDOWN, SDLK_BACKSPACE, true)})
        SDL_PushEvent(&e);
    window.PumpEvents();
    engine.ObserveAppNotices({});
    using N = Engine::AppNotice;
    EXPECT_EQ(notices, (std::vector<N>{N::Pause, N::Resume, N::FocusLost}));
    EXPECT_EQ(field->text, "abn");
    engine.Reset();
}

// The phone turned like a wheel, held in each way the screen can face: a turn to the right reads positive.
TEST(MotionSensor, TheTiltIsTheScreensTurnWhicheverWayThePhoneIsHeld) {
    const float g = 9.81f, s = g * std::sin(glm::radians(20.0f)), c = g * std::cos(glm::radians(20.0f));
    struct Case {
        int orientation;
        glm::vec3 reading; // the phone turned 20° to the right, in its own axes
    } cases[] = {
        {SDL_ORIENTATION_PORTRAIT, {-s, c, 0}},
        {SDL_ORIENTATION_LANDSCAPE, {c, s, 0}},
        {SDL_ORIENTATION_LANDSCAPE_FLIPPED, {-c, -s, 0}},
        {SDL_ORIENTATION_PORTRAIT_FLIPPED, {s, -c, 0}},
    };
    for (const Case& k : cases) {
        EXPECT_NEAR(MotionSensor::Degrees(k.reading, k.orientation), 20.0f, 0.01f) << k.orientation;
    }
    // Landscape, turned to the left.
    EXPECT_NEAR(MotionSensor::Degrees({c, -s, 0}, SDL_ORIENTATION_LANDSCAPE), -20.0f, 0.01f);
    // Tipped back towards the player the turn reads the same.
    EXPECT_NEAR(MotionSensor::Degrees({s * 0.5f, c * 0.5f, g * 0.8f}, SDL_ORIENTATION_PORTRAIT), -20.0f,
                0.01f);
}

} // namespace
} // namespace dp::test
