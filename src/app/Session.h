#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include "platform/engine/AppServices.h"
#include "platform/engine/Time.h"

namespace dp {

// One run of the game as the app starts it (splash scene first), headless: the scenario runner, the
// autoplay demo and the test harness all drive the game through it.
class Recorder;

class Session {
public:
    struct Options {
        std::string dataDir;    // persistent-data folder; a fresh temporary one when empty
        std::string contentDir; // content/ folder; the build's when empty
        std::string now;        // device local date and time at start, "YYYY-MM-DDTHH:MM:SS"
        std::optional<uint64_t> seed;
        bool realClock = false; // pace frames with the real clock instead of fixed 1/60 s steps
        // Runs before each frame (the window turns its events into input there). With it, the window also
        // owns the screen size; without it the screen is the 1920x1080 reference.
        std::function<void()> beforeFrame;
        // Writes the frame the player sees to a PNG file; only a drawn run has it.
        std::function<bool(const std::string& file, std::string& error)> screenshot;
        // Makes the drawn screen W x H pixels; only a drawn run has it (headless, the screen is a number).
        std::function<bool(int width, int height, std::string& error)> resizeScreen;
        // Writes what the player does to this scenario file (see Recorder). The run then takes frames of
        // 1/60 s even on the real clock, and fixes its device time and seed in the file's first lines.
        std::string recordFile;
    };
    using Output = std::function<void(const std::string& line)>;

    // Every engine log line and every answer goes to `out`, one line at a time (no newline).
    Session(Options options, Output out);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the data folder and loads the first scene. False with `error` when it cannot start.
    bool Start(std::string& error);

    void Frame();
    void RunFrames(int64_t frames);
    void RunSeconds(double seconds);
    bool Quitting() const { return quitting; }
    // Sends the app's quit notification and stops the frames.
    void Quit();

    // Runs one scenario line. False with `error` for a bad line (the runner stops there).
    bool Execute(const std::string& line, std::string& error);
    // Runs a whole scenario; returns the exit status (0, or 2 after writing "scenario:LINE: REASON" to
    // `err`).
    int RunScenario(std::istream& in, const std::function<void(const std::string&)>& err);

    HeadlessAppServices& Services() { return *services; }
    // The connection is the machine's own, asked of the system. A recording asks once a second instead and
    // writes each change down, so that its replay sees the same.
    void AskSystemConnection();
    const std::string& DataDir() const { return options.dataDir; }
    // Writes one answer line, "= VALUE".
    void Answer(const std::string& value) { out("= " + value); }
    bool Screenshot(const std::string& file, std::string& error);
    // The device's screen size in pixels, and the part of it clear of cut-outs (the whole screen when none).
    bool SetScreen(int width, int height, const std::optional<PixelRect>& safeArea, std::string& error);

private:
    bool OpenDataFolder(std::string& error);
    bool SetClocks(std::string& error);
    bool StartRecording(std::string& error);
    void FollowSystemConnection();

    Options options;
    Output out;
    HeadlessAppServices* services = nullptr;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Recorder> recorder;
    bool followSystem = false;
    int64_t frameCount = 0;
    int logListener = 0;
    bool quitting = false;
};

} // namespace dp
