#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include "app/Session.h"
#include "platform/engine/Engine.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

int Usage(const char* why) {
    std::fprintf(stderr,
                 "droppoint: %s\n"
                 "usage: droppoint [--headless] [--scenario FILE | --autoplay] [--data-dir DIR] [--now "
                 "YYYY-MM-DDTHH:MM:SS] [--seed N] [--content DIR]\n",
                 why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    dp::Session::Options options;
    std::string scenario;
    bool headless = false, autoplay = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string seed;
        if (a == "--headless") headless = true;
        else if (a == "--autoplay") autoplay = true;
        else if (a == "--scenario") { if (!value(scenario)) return Usage("--scenario needs a file"); }
        else if (a == "--data-dir") { if (!value(options.dataDir)) return Usage("--data-dir needs a folder"); }
        else if (a == "--now") { if (!value(options.now)) return Usage("--now needs a date and time"); }
        else if (a == "--content") { if (!value(options.contentDir)) return Usage("--content needs a folder"); }
        else if (a == "--seed") {
            if (!value(seed)) return Usage("--seed needs a number");
            char* end = nullptr;
            unsigned long long n = std::strtoull(seed.c_str(), &end, 10);
            if (seed.empty() || *end) return Usage("--seed needs a number");
            options.seed = n;
        } else return Usage(("unknown option " + a).c_str());
    }
    (void)headless; // the desktop window comes later: every run is headless for now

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
            options.dataDir = xdg && *xdg ? std::string(xdg) + "/droppoint" : std::string(home ? home : ".") + "/.local/share/droppoint";
        }
    }

    dp::Session session(options, PrintLine);
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "droppoint: %s\n", error.c_str());
        return 1;
    }
    if (!scenario.empty()) {
        int status = session.RunScenario(scenarioFile, [](const std::string& e) { std::fprintf(stderr, "%s\n", e.c_str()); });
        std::fflush(stdout);
        return status;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (autoplay) {
        // A short demo for a machine without a screen: the player's taps come from a script of our own.
        std::ifstream demo(dp::Engine::Get().ContentRoot() + "/autoplay.txt");
        int status = session.RunScenario(demo, [](const std::string& e) { std::fprintf(stderr, "%s\n", e.c_str()); });
        if (status == 0) session.Execute("app quit", error);
        return status;
    }
    while (!stopRequested && !session.Quitting()) session.Frame();
    if (!session.Quitting()) session.Execute("app quit", error);
    return 0;
}
