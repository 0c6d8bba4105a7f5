/*
 * Starts the engine for one run, steps it frame by frame and carries out scenario lines, writing
 * them down when a Recorder is set. Start has to succeed first, as it installs the services that
 * later calls reach through a plain pointer. Text enters through Execute, which hands it to
 * RunnerTable, whose handlers call back into RunFrames, SetScreen and others. Frames go through
 * Frame, which does nothing once `quitting` is set. The engine, preferences, log and device clock
 * are shared by the whole process, so the destructor resets them for the next session.
 */
#include "app/Session.h"
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include "app/PacedClock.h"
#include "app/Recorder.h"
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "ads/GoogleMobileAdsController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/sdk/SimulatedSdks.h"

namespace dp {

namespace fs = std::filesystem;

Session::Session(Options o, Output output) : options(std::move(o)), out(std::move(output)) {}

Session::~Session() {
    // The recorder goes first, while the engine and services it was following are still up. The
    // log listener captures `this`, so it must be gone before the session is.
    recorder.reset();
    Log::RemoveListener(logListener);
    Engine::Get().Reset();
    Prefs::Close();
    DeviceClock::UseSystemTime();
    Log::SetConsoleOutput(true);
}

bool Session::Start(std::string& error) {
    // With the console left on, a line could show twice: once from the log itself and once through
    // `out`.
    Log::SetConsoleOutput(false);
    logListener = Log::AddListener(
        [this](const LogLine& l) { out(std::string(LogLevelName(l.level)) + ": " + l.text); });
    if (!OpenDataFolder(error)) return false;
    auto owned = std::make_unique<HeadlessAppServices>(options.dataDir);
    // AppServices takes ownership below; this pointer only keeps the headless type within reach.
    services = owned.get();
    services->echo = [this](const std::string& line) { out(line); };
    AppServices::Install(std::move(owned));

    Engine& engine = Engine::Get();
    engine.Reset();
    ResetAudio();
    engine.SetContentRoot(options.contentDir.empty() ? std::string(DP_CONTENT_DIR) : options.contentDir);
    if (!options.beforeFrame) Input::SetScreenSize({1920.0f, 1080.0f});
    // Device time and seed are fixed before the first scene loads, so whatever the scene reads or
    // draws at random while loading already follows them.
    if (!SetClocks(error)) return false;

    Prefs::Open(options.dataDir);
    // Each session is a new run of the app: the advertising start-up and the SDKs begin again.
    sdk::StartSimulatedSdks();
    GoogleMobileAdsController::StartNewRun();
    std::string sceneError;
    if (!engine.LoadSceneNow("splash", &sceneError)) {
        error = "the first scene could not be loaded: " + sceneError;
        return false;
    }
    return options.recordFile.empty() || StartRecording(error);
}

// The device time and seed the run started with, and a screen other than the reference, are the recording's
// first lines; running them here too leaves the recorded run and its replay alike from there on.
bool Session::StartRecording(std::string& error) {
    // The recorder is set before the lines run, because Execute passes them through it only when
    // it exists. Dereferencing the seed relies on SetClocks, which fills it whenever there is a
    // record file.
    recorder = std::make_unique<Recorder>();
    if (!recorder->Start(options.recordFile, error)) return false;
    std::vector<std::string> lines = {"clock " + options.now, "seed " + std::to_string(*options.seed)};
    if (const glm::vec2 size = Input::ScreenSize(); size != glm::vec2(1920.0f, 1080.0f))
        lines.push_back("screen " + std::to_string(std::lround(size.x)) + " " +
                        std::to_string(std::lround(size.y)));
    for (const std::string& line : lines)
        if (!Execute(line, error)) return false;
    return true;
}

bool Session::OpenDataFolder(std::string& error) {
    std::error_code ec;
    if (options.dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "droppoint-run-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so afterwards `pattern` holds the real folder
        // name.
        if (!::mkdtemp(pattern.data())) {
            error = "cannot create a temporary data folder";
            return false;
        }
        options.dataDir = pattern;
    } else if (!fs::is_directory(options.dataDir, ec)) {
        fs::create_directories(options.dataDir, ec);
        if (ec) {
            error = "cannot create the data folder " + options.dataDir + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool Session::SetClocks(std::string& error) {
    if (!options.recordFile.empty()) {
        // A recording names its start moment and seed, so its replay begins where it began.
        if (options.now.empty()) options.now = DeviceClock::Format(DeviceClock::Now());
        if (!options.seed) options.seed = std::random_device{}();
    }
    // A start moment filled in above goes through Parse as well, so the run starts from the same
    // text the recording will hold.
    if (!options.now.empty()) {
        auto t = DeviceClock::Parse(options.now);
        if (!t) {
            error = "--now wants YYYY-MM-DDTHH:MM:SS, not '" + options.now + "'";
            return false;
        }
        DeviceClock::Set(*t);
    } else {
        DeviceClock::UseSystemTime();
    }
    // Tests whether a seed was given, not its value, so seed 0 is honoured.
    Random::Seed(options.seed ? *options.seed : std::random_device{}());
    if (options.realClock && !options.recordFile.empty())
        clock = std::make_unique<PacedClock>();
    else if (options.realClock)
        clock = std::make_unique<RealClock>();
    else
        clock = std::make_unique<ManualClock>(1.0 / 60.0);
    return true;
}

void Session::Frame() {
    if (quitting) return;
    // Window events come in first, so this frame already sees them. A connection change is then
    // run before the recorder is told of the frame, and a quit the game asks for waits until the
    // engine has finished it.
    if (options.beforeFrame) options.beforeFrame();
    if (recorder) {
        FollowSystemConnection();
        recorder->FrameStarting();
    }
    ++frameCount;
    Engine::Get().Frame(clock->NextFrame(AppServices::Get().targetFrameRate));
    if (services->quitRequested) Quit();
}

void Session::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames && !quitting; ++i)
        Frame();
}

void Session::RunSeconds(double seconds) {
    // Rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s (0.6) gives 1, and 0.005 s (0.3)
    // gives none.
    RunFrames(std::llround(seconds * 60.0));
}

void Session::Quit() {
    // Lets a caller quit without asking first: the window loop in main calls this even after Frame
    // has already quit, and the app still gets one notification.
    if (quitting) return;
    if (recorder) recorder->Quit();
    Engine::Get().SendAppQuit();
    quitting = true;
}

bool Session::Screenshot(const std::string& file, std::string& error) {
    if (!options.screenshot) {
        error = "screenshot needs the game drawn: run without --headless";
        return false;
    }
    return options.screenshot(file, error);
}

bool Session::SetScreen(int width, int height, const std::optional<PixelRect>& safeArea, std::string& error) {
    if (options.resizeScreen) {
        if (!options.resizeScreen(width, height, error)) return false;
    } else {
        Input::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    }
    // Set only after the resize has succeeded, so a refused size leaves the old safe area in
    // place.
    services->safeArea = safeArea;
    return true;
}

bool Session::Execute(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    if (!RunnerArgs::Split(line, words, error)) return false;
    if (words.empty()) return true;
    if (!recorder) return RunnerTable::Run(*this, words, error);
    // A `run` line steps frames inside its handler, so FrameStarting, and even a nested Execute
    // from FollowSystemConnection, can come before this command's CommandDone.
    recorder->CommandStarting(words);
    const bool ok = RunnerTable::Run(*this, words, error);
    recorder->CommandDone(ok);
    return ok;
}

void Session::AskSystemConnection() {
    if (recorder)
        followSystem = true;
    else
        services->askSystem = true;
}

// Once a second, as the game's own checks are far apart anyway; a change is written down as the runner's
// line.
void Session::FollowSystemConnection() {
    if (!followSystem || frameCount % 60 != 0) return;
    const bool reachable = SystemReachability() != Reachability::NotReachable;
    // Compares only reachable or not, so a switch between two kinds of working connection writes
    // nothing.
    if (reachable == (services->reachability != Reachability::NotReachable)) return;
    std::string error;
    // Goes through Execute instead of setting the services directly, so that the recorder sees the
    // line.
    Execute(reachable ? "online on" : "online off", error);
}

int Session::RunScenario(std::istream& in, const std::function<void(const std::string&)>& err) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines count too, so the number reported matches the line in the scenario file. A
        // game that has quit does not end the loop: later lines still run, but advance no frames.
        ++number;
        std::string error;
        if (!Execute(line, error)) {
            err("scenario:" + std::to_string(number) + ": " + error);
            return 2;
        }
    }
    return 0;
}

} // namespace dp
