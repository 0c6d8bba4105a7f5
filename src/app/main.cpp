#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include "app/Autoplay.h"
#include "app/Bot.h"
#include "app/BotPlan.h"
#include "app/LaunchOptions.h"
#include "app/RunnerTable.h"
#include "app/Session.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/engine/Log.h"
#include "platform/render/Window.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
    stopRequested = 1;
}

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void PrintError(const std::string& line) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", line.c_str());
}

int Usage(const std::string& why) {
    std::fprintf(stderr, "droppoint: %s\n%s\n", why.c_str(), dp::LaunchOptions::Usage());
    return 2;
}

// A scenario's file, or, to play, real time and the player's own data folder. The bot starts a first game on
// a fresh folder of its own (or the one it is given), so it never plays on the player's progress.
bool Prepare(dp::LaunchOptions& launch, std::ifstream& scenarioFile) {
    dp::Session::Options& options = launch.session;
    if (!launch.scenario.empty()) {
        scenarioFile.open(launch.scenario);
        if (!scenarioFile)
            std::fprintf(stderr, "droppoint: cannot open scenario %s\n", launch.scenario.c_str());
        return bool(scenarioFile);
    }
    if (launch.autoplay) return true;
    options.realClock = true;
    if (options.dataDir.empty()) options.dataDir = dp::LaunchOptions::PlayerDataDir();
    return true;
}

// The window, unless there is no display to open it on; a scenario's notice goes beside its transcript.
bool OpenWindow(dp::Window& window, bool scenario) {
    std::string why;
    // Without a desktop session SDL may still find a console or framebuffer driver to open on; nobody would
    // see that window, so only an explicit driver choice (SDL_VIDEODRIVER, e.g. offscreen) goes ahead.
    const bool desktop =
        std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
    if (desktop && window.Open(1280, 720, why)) return true;
    if (!desktop) why = "no DISPLAY or WAYLAND_DISPLAY";
    const std::string notice = "No display to open a window on (" + why + "): running headless instead.";
    if (scenario)
        std::fprintf(stderr, "%s\n", notice.c_str());
    else
        PrintLine(notice);
    return false;
}

void DrawIn(dp::Window& window, dp::Session::Options& options, bool scenario) {
    options.beforeFrame = [&window] { window.PumpEvents(); };
    options.screenshot = [&window](const std::string& file, std::string& error) {
        return window.SaveScreenshot(file, error);
    };
    options.resizeScreen = [&window](int width, int height, std::string& error) {
        return window.Resize(width, height, error);
    };
    // Whether this machine has a sound device is no part of a scenario's transcript: what the sound backend
    // says on opening goes to standard error there, beside the display notice.
    int aside = 0;
    if (scenario) {
        dp::Log::SetConsoleOutput(false);
        aside = dp::Log::AddListener([](const dp::LogLine& l) {
            std::fprintf(stderr, "%s: %s\n", dp::LogLevelName(l.level), l.text.c_str());
        });
    }
    dp::AudioBackend::Install(std::make_unique<dp::SdlMixerBackend>());
    if (scenario) {
        dp::Log::RemoveListener(aside);
        dp::Log::SetConsoleOutput(true);
    }
}

void ConnectServices(dp::Session& session, const dp::LaunchOptions& launch, bool windowed) {
    std::string error;
    // Before the first check; as the runner's line, a recording writes it down.
    if (launch.offline) session.Execute("online off", error);
    if (windowed && launch.scenario.empty()) {
        // Playing on the desktop: the connection and the store pages are the machine's own.
        if (!launch.offline) session.AskSystemConnection();
        session.Services().openInSystem = [](const std::string& address) {
            dp::Window::OpenInBrowser(address);
        };
    }
}

int RunScenario(dp::Session& session, std::ifstream& scenarioFile) {
    const int status = session.RunScenario(
        scenarioFile, [](const std::string& e) { std::fprintf(stderr, "%s\n", e.c_str()); });
    std::fflush(stdout);
    return status;
}

int Play(dp::Session& session, const dp::LaunchOptions& launch, bool windowed) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const dp::BotCondition* condition = dp::BotCondition::Find(launch.condition);
    if (launch.autoplay) {
        dp::Bot bot(session, PrintLine, PrintError, stopRequested);
        auto plan = launch.campaign ? dp::BotPlan::Campaign() : dp::BotPlan::WholeGame();
        dp::BotTouch::Steering steering;
        std::string error;
        if (!launch.touch.empty() && dp::BotTouch::Parse(launch.touch, steering, error)) {
            if (!bot.screen.UseTouch(steering, error))
                return std::fprintf(stderr, "droppoint: %s\n", error.c_str()), 1;
            plan = dp::BotTouch::WithSteering(std::move(plan), steering);
        }
        return bot.Play(std::move(plan), condition ? *condition : dp::BotCondition{});
    }
    if (!windowed) return dp::Autoplay(session, PrintLine, stopRequested).Play();
    while (!stopRequested && !session.Quitting())
        session.Frame();
    session.Quit();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A line at a time even into a pipe or a file: the lines just before a crash are the ones a report needs.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    dp::LaunchOptions launch;
    std::string error;
    if (!launch.Read(argc, argv, error)) return Usage(error);
    if (launch.helpScenario) return std::fputs(dp::RunnerTable::Help().c_str(), stdout) < 0;
    std::ifstream scenarioFile;
    if (!Prepare(launch, scenarioFile)) return 2;
    dp::Window window;
    const bool windowed = !launch.headless && OpenWindow(window, !launch.scenario.empty());
    if (windowed) DrawIn(window, launch.session, !launch.scenario.empty());
    // The bot plays as fast as it can headless, and at the player's pace where it is watched.
    if (launch.autoplay) launch.session.realClock = windowed;

    dp::Session session(launch.session, PrintLine);
    if (!session.Start(error)) {
        std::fprintf(stderr, "droppoint: %s\n", error.c_str());
        return 1;
    }
    ConnectServices(session, launch, windowed);
    if (!launch.scenario.empty()) return RunScenario(session, scenarioFile);
    return Play(session, launch, windowed);
}
