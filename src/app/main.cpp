#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include "app/Session.h"
#include "platform/engine/Engine.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/render/Window.h"
#include "platform/ui/Widgets.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
    stopRequested = 1;
}

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

int Usage(const char* why) {
    std::fprintf(stderr,
                 "droppoint: %s\n"
                 "usage: droppoint [--headless] [--scenario FILE | --autoplay] [--data-dir DIR] [--now "
                 "YYYY-MM-DDTHH:MM:SS] [--seed N] [--content DIR] [--offline]\n",
                 why);
    return 2;
}

// A short demo for a machine without a screen: plays a start as a player would, in real time, taps
// included, and stops a few seconds after reaching home.
int Autoplay(dp::Session& session) {
    const char* accept = "Canvas/PrivacyPanel/Window/AcceptButton";
    double privacyShownAt = -1, homeAt = -1;
    bool tapped = false;
    std::string lastBar;
    std::string error;
    while (!stopRequested && !session.Quitting() && dp::Time::realtimeSinceStartup < 60) {
        session.Frame();
        dp::Engine& engine = dp::Engine::Get();
        dp::GameObject* button = engine.FindPath(accept);
        if (button && button->activeInHierarchy()) {
            if (privacyShownAt < 0) privacyShownAt = dp::Time::realtimeSinceStartup;
            if (!tapped && dp::Time::realtimeSinceStartup - privacyShownAt > 2.0) {
                tapped = true;
                PrintLine("autoplay: tapping Accept on the privacy terms");
                session.Execute(std::string("click ") + accept, error);
            }
        }
        // Show the loading bar's label as it passes each fifth of the way.
        if (dp::GameObject* bar = engine.FindPath("Canvas/LoadingPanel/Percent");
            bar && bar->activeInHierarchy())
            if (auto* label = bar->GetComponent<dp::Label>()) {
                const std::string& t = label->text;
                const bool step = t.size() > 2 && (t.ends_with("0%") && (t[t.size() - 3] - '0') % 2 == 0);
                if (step && t != lastBar) PrintLine("autoplay: " + (lastBar = t));
            }
        const auto scenes = engine.LoadedScenes();
        if (homeAt < 0 && !scenes.empty() && scenes.front()->name == "home") {
            homeAt = dp::Time::realtimeSinceStartup;
            PrintLine("autoplay: reached the home scene");
        }
        if (homeAt >= 0 && dp::Time::realtimeSinceStartup - homeAt > 3.0) break;
    }
    if (!session.Quitting()) session.Execute("app quit", error);
    return homeAt >= 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    dp::Session::Options options;
    std::string scenario;
    bool headless = false, autoplay = false, offline = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string seed;
        if (a == "--headless")
            headless = true;
        else if (a == "--autoplay")
            autoplay = true;
        else if (a == "--offline")
            offline = true;
        else if (a == "--scenario") {
            if (!value(scenario)) return Usage("--scenario needs a file");
        } else if (a == "--data-dir") {
            if (!value(options.dataDir)) return Usage("--data-dir needs a folder");
        } else if (a == "--now") {
            if (!value(options.now)) return Usage("--now needs a date and time");
        } else if (a == "--content") {
            if (!value(options.contentDir)) return Usage("--content needs a folder");
        } else if (a == "--seed") {
            if (!value(seed)) return Usage("--seed needs a number");
            char* end = nullptr;
            unsigned long long n = std::strtoull(seed.c_str(), &end, 10);
            if (seed.empty() || *end) return Usage("--seed needs a number");
            options.seed = n;
        } else
            return Usage(("unknown option " + a).c_str());
    }

    std::ifstream scenarioFile;
    if (!scenario.empty()) {
        scenarioFile.open(scenario);
        if (!scenarioFile) {
            std::fprintf(stderr, "droppoint: cannot open scenario %s\n", scenario.c_str());
            return 2;
        }
    } else {
        // Playing headless: real time, and the log on screen.
        options.realClock = true;
        if (options.dataDir.empty()) {
            const char* xdg = std::getenv("XDG_DATA_HOME");
            const char* home = std::getenv("HOME");
            options.dataDir = xdg && *xdg ? std::string(xdg) + "/droppoint"
                                          : std::string(home ? home : ".") + "/.local/share/droppoint";
        }
    }

    // The window, unless asked to run headless or there is no display to open it on.
    dp::Window window;
    bool windowed = false;
    if (!headless) {
        std::string why;
        // Without a desktop session SDL may still find a console or framebuffer driver to open on; nobody
        // would see that window, so only an explicit driver choice (SDL_VIDEODRIVER, e.g. offscreen) goes
        // ahead.
        const bool desktop =
            std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
        if (desktop)
            windowed = window.Open(1280, 720, why);
        else
            why = "no DISPLAY or WAYLAND_DISPLAY";
        if (!windowed) {
            // A scenario's standard output is its transcript: the notice goes beside it, not into it.
            const std::string notice =
                "No display to open a window on (" + why + "): running headless instead.";
            if (scenario.empty())
                PrintLine(notice);
            else
                std::fprintf(stderr, "%s\n", notice.c_str());
        }
    }
    if (windowed) {
        options.beforeFrame = [&window] { window.PumpEvents(); };
        dp::AudioBackend::Install(std::make_unique<dp::SdlMixerBackend>());
    }
    dp::Session::AddCommand("screenshot", [&window, windowed](dp::Session&, const std::vector<std::string>& w,
                                                              const dp::Session::Answerer&,
                                                              std::string& err) {
        if (w.size() != 2) return err = "usage: screenshot FILE.png", false;
        if (!windowed) return err = "screenshot needs the game drawn: run without --headless", false;
        return window.SaveScreenshot(w[1], err);
    });

    dp::Session session(options, PrintLine);
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "droppoint: %s\n", error.c_str());
        return 1;
    }
    if (offline) session.Services().reachability = dp::Reachability::NotReachable; // before the first check
    if (windowed && scenario.empty()) {
        // Playing on the desktop: the connection and the store pages are the machine's own.
        session.Services().askSystem = true;
        session.Services().openInSystem = [](const std::string& address) {
            dp::Window::OpenInBrowser(address);
        };
    }
    if (!scenario.empty()) {
        int status = session.RunScenario(
            scenarioFile, [](const std::string& e) { std::fprintf(stderr, "%s\n", e.c_str()); });
        std::fflush(stdout);
        return status;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (autoplay || (!windowed && scenario.empty())) return Autoplay(session);
    while (!stopRequested && !session.Quitting())
        session.Frame();
    if (!session.Quitting()) session.Execute("app quit", error);
    return 0;
}
