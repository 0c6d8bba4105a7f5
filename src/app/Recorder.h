#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "app/RecordingFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace dp {

// The words a recording and the runner's `finger` line name a touch's phase by: one entry a phase.
struct TouchPhaseWord {
    TouchPhase phase;
    const char* word;
};
inline constexpr TouchPhaseWord kTouchPhaseWords[] = {{TouchPhase::Began, "began"},
                                                      {TouchPhase::Moved, "moved"},
                                                      {TouchPhase::Stationary, "stationary"},
                                                      {TouchPhase::Ended, "ended"},
                                                      {TouchPhase::Canceled, "canceled"}};
const char* PhaseWord(TouchPhase phase);
// The words as the runner's usage offers them: "began|moved|...".
std::string TouchPhaseChoices();

// Writes what the player does as a scenario file: each key, touch, pointer move and press, screen change and
// app notification at the frame it happened, the runner lines a scripted player ran (all but `print` and
// `screenshot`), and `run`/`frames` lines for the frames between. Replayed headless from the data folder as
// it was at the start, the file gives the same log.
class Recorder {
public:
    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder();

    // Starts the file and listens to the input and the app notifications; false with `error` when the file
    // cannot be written.
    bool Start(const std::string& file, std::string& error);
    // Writes the frames since the last line and stops listening.
    void Finish();

    // Before each frame runs.
    void FrameStarting();
    // A runner line about to run: written at its frame unless it only reads (`print`, `screenshot`). What the
    // line itself does to the input is part of it, not written again.
    void CommandStarting(const std::vector<std::string>& words);
    // After it: a line that failed is taken back out.
    void CommandDone(bool ok);
    // The app quits.
    void Quit();

    // A line as the runner splits it back into the same words.
    static std::string Line(const std::vector<std::string>& words);

private:
    void OnInput(const InputEvent& e);
    void OnAppNotice(Engine::AppNotice notice);
    void Write(const std::string& line);
    bool WriteFrames();
    bool Check(bool written);

    RecordingFile file;
    bool recording = false;
    int commandDepth = 0;
    bool commandRecorded = false;
    int64_t commandMark = 0;
    int64_t frames = 0; // since the last line
    // The last line is a pointer move of this frame: the next one with the same button state replaces it.
    bool pointerLineOpen = false;
    bool pointerDown = false;
    int64_t pointerMark = 0;
    glm::vec2 screen{0};
};

} // namespace dp
