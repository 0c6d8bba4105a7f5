// The game drawn on Mesa's software renderer (SDL's offscreen driver), each figure beside its goal:
// - the city frame while the car is driven along the route (kRoute) at 1280x720, 1920x1080 and 2340x1080,
//   each frame timed with glFinish: p50, p95, p99 and the worst frame over every round;
// - against a plain GL program of our own (plain_gl) doing the same work the plain way, the two run in turn
// in
//   the same rounds (game, plain, game, plain ...), the ratio's min / median / max over the rounds;
// - a full-screen advertisement's frame over gameplay and over home against the frame it covers, in turn;
// - the scene's activation frame and its arrival frame against the scene's median frame;
// - what each of the renderer's savings (RenderLevers.h) gives, frames with and without it in turn;
// - process start to the first presented frame, game and plain GL in turn;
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
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include "Launch.h"
#include "Table.h"
#include "app/Session.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/packages/CarController.h"
#include "platform/engine/AppServices.h"
#include "platform/render/AutoQuality.h"
#include "platform/render/DrawRecorder.h"
#include "platform/render/RenderLevers.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/render/Window.h"
#include <glm/glm.hpp>

namespace {

// Rounds of every interleaved pair, and the game's frames a round at each size (DP_BENCH_RENDER_FRAMES).
constexpr int kRounds = 5;
int FramesPerRound() {
    const char* v = std::getenv("DP_BENCH_RENDER_FRAMES");
    return v && std::atoi(v) > 10 ? std::atoi(v) : 120;
}
const int kFrames = FramesPerRound();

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

// To home, the app-open advertisement over the splash closed as a player would; HOW TO PLAY taken as seen,
// or it would stand in front of the first ride.
const char* kToHome = "run 2.1\n"
                      "click Canvas/PrivacyPanel/Window/AcceptButton\n"
                      "run 2\n"
                      "ads close\n"
                      "run 9\n"
                      "set GameDataManager GameDataManager gameData.tutorialPassed 1\n";
// Then the city (the load itself is timed frame by frame), into the car and away. The first fare's bay ahead
// on the avenue is put away, or the car would stop in it.
const char* kIntoCar = "activate City/ParkingSpots/SpotMidAvenue false\n"
                       "call Players PlayerSwitchController GetIn_Car\n"
                       "frames 30\n"
                       "drive 0.6 0\n"
                       "run 1\n";
const std::string kDriving = std::string(kToHome) + "load gameplay\nrun 7\n" + kIntoCar;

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

void Step(dp::Session& session, const std::string& line) {
    std::string error;
    if (!session.Execute(line, error)) Stop("the step '" + line + "' failed: " + error);
}

void Script(dp::Session& session, const std::string& script) {
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) Step(session, line);
}

// The dispatcher's talk at the first fare holds the car until it is over: skipped, as a player may.
void SkipTalk(dp::Session& session) {
    const dp::GameObject* skip = dp::Engine::Get().FindPath("Canvas/GameplayPanels/DialoguePanel/SkipButton");
    if (skip && skip->activeInHierarchy())
        Step(session, "click Canvas/GameplayPanels/DialoguePanel/SkipButton");
}

void IntoCar(dp::Session& session) {
    SkipTalk(session);
    Script(session, kIntoCar);
}

dp::CarController& Car() {
    dp::CarController* car = dp::CarController::Live();
    if (!car) Stop("nobody drives the car");
    return *car;
}

// The route the benchmark drives (x, z in metres): east along Mid Avenue past downtown, then lap after lap
// clockwise round the city in the right-hand lanes of East Street, Harbour Avenue by the quay, Mill Street
// past the market and the houses and Park Avenue past the park, so the view sweeps over every district. The
// first waypoint is the way in; the laps run from the second. The one place to change when the city does.
constexpr glm::vec2 kRoute[] = {
    {142.5f, -1.5f}, {142.5f, -214.5f}, {-142.5f, -214.5f}, {-142.5f, 142.5f}, {142.5f, 142.5f}};
constexpr int kWaypoints = sizeof kRoute / sizeof kRoute[0];

