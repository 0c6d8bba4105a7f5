// The soak: the bot plays for a long while, through the input a player gives, and the program's resident
// memory is read as the soak begins and as it ends (goal: under 2 MB of growth). Headless it plays 30 minutes
// of game-clock time, drawn in a 1280x720 window on the software renderer (SDL's offscreen driver) 10
// minutes; each soak runs in a process of its own. The play is a fixed script of rounds at home: the garage,
// the settings, a story level and an open-world ride (BotPlan::Rounds), after a first start and one warm-up
// round that has loaded every scene and prefab once. A soak that does not reach its end stops the benchmark
// with the step that failed (the whole log is in build/bench/soak-*/play.log).
//   soak_bench [HEADLESS_MINUTES DRAWN_MINUTES]
#include <malloc.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Launch.h"
#include "Table.h"
#include "app/Bot.h"
#include "app/BotPlan.h"
#include "app/Session.h"
#include "platform/render/Window.h"

namespace {

const volatile std::sig_atomic_t kNoStop = 0;

// Resident memory now, in bytes.
double ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

struct Soak {
    double startBytes = 0, endBytes = 0;
    double played = 0; // game-clock seconds from the soak's start to its end
    int rounds = 0;
};

// A step of the bot's that reads the memory and the clock, and changes nothing.
dp::BotStep Measure(const char* name, double& bytes, double& at) {
    return {name, 1, [&bytes, &at](dp::Bot& bot) {
                bytes = ResidentBytes();
                at = bot.Now();
                return true;
            }};
}

// In the child: plays the soak and writes its figures to standard output as one line.
int RunSoak(bool drawn, double minutes, const std::string& dir) {
    dp::Window window;
    dp::Session::Options o;
    o.dataDir = dir + "/data";
    o.seed = 7;
    o.now = "2026-03-10T18:30:00";
    std::string error;
    if (drawn) {
        if (!window.Open(1280, 720, error)) {
            std::fprintf(stderr, "soak_bench: no window: %s\n", error.c_str());
            return 1;
        }
        o.beforeFrame = [&window] { window.PumpEvents(); };
    }
    // The whole log goes to a file beside the figures; the bot's failure, if any, to standard error.
    std::ofstream log(dir + "/play.log");
    std::string failure;
    Soak soak;
    const auto keep = [&](const std::string& line) {
        if (line.find("' failed: ") != std::string::npos) failure = line;
        log << line << '\n';
        // Where the memory stands as each round begins shows whether it grows with the play or settles, and
        // whether what grows is the program's own heap or memory the GL driver maps for itself.
        if (line.find(": round ") == std::string::npos) return;
        ++soak.rounds;
        const struct mallinfo2 heap = mallinfo2();
        log << "soak: resident memory " << ResidentBytes() / 1e6 << " MB, of which malloc holds "
            << double(heap.uordblks + heap.hblkhd) / 1e6 << " MB\n";
    };
    dp::Session session(o, keep);
    if (!session.Start(error)) {
        std::fprintf(stderr, "soak_bench: %s\n", error.c_str());
        return 1;
    }
    double startAt = 0, endAt = 0;
    std::vector<dp::BotStep> steps = dp::BotPlan::FirstStart();
    for (dp::BotStep& s : dp::BotPlan::Round())
        steps.push_back(std::move(s));
    steps.push_back(Measure("read the memory as the soak begins", soak.startBytes, startAt));
    for (dp::BotStep& s : dp::BotPlan::Rounds(minutes * 60, 1000))
        steps.push_back(std::move(s));
    steps.push_back(Measure("read the memory as the soak ends", soak.endBytes, endAt));
    for (dp::BotStep& s : dp::BotPlan::Quit())
        steps.push_back(std::move(s));
    dp::Bot bot(
        session, keep, [](const std::string&) {}, kNoStop);
    if (bot.Play(std::move(steps)) != 0) {
        std::fprintf(stderr, "soak_bench: the %s soak did not reach its end (%s/play.log): %s\n",
                     drawn ? "drawn" : "headless", dir.c_str(), failure.c_str());
        return 1;
    }
    std::printf("%.0f %.0f %.3f %d\n", soak.startBytes, soak.endBytes, endAt - startAt, soak.rounds);
    return 0;
}

struct Child {
    bool ok = false;
    Soak soak;
    double wallSeconds = 0;
    std::string err;
};

// Runs one soak in a fresh copy of this program, so that neither soak starts with what the other left.
Child RunChild(bool drawn, double minutes) {
    const std::string dir = std::string(DP_BENCH_SCRATCH_DIR) + "/soak-" + (drawn ? "drawn" : "headless");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const auto started = std::chrono::steady_clock::now();
    const dp::bench::Launched run = dp::bench::Launch(
        DP_BENCH_LAUNCH, {self, "--soak", drawn ? "drawn" : "headless", std::to_string(minutes), dir},
        dir + "/launch", dir + "/figures.txt", dir + "/stderr.txt");
    Child c;
    c.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    c.err = run.err;
    c.ok = run.ok && run.status == 0 &&
           std::sscanf(run.out.c_str(), "%lf %lf %lf %d", &c.soak.startBytes, &c.soak.endBytes,
                       &c.soak.played, &c.soak.rounds) == 4;
    return c;
}

void Rows(const std::string& what, const Child& c) {
    using dp::bench::Report;
    const double mb = 1e6;
    Report(what + ": memory at start", c.soak.startBytes / mb, "MB");
    Report("  at end", c.soak.endBytes / mb, "MB");
    Report("  growth", (c.soak.endBytes - c.soak.startBytes) / mb, "MB", 2);
    Report("  played", c.soak.played / 60, "min");
    Report("  rounds", c.soak.rounds, "");
    Report("  wall time", c.wallSeconds, "s");
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--soak")
        return RunSoak(std::string(argv[2]) == "drawn", std::atof(argv[3]), argv[4]);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const double headlessMinutes = argc > 2 ? std::atof(argv[1]) : 30;
    const double drawnMinutes = argc > 2 ? std::atof(argv[2]) : 10;
    const Child headless = RunChild(false, headlessMinutes);
    const Child drawn = headless.ok ? RunChild(true, drawnMinutes) : Child{};
    for (const Child* c : {&headless, &drawn})
        if (!c->ok) {
            std::fprintf(stderr, "%s", c->err.c_str());
            return 1;
        }
    std::printf("\n");
    dp::bench::PrintHeader();
    char what[96];
    std::snprintf(what, sizeof what, "soak headless (%g min of play)", headlessMinutes);
    Rows(what, headless);
    std::snprintf(what, sizeof what, "soak drawn 1280x720 (%g min of play)", drawnMinutes);
    Rows(what, drawn);
    std::printf(
        "(MB are 10^6 bytes of resident memory, read at the soak's start after a warm-up round, and at "
        "its end)\n");
    return 0;
}
