#pragma once
#include <optional>
#include <string>
#include <glm/glm.hpp>
#include "platform/engine/Input.h"

union SDL_Event;

namespace dp {

// What one SDL event asks of the game: the input it queues, the app notification it sends and the edit it
// makes to the selected text field. Worked out from the event alone, so it is tested without a window.
struct WindowEvent {
    enum class App {
        None,
        Quit,
        FocusLost,
        FocusGained,
        Minimized,
        Restored,
        Resized,
        Background,
        Foreground
    };
    enum class Edit { None, EraseLast, Append };
    App app = App::None;
    std::optional<InputEvent> input;
    Edit edit = Edit::None;
    std::string text; // Append: what was typed
};

// `frame` is the drawn frame in pixels, `window` the window in its own units (fewer on a high-density
// screen); positions come out in frame pixels, origin bottom left.
WindowEvent TranslateEvent(const SDL_Event& e, glm::ivec2 frame, glm::ivec2 window);

} // namespace dp