// Steers the car from waypoint to waypoint by its pedals only, as a player's input: a steady speed on the
// straights, slower into the corners.
class Autopilot {
public:
    void Steer() {
        dp::CarController& car = Car();
        const glm::vec3 p = car.transform().position();
        glm::vec3 to = glm::vec3(kRoute[next].x, 0, kRoute[next].y) - p;
        to.y = 0;
        if (glm::length(to) < 7.0f) next = next + 1 < kWaypoints ? next + 1 : 1;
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
    int next = 0;
};

void Drive(dp::Session& session, Autopilot& pilot, int frames) {
    for (int i = 0; i < frames; ++i) {
        pilot.Steer();
        session.Frame();
    }
}

// One frame, its draws finished: milliseconds.
double TimedFrame(dp::Session& session) {
    const auto t0 = std::chrono::steady_clock::now();
    session.Frame();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * v.size())) - (p > 0 ? 1 : 0))];
}

struct Spread {
    double min = NAN, median = NAN, max = NAN;
};
Spread SpreadOf(const std::vector<double>& v) {
    if (v.empty()) return {};
    return {*std::min_element(v.begin(), v.end()), Median(v), *std::max_element(v.begin(), v.end())};
}

// One round of city frames while driving; the pixels are the fragments that passed the depth test, as
// counted by the GL, less the copy of the finished frame onto the window (the plain program makes its own).
struct Drawn {
    std::vector<double> ms;
    float moved = 0; // metres the car went
    double batches = 0, triangles = 0, pixels = 0;
};

Drawn MeasureFrames(dp::Session& session, dp::Window& window, Autopilot& pilot) {
    // Traffic ahead may hold the car up (at a light, or nose to tail): driven on, backing off now and then,
    // until it moves.
    for (int i = 0; i < 1200 && std::abs(Car().Speed()) < 2.0f; ++i) {
        if (i % 60 == 0) SkipTalk(session);
        if (i % 300 < 200) {
            pilot.Steer();
        } else {
            Car().SetExternalInput(-0.6f, 0.5f);
        }
        session.Frame();
    }
    if (std::abs(Car().Speed()) < 2.0f) {
        const glm::vec3 p = Car().transform().position();
        Stop("the car is not moving, at " + std::to_string(p.x) + ", " + std::to_string(p.z) + " (" +
             std::to_string(window.Width()) + "x" + std::to_string(window.Height()) + ")");
    }
    if (dp::sdk::AdNetwork::Get().Showing()) Stop("a full-screen advertisement covers the city");
    GLuint query = 0;
    glGenQueries(1, &query);
    Drawn d;
    std::vector<double> batches, triangles, pixels;
    const glm::vec3 start = Car().transform().position();
    for (int i = 0; i < kFrames; ++i) {
        pilot.Steer();
        glBeginQuery(GL_SAMPLES_PASSED, query);
        const auto t0 = std::chrono::steady_clock::now();
        session.Frame();
        glEndQuery(GL_SAMPLES_PASSED);
        glFinish();
        d.ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        GLuint samples = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
        batches.push_back(window.LastFrameStats().batches);
        triangles.push_back(static_cast<double>(window.LastFrameStats().triangles));
        pixels.push_back(static_cast<double>(samples) - double(window.Width()) * window.Height());
    }
    glDeleteQueries(1, &query);
    d.moved = glm::distance(start, Car().transform().position());
    d.batches = Median(batches);
    d.triangles = Median(triangles);
    d.pixels = Median(pixels);
    return d;
}

// The plain GL program doing a round's work at the same size: its frame times.
struct Plain {
    std::vector<double> ms;
    long peakKb = 0;
};

