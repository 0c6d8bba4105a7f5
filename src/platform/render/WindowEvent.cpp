/*
 * Turns one SDL event into a WindowEvent, keeping no state between calls, so the same event and
 * sizes give the same answer. TranslateEvent switches on the event's type and hands window events
 * to a second switch; small helpers fill in the single field that a notice or an input needs. An
 * event nobody handles comes back with its defaults, which ask for nothing. The caller passes
 * current sizes with each event, since positions are scaled by them.
 */
#include "platform/render/WindowEvent.h"
#include <SDL.h>
#include <algorithm>
#include <cctype>

namespace dp {

namespace {

InputEvent KeyEvent(InputEvent::Kind kind, SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return {kind, name, {}, false, {}};
}

WindowEvent Notice(WindowEvent::App app) {
    WindowEvent w;
    w.app = app;
    return w;
}

WindowEvent Queued(InputEvent input) {
    WindowEvent w;
    w.input = std::move(input);
    return w;
}

// SIZE_CHANGED is the case taken for resizing because SDL sends it for a size set by the program
// as well as by the user; RESIZED covers only the latter.
WindowEvent FromWindow(const SDL_WindowEvent& e) {
    using App = WindowEvent::App;
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return Notice(App::FocusLost);
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return Notice(App::FocusGained);
    case SDL_WINDOWEVENT_MINIMIZED:
        return Notice(App::Minimized);
    case SDL_WINDOWEVENT_RESTORED:
        return Notice(App::Restored);
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return Notice(App::Resized);
    default:
        return {};
    }
}

} // namespace

WindowEvent TranslateEvent(const SDL_Event& e, glm::ivec2 frame, glm::ivec2 window) {
    using App = WindowEvent::App;
    using Kind = InputEvent::Kind;
    const glm::vec2 size(frame);
    // With a 2560x1440 frame on a 1280x720 window the factor is 2, so a mouse at (100, 50) lands
    // at (200, 1340). The floor of 1 keeps a zero-sized window from dividing by zero.
    const glm::vec2 toPixels = size / glm::vec2(glm::max(window, glm::ivec2(1)));
    // SDL counts down from the top; the game counts up from the bottom.
    auto mouse = [&](int x, int y) { return glm::vec2(x * toPixels.x, size.y - y * toPixels.y); };
    switch (e.type) {
    case SDL_QUIT:
        return Notice(App::Quit);
    case SDL_WINDOWEVENT:
        return FromWindow(e.window);
    case SDL_APP_WILLENTERBACKGROUND:
        return Notice(App::Background);
    case SDL_APP_DIDENTERFOREGROUND:
        return Notice(App::Foreground);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return {};
        return Queued({Kind::Pointer,
                       {},
                       {0, mouse(e.button.x, e.button.y), TouchPhase::Moved},
                       e.type == SDL_MOUSEBUTTONDOWN});
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return {};
        // Motion carries the buttons held, so a drag stays pressed between its down and up events.
        return Queued({Kind::Pointer,
                       {},
                       {0, mouse(e.motion.x, e.motion.y), TouchPhase::Moved},
                       (e.motion.state & SDL_BUTTON_LMASK) != 0});
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
        // SDL gives finger positions as fractions of the window, so they scale by the frame
        // directly, without toPixels.
        const glm::vec2 at(e.tfinger.x * size.x, size.y - e.tfinger.y * size.y);
        return Queued({Kind::Touch, {}, {static_cast<int>(e.tfinger.fingerId), at, phase}});
    }
    case SDL_KEYDOWN: {
        WindowEvent w;
        // A held key repeats its edit but is pressed once.
        if (!e.key.repeat) w.input = KeyEvent(Kind::KeyDown, e.key.keysym.sym);
        // Outside the repeat check, so holding backspace keeps erasing.
        if (e.key.keysym.sym == SDLK_BACKSPACE) w.edit = WindowEvent::Edit::EraseLast;
        return w;
    }
    case SDL_KEYUP:
        return Queued(KeyEvent(Kind::KeyUp, e.key.keysym.sym));
    case SDL_TEXTINPUT: {
        WindowEvent w;
        w.edit = WindowEvent::Edit::Append;
        w.text = e.text.text;
        return w;
    }
    default:
        return {};
    }
}

} // namespace dp
