#pragma once
#include <functional>
#include <string>
#include <vector>
#include <glm/glm.hpp>

namespace dp {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f}; // screen pixels, origin bottom left
    TouchPhase phase = TouchPhase::Began;
};

// One producer's call as it was made: what the play recorder writes down.
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, KeyTap, Touch, Tap, Pointer, ScreenSize } kind;
    std::string key;   // the key's name as queued, case-blind
    Touch touch;       // Touch and Tap: the finger; Pointer: its position
    bool down = false; // Pointer: pressed
    glm::vec2 size{0}; // ScreenSize
};

// The input model for one frame. The window and the scenario runner queue events; the engine applies them
// at the start of the next frame, so a key pressed "now" is down during the coming frame only.
class Input {
public:
    static bool GetKey(const std::string& key);
    static bool GetKeyDown(const std::string& key);
    static bool GetKeyUp(const std::string& key);
    static float GetAxis(const std::string& axis); // "Horizontal", "Vertical": -1..1 from arrows and WASD
    static const std::vector<Touch>& Touches();
    static glm::vec2 PointerPosition();
    static bool PointerDown(); // pressed this frame
    static bool PointerHeld();
    static bool PointerUp();       // released this frame
    static glm::vec2 ScreenSize(); // pixels
    // Whether the latest press (a key, the mouse button or a finger) was a finger's: the device in use.
    static bool LastPressWasTouch();

    // Producers (window, runner, tests).
    static void QueueKeyDown(const std::string& key);
    static void QueueKeyUp(const std::string& key);
    static void QueueKeyTap(const std::string& key); // down next frame, up the frame after
    static void QueueTouch(int fingerId, glm::vec2 position, TouchPhase phase);
    static void QueueTap(glm::vec2 position); // a touch that begins next frame and ends the frame after
    static void QueuePointer(glm::vec2 position, bool down);
    static void SetScreenSize(glm::vec2 size);
    // The producer call that `e` records, made again.
    static void Queue(const InputEvent& e);
    // Something drawn over the game (an SDK's full-screen advertisement or form) may take presses before the
    // game sees them: given each new press's position, it answers true to keep the press, and the finger or
    // pointer then stays with it until released. Null for none.
    using PressFilter = std::function<bool(glm::vec2 position)>;
    static void SetPressFilter(PressFilter filter);
    // Told of every producer call above as it is made; one observer at a time, empty to stop. Outlives Reset.
    static void SetObserver(std::function<void(const InputEvent&)> observer);

    // Engine: applies queued events to this frame's state.
    static void BeginFrame();
    static void Reset();
};

} // namespace dp