// The game's next frames recorded as they reach the GL (four: the minimap is drawn again every fourth), then
// replayed by the plain program for as many frames as a round has.
Plain RunPlain(dp::Session& session, Autopilot& pilot, int w, int h) {
    const std::string dir = Scratch("plain-" + std::to_string(w));
    const std::string recording = dir + "/draws.bin";
    std::string error;
    if (!dp::DrawRecorder::Start(recording, 4, w, h, error)) Stop(error);
    Drive(session, pilot, 4);
    if (!dp::DrawRecorder::Done(error)) Stop("the frames were not recorded: " + error);
    const ChildRun run = RunChild({DP_BENCH_PLAIN, "--replay", recording, std::to_string(kFrames)}, dir);
    Plain p;
    const size_t at = run.out.find("frames_ms");
    if (run.status != 0 || at == std::string::npos) Stop("the plain GL program failed: " + run.err);
    std::istringstream in(run.out.substr(at + 9));
    for (double v; in >> v;)
        p.ms.push_back(v);
    p.peakKb = run.peakKb;
    return p;
}

// Frames in turn, each with one of `ways` set by `set`, so that the machine's changing load falls on all
// alike. The ways take turns four frames at a time: the minimap is drawn every fourth frame, and single
// frames in turn would give its cost to one way only.
std::vector<std::vector<double>> InTurn(dp::Session& session, Autopilot* pilot, int ways, int frames,
                                        const std::function<void(int)>& set) {
    constexpr int kRun = 4;
    std::vector<std::vector<double>> ms(ways);
    for (int i = 0; i < frames * ways; ++i) {
        const int k = (i / kRun) % ways;
        if (i % kRun == 0) set(k);
        if (pilot) pilot->Steer();
        ms[k].push_back(TimedFrame(session));
    }
    set(0);
    return ms;
}

constexpr int kShadowSides[] = {0, 512, 1024, 2048};

struct SizeFigures {
    int w, h;
    int quality = -1; // the level the game drew at
    std::vector<double> ms, ratios;
    Drawn last;
    float moved = 0;
};

// A full-screen advertisement over what is on the screen now: per round, frames of the screen as it is, then
// the advertisement's frames with the saving under it and without, in turn; closed again after.
struct AdFigures {
    std::vector<double> ratios, plainMs, adMs, uncoveredMs;
};

void MeasureAd(dp::Session& session, Autopilot* pilot, AdFigures& f) {
    std::vector<double> under;
    for (int i = 0; i < kFrames / 2; ++i) {
        if (pilot) pilot->Steer();
        under.push_back(TimedFrame(session));
    }
    Step(session, "call Ads InterstitialAdController LoadAd");
    Step(session, "run 2");
    Step(session, "call Ads InterstitialAdController ShowAd");
    Step(session, "frames 3");
    if (!dp::sdk::AdNetwork::Get().Showing()) Stop("the interstitial advertisement did not show");
    dp::RenderLevers& levers = dp::RenderLevers::Get();
    const auto ms = InTurn(session, nullptr, 2, kFrames / 2, [&](int k) { levers.skipCovered = k == 0; });
    levers.skipCovered = true;
    Step(session, "ads close");
    Step(session, "frames 3");
    f.plainMs.push_back(Median(under));
    f.adMs.push_back(Median(ms[0]));
    f.uncoveredMs.push_back(Median(ms[1]));
    f.ratios.push_back(Median(ms[0]) / Median(under));
}

// The scene's load, frame by frame: the frame in which it became a loaded scene (its activation) and the one
// after (its arrival), against its median frame once running.
struct Arrival {
    double activation = NAN, arrival = NAN, median = NAN;
};

bool Loaded(const std::string& name) {
    for (dp::Scene* s : dp::Engine::Get().LoadedScenes())
        if (s->name == name) return true;
    return false;
}

Arrival MeasureArrival(dp::Session& session) {
    Step(session, "load gameplay");
    std::vector<double> ms;
    int activated = -1;
    for (int i = 0; i < 7 * 60; ++i) {
        ms.push_back(TimedFrame(session));
        if (activated < 0 && Loaded("gameplay")) activated = i;
    }
    if (activated < 0 || activated + 1 >= static_cast<int>(ms.size()))
        Stop("the gameplay scene did not load");
    Arrival a;
    a.activation = ms[activated];
    a.arrival = ms[activated + 1];
    a.median = Median(std::vector<double>(ms.end() - 120, ms.end()));
    return a;
}

// ---------------------------------------------------------------- the city at 1x and 8x, drawn

