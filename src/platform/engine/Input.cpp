/*
 * Turns queued key, touch and pointer events into the state the game polls during a frame.
 * Producers append to one queue and tell the observer at once; BeginFrame then clears last frame's
 * edges, offers each due event to the press filter through Captured, and lets Apply update the
 * shared State. Events that must wait go back into the queue for the next frame. The getters only
 * read that State, so their answers hold steady between two BeginFrame calls, except for the
 * screen size, which is set directly.
 */
#include "platform/engine/Input.h"
#include <algorithm>
#include <cctype>
#include <set>

namespace dp {

namespace {
// A Pointer event borrows `touch` for its position, and only that kind reads `down`.
struct Pending {
    int delay; // frames to wait before applying
    enum Kind { KeyDown, KeyUp, TouchEvent, Pointer } kind;
    std::string key;
    Touch touch;
    bool down = false;
};

struct State {
    // `held` lasts from press to release, while `down` and `up` are emptied by each BeginFrame.
    // All three store names in the lower case KeyName gives, so lookups must go through it too.
    std::set<std::string> held, down, up;
    std::vector<Touch> touches;
    glm::vec2 pointer{0.0f};
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    glm::vec2 screen{1920.0f, 1080.0f};
    std::vector<Pending> queue;
    Input::PressFilter pressFilter;
    std::set<int> capturedFingers; // pressed onto what the filter kept, until they are lifted
    bool pointerCaptured = false;
    bool lastPressTouch = false; // the latest key, button or finger press was a finger's
};
State& S() {
    static State s;
    return s;
}

// True when the event belongs to a press the filter kept: the game never sees it.
bool Captured(State& s, const Pending& p) {
    if (p.kind == Pending::TouchEvent) {
        const int finger = p.touch.fingerId;
        if (s.capturedFingers.count(finger)) {
            // The lift frees the finger but is itself still kept from the game, which never saw
            // the press begin.
            if (p.touch.phase == TouchPhase::Ended || p.touch.phase == TouchPhase::Canceled)
                s.capturedFingers.erase(finger);
            return true;
        }
        // Only a new touch is offered to the filter, so a finger already playing is not taken away
        // when it slides onto something the filter covers.
        if (p.touch.phase == TouchPhase::Began && s.pressFilter && s.pressFilter(p.touch.position)) {
            s.capturedFingers.insert(finger);
            return true;
        }
        return false;
    }
    if (p.kind != Pending::Pointer) return false;
    if (s.pointerCaptured) {
        if (!p.down) s.pointerCaptured = false;
        return true;
    }
    // The pointer has no phases, so a new press is recognised as down while not yet held. Moves
    // with the button up, and drags that began in the game, pass through unasked.
    if (p.down && !s.pointerHeld && s.pressFilter && s.pressFilter(p.touch.position)) {
        s.pointerCaptured = true;
        return true;
    }
    return false;
}

std::function<void(const InputEvent&)>& Observer() {
    static std::function<void(const InputEvent&)> observer;
    return observer;
}

void Tell(InputEvent::Kind kind, const std::string& key = {}, Touch touch = {}, bool down = false,
          glm::vec2 size = glm::vec2(0)) {
    if (Observer()) Observer()(InputEvent{kind, key, touch, down, size});
}

void Apply(State& s, const Pending& p) {
    // Comes before any change to the state, so a kept press does not alter the pointer position or
    // lastPressTouch either.
    if (Captured(s, p)) return;
    switch (p.kind) {
    case Pending::KeyDown:
        // insert() reports whether the key was new, so a repeated key down while it is held gives
        // no second down edge.
        if (s.held.insert(p.key).second) s.down.insert(p.key);
        s.lastPressTouch = false;
        break;
    case Pending::KeyUp:
        // A release counts only for a key that was held; a stray one, such as after Reset, gives
        // no up edge.
        if (s.held.erase(p.key)) s.up.insert(p.key);
        break;
    case Pending::TouchEvent: {
        auto it = std::find_if(s.touches.begin(), s.touches.end(),
                               [&](const Touch& t) { return t.fingerId == p.touch.fingerId; });
        // Keeps one entry per finger: later events overwrite the earlier position and phase.
        if (it == s.touches.end())
            s.touches.push_back(p.touch);
        else
            *it = p.touch;
        if (p.touch.phase == TouchPhase::Began) s.lastPressTouch = true;
        // The first finger is also the pointer, as on a phone.
        if (p.touch.fingerId == 0) {
            s.pointer = p.touch.position;
            if (p.touch.phase == TouchPhase::Began) s.pointerDown = s.pointerHeld = true;
            if (p.touch.phase == TouchPhase::Ended || p.touch.phase == TouchPhase::Canceled) {
                // Copies the held flag before clearing it, so an end without a held pointer
                // reports no release.
                s.pointerUp = s.pointerHeld;
                s.pointerHeld = false;
            }
        }
        break;
    }
    case Pending::Pointer:
        s.pointer = p.touch.position;
        // Edges come from comparing `down` with the held flag, so repeated events with the same
        // `down` only move the pointer.
        if (p.down && !s.pointerHeld) {
            s.pointerDown = true;
            s.lastPressTouch = false;
        }
        if (!p.down && s.pointerHeld) s.pointerUp = true;
        s.pointerHeld = p.down;
        break;
    }
}

// Key names are case-blind: "E" and "e" name the same key, as SDL's names and the runner's may differ.
std::string KeyName(const std::string& key) {
    std::string k = key;
    for (char& c : k)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}
} // namespace

bool Input::GetKey(const std::string& key) {
    return S().held.count(KeyName(key)) > 0;
}
bool Input::GetKeyDown(const std::string& key) {
    return S().down.count(KeyName(key)) > 0;
}
bool Input::GetKeyUp(const std::string& key) {
    return S().up.count(KeyName(key)) > 0;
}

float Input::GetAxis(const std::string& axis) {
    auto k = [](const char* a, const char* b) { return GetKey(a) || GetKey(b); };
    // Opposite directions cancel out: "right" and "a" together give 1 - 1 = 0. An arrow and its
    // letter held together still count as 1.
    if (axis == "Horizontal") return (k("right", "d") ? 1.0f : 0.0f) - (k("left", "a") ? 1.0f : 0.0f);
    if (axis == "Vertical") return (k("up", "w") ? 1.0f : 0.0f) - (k("down", "s") ? 1.0f : 0.0f);
    return 0.0f;
}

const std::vector<Touch>& Input::Touches() {
    return S().touches;
}
glm::vec2 Input::PointerPosition() {
    return S().pointer;
}
bool Input::PointerDown() {
    return S().pointerDown;
}
bool Input::PointerHeld() {
    return S().pointerHeld;
}
bool Input::PointerUp() {
    return S().pointerUp;
}
glm::vec2 Input::ScreenSize() {
    return S().screen;
}
void Input::SetScreenSize(glm::vec2 size) {
    // Takes effect at once instead of waiting in the queue for BeginFrame.
    S().screen = size;
    Tell(InputEvent::Kind::ScreenSize, {}, {}, false, size);
}
void Input::SetObserver(std::function<void(const InputEvent&)> observer) {
    Observer() = std::move(observer);
}
void Input::SetPressFilter(PressFilter filter) {
    S().pressFilter = std::move(filter);
}

void Input::QueueKeyDown(const std::string& key) {
    S().queue.push_back({0, Pending::KeyDown, KeyName(key), {}, false});
    Tell(InputEvent::Kind::KeyDown, KeyName(key));
}
void Input::QueueKeyUp(const std::string& key) {
    S().queue.push_back({0, Pending::KeyUp, KeyName(key), {}, false});
    Tell(InputEvent::Kind::KeyUp, KeyName(key));
}
void Input::QueueKeyTap(const std::string& key) {
    S().queue.push_back({0, Pending::KeyDown, KeyName(key), {}, false});
    S().queue.push_back({1, Pending::KeyUp, KeyName(key), {}, false});
    // The observer hears of one KeyTap, not of the two queued halves, so replaying the record
    // through Queue makes one tap again.
    Tell(InputEvent::Kind::KeyTap, KeyName(key));
}
void Input::QueueTouch(int fingerId, glm::vec2 position, TouchPhase phase) {
    S().queue.push_back({0, Pending::TouchEvent, {}, Touch{fingerId, position, phase}, false});
    Tell(InputEvent::Kind::Touch, {}, Touch{fingerId, position, phase});
}
void Input::QueueTap(glm::vec2 position) {
    S().queue.push_back({0, Pending::TouchEvent, {}, Touch{0, position, TouchPhase::Began}, false});
    S().queue.push_back({1, Pending::TouchEvent, {}, Touch{0, position, TouchPhase::Ended}, false});
    Tell(InputEvent::Kind::Tap, {}, Touch{0, position, TouchPhase::Began});
}
void Input::QueuePointer(glm::vec2 position, bool down) {
    S().queue.push_back({0, Pending::Pointer, {}, Touch{0, position, TouchPhase::Moved}, down});
    Tell(InputEvent::Kind::Pointer, {}, Touch{0, position, TouchPhase::Moved}, down);
}

// Goes through the public producers, so the observer is told of a replayed event as well.
void Input::Queue(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::KeyDown:
        return QueueKeyDown(e.key);
    case K::KeyUp:
        return QueueKeyUp(e.key);
    case K::KeyTap:
        return QueueKeyTap(e.key);
    case K::Touch:
        return QueueTouch(e.touch.fingerId, e.touch.position, e.touch.phase);
    case K::Tap:
        return QueueTap(e.touch.position);
    case K::Pointer:
        return QueuePointer(e.touch.position, e.down);
    case K::ScreenSize:
        return SetScreenSize(e.size);
    }
}

