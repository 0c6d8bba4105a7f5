// The game drawn on Mesa's software renderer (SDL's offscreen driver): frame time of the gameplay city at
// 1280x720, time from process start to the first presented frame, and peak memory with the window.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "app/Session.h"
#include "platform/render/Window.h"

namespace {

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

std::string Scratch(const std::string& name) {
    std::string dir = std::string(DP_BENCH_SCRATCH_DIR) + "/render-" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

const char* kToCity = "run 2.1\nclick Canvas/PrivacyPanel/Window/AcceptButton\nrun 7\nload gameplay\nrun 7\n";

// Runs the program on a scenario in a child; returns its exit status, with its peak memory and stderr.
int RunChild(const std::string& scenario, const std::string& dataDir, long& peakKb, std::string& err,
             double& started) {
    std::filesystem::create_directories(dataDir);
    const std::string errFile = dataDir + "/stderr.txt";
    started = Now();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("DROPPOINT_REPORT_FIRST_FRAME", "1", 1);
        if (!freopen("/dev/null", "w", stdout) || !freopen(errFile.c_str(), "w", stderr)) _exit(127);
        execl(DP_BENCH_PROGRAM, DP_BENCH_PROGRAM, "--scenario", scenario.c_str(), "--data-dir",
              dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    peakKb = use.ru_maxrss;
    std::ifstream in(errFile);
    err.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    bool ok = true;

    // Start-up and peak memory first, while this process is still small (a child's peak counts its parent's
    // pages at the fork).
    std::vector<double> startups;
    long peakKb = 0;
    for (int run = 0; run < 5; ++run) {
        const std::string dir = Scratch("startup");
        const std::string scenario = dir + "/first_frame.txt";
        std::ofstream(scenario) << "frames 1\n";
        std::string err;
        double started = 0;
        long kb = 0;
        if (RunChild(scenario, dir + "/data", kb, err, started) != 0) ok = false;
        long long sec = 0;
        long nsec = 0;
        const size_t at = err.find("first frame presented at ");
        if (at == std::string::npos ||
            std::sscanf(err.c_str() + at, "first frame presented at %lld.%ld", &sec, &nsec) != 2) {
            std::fprintf(stderr, "no first frame reported: %s\n", err.c_str());
            ok = false;
            continue;
        }
        startups.push_back((sec + nsec / 1e9 - started) * 1000.0);
    }
    {
        const std::string dir = Scratch("memory");
        const std::string scenario = dir + "/city.txt";
        std::ofstream(scenario) << kToCity << "run 5\n";
        std::string err;
        double started = 0;
        if (RunChild(scenario, dir + "/data", peakKb, err, started) != 0) {
            std::fprintf(stderr, "the city run failed: %s\n", err.c_str());
            ok = false;
        }
    }

    // Frame time of the city, in this process.
    std::vector<double> frames;
    {
        dp::Window window;
        std::string error;
        if (!window.Open(1280, 720, error)) {
            std::fprintf(stderr, "no window: %s\n", error.c_str());
            return 1;
        }
        dp::Session::Options o;
        o.dataDir = Scratch("frames");
        o.beforeFrame = [&window] { window.PumpEvents(); };
        dp::Session session(o, [](const std::string&) {});
        if (!session.Start(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::string line, bad;
        std::string script = kToCity;
        size_t start = 0;
        while (start < script.size()) {
            const size_t nl = script.find('\n', start);
            if (!session.Execute(script.substr(start, nl - start), bad)) {
                std::fprintf(stderr, "%s\n", bad.c_str());
                return 1;
            }
            start = nl + 1;
        }
        session.Execute("drive 0.6 0", bad); // a moving car keeps the physics and the camera busy
        for (int i = 0; i < 240; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            session.Frame();
            const auto t1 = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double frame = median(frames), startup = median(startups), peakMb = peakKb / 1024.0;
    std::printf("%-52s %12s %12s %s\n", "figure", "measured", "goal", "");
    std::printf("%-52s %9.2f ms %9.1f ms %s\n", "gameplay city frame at 1280x720 (median of 240)", frame,
                16.7, frame <= 16.7 ? "met" : "NOT MET");
    std::printf("%-52s %9.1f ms %9.1f ms %s\n", "process start to first presented frame (median of 5)",
                startup, 150.0, startup < 150.0 ? "met" : "NOT MET");
    std::printf("%-52s %9.1f MB %9.1f MB %s\n", "peak memory with the window, city run", peakMb, 150.0,
                peakMb < 150.0 ? "met" : "NOT MET");
    return ok ? 0 : 1;
}