// The copies level_bench scales the headless frame with (make_city_copies.py), made here when missing.
std::string CityCopy(int factor) {
    const std::string folder = std::string(DP_BENCH_SCRATCH_DIR) + "/city-copies";
    const std::string content = folder + "/x" + std::to_string(factor);
    if (!std::filesystem::exists(content + "/scenes/gameplay.json")) {
        const std::string make = std::string("python3 ") + DP_BENCH_CITY_SCRIPT + " " + DP_CONTENT_DIR + " " +
                                 folder + " " + DP_BENCH_NAV_BAKE + " > /dev/null";
        if (std::system(make.c_str()) != 0) Stop("the city copies could not be made: " + make);
    }
    return content;
}

// The city frame while driving, its median, with the gameplay scene of the 1x and the 8x city loaded in turn.
void MeasureScaling(dp::Session& session, dp::Window& window, std::vector<double> (&ms)[2]) {
    const std::string copies[2] = {CityCopy(1), CityCopy(8)};
    for (int r = 0; r < kRounds; ++r)
        for (int k = 0; k < 2; ++k) {
            dp::Engine::Get().SetContentRoot(copies[k]);
            Step(session, "load gameplay");
            Step(session, "run 7");
            IntoCar(session);
            Autopilot pilot;
            Drive(session, pilot, 240);
            ms[k].push_back(Median(MeasureFrames(session, window, pilot).ms));
        }
    // Back to the one city: what is measured after this is measured there.
    dp::Engine::Get().SetContentRoot(DP_CONTENT_DIR);
    Step(session, "load gameplay");
    Step(session, "run 7");
}

// ---------------------------------------------------------------- start-up

// Process start to the first presented frame, as the program reports it.
double FirstFrameMs(const ChildRun& r) {
    long long sec = 0;
    long nsec = 0;
    const size_t at = r.err.find("first frame presented at ");
    if (r.status != 0 || at == std::string::npos ||
        std::sscanf(r.err.c_str() + at, "first frame presented at %lld.%ld", &sec, &nsec) != 2)
        Stop("no first frame reported: " + r.err);
    return (sec + nsec / 1e9 - r.started) * 1000.0;
}

// Process start to the first presented frame: the game on a first start's splash and the plain GL program, in
// turn, kRounds each.
void MeasureStartup(std::vector<double>& game, std::vector<double>& plain) {
    for (int run = 0; run < kRounds; ++run) {
        game.push_back(FirstFrameMs(RunGame("frames 1\n", Scratch("startup"))));
        plain.push_back(
            FirstFrameMs(RunChild({DP_BENCH_PLAIN, "1280", "720", "1", "1", "1"}, Scratch("startup"))));
    }
}

void Row(const std::string& figure, double v, const char* unit, double goal) {
    dp::bench::Report(figure, v, unit, goal, dp::bench::Compare::AtMost);
}