bool Input::LastPressWasTouch() {
    return S().lastPressTouch;
}

void Input::BeginFrame() {
    State& s = S();
    s.down.clear();
    s.up.clear();
    s.pointerDown = s.pointerUp = false;
    // Ended touches are reported for one frame; the rest carry on as stationary.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Must run before the queue is applied, so that a phase arriving this frame replaces
    // Stationary and not the other way round.
    for (Touch& t : s.touches)
        t.phase = TouchPhase::Stationary;
    std::vector<Pending> later;
    // Events that would undo one another in the same frame wait a frame, so each is seen.
    std::set<std::string> touchedKeys;
    bool fingerZeroSeen = false;
    for (Pending& p : s.queue) {
        bool defer = p.delay > 0;
        // A key changes at most once a frame. Two taps of "e" queued together are down, up, down,
        // up: the first down applies now and the other three wait, then one applies on each of the
        // next three frames.
        if (!defer && (p.kind == Pending::KeyDown || p.kind == Pending::KeyUp))
            defer = !touchedKeys.insert(p.key).second;
        // Finger 0 gets one event a frame, since it also drives the pointer's single down and up
        // flags.
        if (!defer && p.kind == Pending::TouchEvent && p.touch.fingerId == 0) {
            defer = fingerZeroSeen;
            fingerZeroSeen = true;
        }
        if (defer) {
            // An event held back by a clash has no delay left to count; it is simply tried again
            // next frame, in its old order.
            if (p.delay > 0) p.delay--;
            later.push_back(p);
        } else {
            Apply(s, p);
        }
    }
    s.queue = std::move(later);
}

void Input::Reset() {
    glm::vec2 screen = S().screen;
    // The filter and screen size are saved first because assigning a fresh State wipes everything
    // in it, queued events and captures included.
    PressFilter filter = std::move(S().pressFilter);
    S() = State{};
    S().screen = screen;
    S().pressFilter = std::move(filter);
}

} // namespace dp
