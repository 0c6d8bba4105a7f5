// The game drawn on Mesa's software renderer (SDL's offscreen driver), each figure beside its goal:
// - the city frame while driving at 1280x720 and 1920x1080, each frame timed with glFinish, against a plain
// GL
//   program of our own (plain_gl) drawing the same number of batches and pixels, side by side in this run;
// - process start to the first presented frame;
// - peak memory of the windowed city run against the plain GL program's, both measured here.
// A step of the way that fails stops the benchmark with its message.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include "Launch.h"
#include "Table.h"
#include "app/Session.h"
#include "platform/engine/Engine.h"
#include "platform/packages/CarController.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/render/Window.h"
#include <glm/glm.hpp>

namespace {

constexpr int kFrames = 240;

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

using dp::bench::Median;

[[noreturn]] void Stop(const std::string& why) {
    std::fprintf(stderr, "render_bench: %s\n", why.c_str());
    std::exit(1);
}

std::string Scratch(const std::string& name) {
    std::string dir = std::string(DP_BENCH_SCRATCH_DIR) + "/render-" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// To the city, into the car and away down the avenue; the benchmark then steers round the city. The first
// fare's bay ahead on the avenue is put away, or the car would stop in it. The app-open advertisement over
// the splash is closed as a player would.
const char* kDriving = "run 2.1\n"
                       "click Canvas/PrivacyPanel/Window/AcceptButton\n"
                       "run 2\n"
                       "ads close\n"
                       "run 9\n"
                       "load gameplay\n"
                       "run 7\n"
                       "activate City/ParkingSpots/SpotMidAvenue false\n"
                       "call Players PlayerSwitchController GetIn_Car\n"
                       "frames 30\n"
                       "drive 0.6 0\n"
                       "run 1\n";

// ---------------------------------------------------------------- child programs

struct ChildRun {
    int status = -1;
    long peakKb = 0;
    std::string out, err;
    double started = 0;
};

ChildRun RunChild(const std::vector<std::string>& args, const std::string& dir) {
    ChildRun run;
    run.started = Now();
    const dp::bench::Launched l = dp::bench::Launch(DP_BENCH_LAUNCH, args, dir + "/launch");
    if (l.ok) run.status = l.status;
    run.peakKb = l.peakKb;
    run.out = l.out;
    run.err = l.err;
    return run;
}

ChildRun RunGame(const std::string& scenario, const std::string& dir) {
    std::ofstream(dir + "/scenario.txt") << scenario;
    return RunChild({DP_BENCH_PROGRAM, "--scenario", dir + "/scenario.txt", "--data-dir", dir + "/data"},
                    dir);
}

// ---------------------------------------------------------------- the game's frame, in this process

struct Drawn {
    double ms = 0;
    double batches = 0, triangles = 0, pixels = 0;
};

void Step(dp::Session& session, const std::string& line) {
    std::string error;
    if (!session.Execute(line, error)) Stop("the step '" + line + "' failed: " + error);
}

void Script(dp::Session& session, const std::string& script) {
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) Step(session, line);
}

dp::CarController& Car() {
    dp::CarController* car = dp::CarController::Live();
    if (!car) Stop("nobody drives the car");
    return *car;
}

// Drives the car east along Mid Avenue past downtown, then laps the city clockwise in the right-hand lanes of
// East Street, Harbour Avenue by the quay, Mill Street past the market and the houses and Park Avenue past
// the park: a steady speed on the straights, slower into the corners, so the view sweeps over every district.
class Autopilot {
public:
    void Steer() {
        dp::CarController& car = Car();
        const glm::vec3 p = car.transform().position();
        glm::vec3 to = kCorners[next] - p;
        to.y = 0;
        if (glm::length(to) < 7.0f) next = next + 1 < std::size(kCorners) ? next + 1 : 1;
        glm::vec3 forward = car.transform().forward();
        forward.y = 0;
        const float angle = std::atan2(glm::cross(forward, to).y, glm::dot(forward, to));
        const float speed = car.Speed();
        const float wanted = std::abs(angle) > 0.4f ? 6.0f : 11.0f;
        car.SetExternalInput(speed < wanted       ? 0.6f
                             : speed > wanted + 2 ? -0.4f
                                                  : 0.05f,
                             std::clamp(angle * 1.8f, -1.0f, 1.0f));
    }

private:
    static constexpr glm::vec3 kCorners[] = {{142.5f, 0, -1.5f},
                                             {142.5f, 0, -214.5f},
                                             {-142.5f, 0, -214.5f},
                                             {-142.5f, 0, 142.5f},
                                             {142.5f, 0, 142.5f}};
    size_t next = 0;
};

void Drive(dp::Session& session, Autopilot& pilot, int frames) {
    for (int i = 0; i < frames; ++i) {
        pilot.Steer();
        session.Frame();
    }
}

// Frames of the city while the car drives, each with its draws finished; the pixels are the fragments that
// passed the depth test, as counted by the GL, drawn into the frame.
Drawn MeasureFrames(dp::Session& session, dp::Window& window, Autopilot& pilot) {
    if (std::abs(Car().Speed()) < 2.0f) Stop("the car is not moving");
    if (dp::sdk::AdNetwork::Get().Showing()) Stop("a full-screen advertisement covers the city");
    GLuint query = 0;
    glGenQueries(1, &query);
    std::vector<double> ms, batches, triangles, pixels;
    const glm::vec3 start = Car().transform().position();
    for (int i = 0; i < kFrames; ++i) {
        pilot.Steer();
        const auto t0 = std::chrono::steady_clock::now();
        glBeginQuery(GL_SAMPLES_PASSED, query);
        session.Frame();
        glEndQuery(GL_SAMPLES_PASSED);
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        GLuint samples = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        batches.push_back(window.LastFrameStats().batches);
        triangles.push_back(static_cast<double>(window.LastFrameStats().triangles));
        // Less the copy of the finished frame onto the window: the plain program makes its own.
        pixels.push_back(static_cast<double>(samples) - double(window.Width()) * window.Height());
    }
    glDeleteQueries(1, &query);
    if (glm::distance(start, Car().transform().position()) < 20.0f)
        Stop("the car did not get far while measured");
    return {Median(ms), Median(batches), Median(triangles), Median(pixels)};
}

// The sun's shadows at 1280x720: frames taken in turn without them and with maps of each side, so that the
// machine's changing load falls on all alike. The scene's own map side is put back after.
constexpr int kShadowSides[] = {0, 512, 1024, 2048};
struct ShadowCost {
    double ms[4] = {};
};

ShadowCost MeasureShadows(dp::Session& session, Autopilot& pilot) {
    std::vector<double> ms[4];
    for (int i = 0; i < kFrames; ++i) {
        const int k = i % 4;
        Step(session, std::string("set Sun Light shadows ") + (kShadowSides[k] ? "true" : "false"));
        if (kShadowSides[k])
            Step(session, "set Sky Environment shadowResolution " + std::to_string(kShadowSides[k]));
        pilot.Steer();
        const auto t0 = std::chrono::steady_clock::now();
        session.Frame();
        glFinish();
        ms[k].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Step(session, "set Sun Light shadows true");
    Step(session, "set Sky Environment shadowResolution 1024");
    ShadowCost c;
    for (int k = 0; k < 4; ++k)
        c.ms[k] = Median(ms[k]);
    return c;
}

void MeasureGame(Drawn& at720, Drawn& at1080, ShadowCost& shadows) {
    dp::Window window;
    std::string error;
    if (!window.Open(1280, 720, error)) Stop("no window: " + error);
    dp::Session::Options o;
    o.dataDir = Scratch("frames");
    o.beforeFrame = [&window] { window.PumpEvents(); };
    o.resizeScreen = [&window](int w, int h, std::string& e) { return window.Resize(w, h, e); };
    dp::Session session(o, [](const std::string&) {});
    if (!session.Start(error)) Stop(error);
    Script(session, kDriving);
    Autopilot pilot;
    Drive(session, pilot, 60);
    at720 = MeasureFrames(session, window, pilot);
    shadows = MeasureShadows(session, pilot);
    Step(session, "screen 1920 1080");
    Drive(session, pilot, 30);
    if (window.Width() != 1920 || window.Height() != 1080) Stop("the window did not take 1920x1080");
    at1080 = MeasureFrames(session, window, pilot);
}

struct Plain {
    double ms = 0;
    long peakKb = 0;
};

Plain RunPlain(int w, int h, const Drawn& d) {
    const std::string dir = Scratch("plain-" + std::to_string(w));
    const ChildRun run = RunChild({DP_BENCH_PLAIN, std::to_string(w), std::to_string(h),
                                   std::to_string(static_cast<int>(d.batches)),
                                   std::to_string(static_cast<long>(d.pixels)), std::to_string(kFrames)},
                                  dir);
    Plain p;
    if (run.status != 0 || std::sscanf(run.out.c_str(), "median_ms %lf", &p.ms) != 1)
        Stop("the plain GL program failed: " + run.err);
    p.peakKb = run.peakKb;
    return p;
}

// ---------------------------------------------------------------- start-up

// Process start to the first presented frame, median of 5: the game on a first start's splash, and the plain
// GL program.
double FirstFrameMs(const ChildRun& r) {
    long long sec = 0;
    long nsec = 0;
    const size_t at = r.err.find("first frame presented at ");
    if (r.status != 0 || at == std::string::npos ||
        std::sscanf(r.err.c_str() + at, "first frame presented at %lld.%ld", &sec, &nsec) != 2)
        Stop("no first frame reported: " + r.err);
    return (sec + nsec / 1e9 - r.started) * 1000.0;
}

double MeasureStartup(bool plain) {
    std::vector<double> startups;
    for (int run = 0; run < 5; ++run) {
        const std::string dir = Scratch("startup");
        startups.push_back(FirstFrameMs(plain ? RunChild({DP_BENCH_PLAIN, "1280", "720", "1", "1", "1"}, dir)
                                              : RunGame("frames 1\n", dir)));
    }
    return Median(startups);
}

void Row(const char* figure, double v, const char* unit, double goal) {
    dp::bench::Report(figure, v, unit, goal, dp::bench::Compare::AtMost);
}

} // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("DROPPOINT_REPORT_FIRST_FRAME", "1", 1);
    const double startup = MeasureStartup(false), plainStartup = MeasureStartup(true);
    unsetenv("DROPPOINT_REPORT_FIRST_FRAME");
    Drawn at720, at1080;
    ShadowCost shadows;
    MeasureGame(at720, at1080, shadows);
    const Plain plain720 = RunPlain(1280, 720, at720), plain1080 = RunPlain(1920, 1080, at1080);
    const ChildRun city = RunGame(std::string(kDriving) + "run 3\n", Scratch("memory"));
    if (city.status != 0) Stop("the windowed city run failed: " + city.err);
    const double gameMb = city.peakKb / 1024.0, plainMb = plain720.peakKb / 1024.0;