void SpreadRows(const std::string& figure, const std::vector<double>& v, double goal) {
    const Spread s = SpreadOf(v);
    Row(figure + " (median of " + std::to_string(v.size()) + " rounds)", s.median, "x", goal);
    Row("    min of the rounds", s.min, "x", 0);
    Row("    max of the rounds", s.max, "x", 0);
}

} // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("DROPPOINT_REPORT_FIRST_FRAME", "1", 1);
    std::vector<double> startup, plainStartup;
    MeasureStartup(startup, plainStartup);
    unsetenv("DROPPOINT_REPORT_FIRST_FRAME");

    dp::Window window;
    std::string error;
    if (!window.Open(1280, 720, error)) Stop("no window: " + error);
    dp::Session::Options o;
    o.dataDir = Scratch("frames");
    o.beforeFrame = [&window] { window.PumpEvents(); };
    o.resizeScreen = [&window](int w, int h, std::string& e) { return window.Resize(w, h, e); };
    dp::Session session(o, [](const std::string&) {});
    if (!session.Start(error)) Stop(error);
    Script(session, kToHome);
    Step(session, "ads fill all on");
    AdFigures overHome;
    for (int r = 0; r < kRounds; ++r)
        MeasureAd(session, nullptr, overHome);
    const Arrival arrival = MeasureArrival(session);
    IntoCar(session);
    dp::RenderLevers& levers = dp::RenderLevers::Get();
    Autopilot pilot;
    Drive(session, pilot, 240); // up to speed

    // The city at each size, game and plain GL in turn in every round.
    std::vector<SizeFigures> sizes = {
        {1280, 720, -1, {}, {}, {}}, {1920, 1080, -1, {}, {}, {}}, {2340, 1080, -1, {}, {}, {}}};
    long plainKb = 0;
    for (int r = 0; r < kRounds; ++r)
        for (SizeFigures& s : sizes) {
            Step(session, "screen " + std::to_string(s.w) + " " + std::to_string(s.h));
            // The first time at a size, long enough for the quality to settle for it.
            Drive(session, pilot, r == 0 ? 3 * dp::AutoQuality::kFrames : 20);
            if (window.Width() != s.w || window.Height() != s.h)
                Stop("the window did not take " + std::to_string(s.w) + "x" + std::to_string(s.h));
            s.last = MeasureFrames(session, window, pilot);
            s.quality = dp::AppServices::Get().qualityLevel;
            s.ms.insert(s.ms.end(), s.last.ms.begin(), s.last.ms.end());
            s.moved += s.last.moved;
            const Plain plain = RunPlain(session, pilot, s.w, s.h);
            if (s.w == 1280) plainKb = std::max(plainKb, plain.peakKb);
            s.ratios.push_back(Median(s.last.ms) / Median(plain.ms));
            std::fprintf(stderr,
                         "round %d %dx%d: game median %.2f ms, p99 %.2f ms, plain GL median %.2f ms, "
                         "quality %d, batches %.0f\n",
                         r + 1, s.w, s.h, Median(s.last.ms), Percentile(s.last.ms, 0.99), Median(plain.ms),
                         s.quality, s.last.batches);
        }

    // Slow round a corner now and then, but on the move: at least 2 m/s over all the frames at each size.
    for (const SizeFigures& s : sizes)
        if (s.moved < 2.0f * kRounds * kFrames / 60.0f)
            Stop("the car went only " + std::to_string(s.moved) + " m while measured at " +
                 std::to_string(s.w) + "x" + std::to_string(s.h));

    // From here on at the full quality, as a player who picked it, so the rows compare with each other.
    dp::AppServices::Get().qualityChosen = true;
    dp::AppServices::Get().qualityLevel = 2;
    // At 1280x720: the sun's shadows and the savings, each frames with and without in turn.
    Step(session, "screen 1280 720");
    Drive(session, pilot, 20);
    const auto shadows = InTurn(session, &pilot, 4, kFrames / 2, [&](int k) {
        Step(session, std::string("set Sun Light shadows ") + (kShadowSides[k] ? "true" : "false"));
        if (kShadowSides[k])
            Step(session, "set Sky Environment shadowResolution " + std::to_string(kShadowSides[k]));
    });
    Step(session, "set Sun Light shadows true");
    Step(session, "set Sky Environment shadowResolution 1024");
    AdFigures overGameplay;
    for (int r = 0; r < kRounds; ++r)
        MeasureAd(session, &pilot, overGameplay);

    // The loading screen over gameplay (on the way home): its frames with what it covers skipped and drawn,
    // in turn, while it shows; then home is let finish loading.
    Step(session, "load home");
    Step(session, "frames 3");
    const auto loading =
        InTurn(session, nullptr, 2, kFrames / 4, [&](int k) { levers.skipUnderPanels = k == 0; });
    levers.skipUnderPanels = true;
    Step(session, "run 7");

    std::vector<double> scaled[2];
    MeasureScaling(session, window, scaled);
    // Last, paused (the game is not resumed after): nothing in the minimap's picture moves: frames with it
    // kept and drawn every fourth frame, in turn.
    Step(session, "click Canvas/GameplayPanels/GameplayPanel/PauseButton");
    Step(session, "run 3"); // the pause panel slides in
    if (dp::Time::timeScale != 0.0f) Stop("the game did not pause");
    const auto paused =
        InTurn(session, nullptr, 2, kFrames / 2, [&](int k) { levers.minimapWhenChanged = k == 0; });

    const ChildRun city = RunGame(kDriving + "run 3\n", Scratch("memory"));
    if (city.status != 0) Stop("the windowed city run failed: " + city.err);
    const double gameMb = city.peakKb / 1024.0, plainMb = plainKb / 1024.0;

    std::printf("\n");
    dp::bench::PrintHeader();
    for (const SizeFigures& s : sizes) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        const double goal = s.w == 2340 || s.w == 1280 ? 16.7 : 0;
        Row("city frame while driving, " + size + ", p50", Percentile(s.ms, 0.5), "ms", 0);
        Row("  p95", Percentile(s.ms, 0.95), "ms", 0);
        Row("  p99", Percentile(s.ms, 0.99), "ms", goal);
        Row("  worst", Percentile(s.ms, 1.0), "ms", 0);
        SpreadRows("  game / plain GL, same work, in turn", s.ratios,
                   s.w == 1280   ? 1.1
                   : s.w == 2340 ? 1.2
                                 : 0);
        Row("  quality level drawn at (2 full scale, 1 three quarters, 0 half)", s.quality, "", 0);
        Row("  batches (draw calls)", s.last.batches, "", 0);
        Row("  triangles", s.last.triangles, "", 0);
        Row("  pixels drawn", s.last.pixels, "", 0);
    }
    Row("1280x720 in turn: no sun's shadows", Median(shadows[0]), "ms", 0);
    for (int k = 1; k < 4; ++k)
        Row("  shadow map " + std::to_string(kShadowSides[k]) + " a side" +
                (kShadowSides[k] == 1024 ? " (the default)" : ""),
            Median(shadows[k]), "ms", 0);
    Row("1280x720 paused, in turn: minimap kept while unchanged", Median(paused[0]), "ms", 0);
    Row("  minimap drawn every fourth frame", Median(paused[1]), "ms", 0);
    auto adRows = [&](const char* over, const AdFigures& f) {
        Row(std::string("full-screen ad over ") + over + ", its frame", Median(f.adMs), "ms", 0);
        Row(std::string("  the ") + over + " frame it covers", Median(f.plainMs), "ms", 0);
        SpreadRows("  ad / the frame it covers", f.ratios, 0.5);
        Row("  the ad's frame with everything drawn beneath", Median(f.uncoveredMs), "ms", 0);
    };
    adRows("gameplay", overGameplay);
    Row("loading screen over gameplay, its frame", Median(loading[0]), "ms", 0);
    Row("  / the gameplay frame it covers", Median(loading[0]) / Median(overGameplay.plainMs), "x", 0);
    Row("  with everything drawn beneath", Median(loading[1]), "ms", 0);
    adRows("home", overHome);
    Row("city frame while driving, 1280x720, 1x city (in turn)", Median(scaled[0]), "ms", 0);
    Row("  8x city", Median(scaled[1]), "ms", 0);
    std::vector<double> scaleRatios;
    for (size_t i = 0; i < scaled[0].size(); ++i)
        scaleRatios.push_back(scaled[1][i] / scaled[0][i]);
    SpreadRows("  8x / 1x", scaleRatios, 1.2);
    Row("gameplay scene's median frame while it settles", arrival.median, "ms", 0);
    Row("  its activation frame / the median", arrival.activation / arrival.median, "x", 2);
    Row("  its arrival frame (the next) / the median", arrival.arrival / arrival.median, "x", 2);
    Row("process start to first presented frame (median of " + std::to_string(kRounds) + ", in turn)",
        Median(startup), "ms", Median(plainStartup) + 20);
    Row("  plain GL program", Median(plainStartup), "ms", 0);
    Row("peak memory, windowed city run", gameMb, "MB", 0);
    Row("  plain GL program, 1280x720", plainMb, "MB", 0);
    Row("  the game's share above the plain GL program", gameMb - plainMb, "MB", 30);
    std::printf("(frames ended with glFinish, %d a round, %d rounds; MB are MiB of peak resident memory)\n",
                kFrames, kRounds);
    return 0;
}
