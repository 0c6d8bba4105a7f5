#include "app/Recorder.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include "app/RunLimits.h"

namespace dp {

namespace {

// Shortest text that reads back as the same float.
std::string Number(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "0";
}

std::string FramesLine(int64_t n) {
    // Frames are 1/60 s long, so whole seconds become "run": 120 frames give "run 2", while 90
    // give "frames 90".
    return n % 60 == 0 ? "run " + std::to_string(n / 60) : "frames " + std::to_string(n);
}

const char* NoticeWord(Engine::AppNotice notice) {
    switch (notice) {
    case Engine::AppNotice::Pause:
        return "app background";
    case Engine::AppNotice::Resume:
        return "app foreground";
    case Engine::AppNotice::FocusLost:
        return "app focus-lost";
    case Engine::AppNotice::FocusGained:
        return "app focus-gained";
    }
    return "app focus-gained";
}

// A key's name as a line word; the runner's quotes cannot hold a double quote, so a name that would need one
// is kept as a comment (no key the game reads is named so).
std::string KeyLine(const char* command, const std::string& key) {
    const std::string line = std::string(command) + " " + Recorder::Line({key});
    // A double quote inside a word is fine, as in a"b. It is not when it starts the key or when
    // the line ends in one, which is also the case when a space made Line wrap the whole key in
    // quotes.
    const bool spellable = key.find('"') == std::string::npos || (key[0] != '"' && line.back() != '"');
    return spellable ? line : "# " + line + " (a key name a scenario cannot spell)";
}

std::string At(const glm::vec2& p) {
    return Number(p.x) + " " + Number(p.y);
}

} // namespace

const char* PhaseWord(TouchPhase phase) {
    for (const TouchPhaseWord& w : kTouchPhaseWords)
        if (w.phase == phase) return w.word;
    return "moved";
}

std::string TouchPhaseChoices() {
    std::string words;
    for (const TouchPhaseWord& w : kTouchPhaseWords)
        words += (words.empty() ? "" : "|") + std::string(w.word);
    return words;
}

Recorder::~Recorder() {
    Finish();
}

bool Recorder::Start(const std::string& path, std::string& error) {
    if (!file.Open(path, error)) return false;
    recording = true; // a first write that fails is said as any other
    recording = Check(
        file.Append("# What a player did, recorded by droppoint " DP_VERSION " --record. Replay it with") &&
        file.Append("#   droppoint --headless --scenario FILE --data-dir DIR") &&
        file.Append("# where DIR holds the data folder as it was when the recording started."));
    screen = Input::ScreenSize();
    Input::SetObserver([this](const InputEvent& e) { OnInput(e); });
    Engine::Get().ObserveAppNotices([this](Engine::AppNotice n) { OnAppNotice(n); });
    return true;
}

void Recorder::Finish() {
    if (!recording) return;
    Input::SetObserver({});
    Engine::Get().ObserveAppNotices({});
    // Frames after the last event are still only counted; writing them makes the replay run as
    // long as the play did.
    WriteFrames();
    recording = false;
    file.Close();
}

// A write that fails ends the recording, said once on standard error (beside the program's other complaints,
// not in the game's log, which a replay compares); the game goes on.
bool Recorder::Check(bool written) {
    if (written) return true;
    if (recording) std::fprintf(stderr, "droppoint: the recording stopped: %s\n", file.Error().c_str());
    recording = false;
    return false;
}

bool Recorder::WriteFrames() {
    if (frames == 0) return true;
    const bool ok = Check(file.Append(FramesLine(frames)));
    frames = 0;
    return ok;
}

void Recorder::Write(const std::string& line) {
    if (!recording || commandDepth > 0) return;
    // After 30 quiet frames a tap gives "frames 30" and then the touch line.
    if (WriteFrames()) Check(file.Append(line));
    pointerLineOpen = false;
}

void Recorder::FrameStarting() {
    if (!recording || commandDepth > 0) return;
    // Pointer moves are merged only within one frame, so a new frame closes the line.
    pointerLineOpen = false;
    // A full count is written out and the next line starts again at 1, which keeps each line
    // within the limit.
    if (frames == kMaxFramesALine) WriteFrames();
    ++frames;
    // On disk before the frame runs: when the game crashes in it, the replay still reaches it.
    Check(file.SetLast(FramesLine(frames)));
}

void Recorder::CommandStarting(const std::vector<std::string>& words) {
    // The depth goes up even when nothing is being recorded, so that it stays in step with
    // CommandDone. Only the outermost command gets a line; those it runs itself are left out.
    if (commandDepth++ > 0 || !recording) return;
    commandRecorded = !words.empty() && words[0] != "print" && words[0] != "screenshot";
    if (!commandRecorded) return;
    WriteFrames();
    // Marked after the frames are written, so cutting a failed command takes its line away and
    // keeps the time before it.
    commandMark = file.Mark();
    Check(file.Append(Line(words)));
    pointerLineOpen = false;
}

void Recorder::CommandDone(bool ok) {
    // Ignores a call without a matching start, and waits for the outermost command to end.
    if (commandDepth == 0 || --commandDepth > 0) return;
    if (recording && commandRecorded && !ok) Check(file.Cut(commandMark));
    commandRecorded = false;
}

void Recorder::Quit() {
    Write("app quit");
}

void Recorder::OnInput(const InputEvent& e) {
    if (!recording || commandDepth > 0) return;
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::KeyDown:
        return Write(KeyLine("keydown", e.key));
    case K::KeyUp:
        return Write(KeyLine("keyup", e.key));
    case K::KeyTap:
        return Write(KeyLine("key", e.key));
    case K::Tap:
        return Write("touch " + At(e.touch.position));
    case K::Touch:
        return Write("finger " + std::to_string(e.touch.fingerId) + " " + At(e.touch.position) + " " +
                     PhaseWord(e.touch.phase));
    case K::ScreenSize:
        if (e.size == screen) return;
        screen = e.size;
        return Write("screen " + std::to_string(std::lround(e.size.x)) + " " +
                     std::to_string(std::lround(e.size.y)));
    case K::Pointer: {
        // Moves of one frame with the button unchanged: only the last place counts, so it replaces the line.
        const bool replace = pointerLineOpen && pointerDown == e.down;
        if (replace) Check(file.Cut(pointerMark));
        // Must come before the mark, or a later cut would also remove the frames. When a line is
        // being replaced there are none to write, because a new frame would have closed it.
        WriteFrames();
        pointerMark = file.Mark();
        Write("pointer " + At(e.touch.position) + (e.down ? " down" : " up"));
        // Set after Write, which clears it. Moves to 10 20 and then 12 20 in one frame leave only
        // the second line.
        pointerLineOpen = true;
        pointerDown = e.down;
        return;
    }
    }
}

void Recorder::OnAppNotice(Engine::AppNotice notice) {
    Write(NoticeWord(notice));
}

std::string Recorder::Line(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) {
        if (!line.empty()) line += ' ';
        // An empty word becomes a pair of quotes so that it is not lost, and a # is quoted because
        // it would otherwise read as a comment. The words print and "a b" give: print "a b".
        const bool quote = w.empty() || w.find_first_of(" \t\r#") != std::string::npos;
        line += quote ? "\"" + w + "\"" : w;
    }
    return line;
}

} // namespace dp