    std::printf("\n");
    dp::bench::PrintHeader();
    Row("city frame while driving, 1280x720 (median)", at720.ms, "ms", 16.7);
    Row("  plain GL, same batches and pixels", plain720.ms, "ms", 0);
    Row("  game / plain GL", at720.ms / plain720.ms, "x", 1.2);
    Row("  batches (draw calls)", at720.batches, "", 0);
    Row("  triangles", at720.triangles, "", 0);
    Row("  pixels drawn", at720.pixels, "", 0);
    Row("  the same frames in turn: no sun's shadows", shadows.ms[0], "ms", 0);
    for (int k = 1; k < 4; ++k) {
        const std::string figure = "    shadow map " + std::to_string(kShadowSides[k]) + " a side" +
                                   (kShadowSides[k] == 1024 ? " (the default)" : "");
        Row(figure.c_str(), shadows.ms[k], "ms", 0);
    }
    Row("city frame while driving, 1920x1080 (median)", at1080.ms, "ms", 0);
    Row("  plain GL, same batches and pixels", plain1080.ms, "ms", 0);
    Row("  game / plain GL", at1080.ms / plain1080.ms, "x", 0);
    Row("  batches (draw calls)", at1080.batches, "", 0);
    Row("  pixels drawn", at1080.pixels, "", 0);
    Row("process start to first presented frame (median of 5)", startup, "ms", 100);
    Row("  plain GL program", plainStartup, "ms", 0);
    Row("peak memory, windowed city run", gameMb, "MB", 0);
    Row("  plain GL program, 1280x720", plainMb, "MB", 0);
    Row("  the game's share above the plain GL program", gameMb - plainMb, "MB", 40);
    std::printf("(frames: medians of %d, each ended with glFinish; MB are MiB of peak resident memory)\n",
                kFrames);
    return 0;
}
