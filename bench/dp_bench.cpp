// Speed and memory goals of the engine and the headless game, each printed with its goal and a summary table
// at the end. Timed figures are medians over many samples: the disk and the machine are shared, and a median
// is what stays put from one run to the next.

#include <benchmark/benchmark.h>
#include "GoalSummary.h"
#include "Launch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Session.h"
#include "core/GameData.h"
#include "core/GameDataManager.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SaveFile.h"
#include "platform/engine/Serialize.h"
#include "platform/engine/Time.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace dp {

// Does a little real work each frame so the update call cannot be optimised away.
class BenchSpinner : public Component {
public:
    // Grows by the frame's delta time, so the benchmark's check that it is above zero shows that
    // real time steps reached the component.
    double total = 0;
    int64_t updates = 0;

protected:
    void OnUpdate() override {
        total += Time::deltaTime;
        ++updates;
    }
};
DP_COMPONENT(BenchSpinner);

// Has no per-frame call of its own.
class BenchIdle : public Component {};
DP_COMPONENT(BenchIdle);

// Owns routines that wake every frame.
class BenchTicker : public Component {
public:
    int64_t resumes = 0;
    // Endless on purpose: each pass counts one resume and then suspends until the next frame, so
    // `resumes` grows by one per routine per frame.
    Routine Tick() {
        for (;;) {
            ++resumes;
            co_await NextFrame();
        }
    }
};
DP_COMPONENT(BenchTicker);

} // namespace dp

namespace {

constexpr int kObjects = 10000;
// Keep this a multiple of the owner count in BM_Frame10kRoutines. The division there is integral:
// 10,050 over 100 owners would still start only 10,000 routines, and the resume check would fail.
constexpr int kRoutines = 10000;
constexpr double kFrame = 1.0 / 60.0;

// Shared by the in-process scenario benchmark and the peak memory one, so both measure the same
// run. The closing "app background" has to stay: both look for the saved gamedata.json as proof
// that the run reached its end.
const char* const kFirstStartScenario = "run 2.1\n"
                                        "click Canvas/PrivacyPanel/Window/AcceptButton\n"
                                        "run 7\n"
                                        "app background\n";

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

using dp::bench::Median;

// Reported next to the median: a mean well above it points to a few slow samples. Empty input
// gives 0, not a division by zero.
double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

// The engine logs through spdlog by default; a session turns that back on when it ends.
void Quiet() {
    dp::Log::SetConsoleOutput(false);
}

// ---------------------------------------------------------------- scratch folders on the build's disk

std::string& ScratchRoot() {
    // Empty until MakeScratchRoot has succeeded; FreshFolder builds on it, so no benchmark may run
    // before that.
    static std::string root;
    return root;
}

std::string FileSystemName(const std::string& path) {
    struct statfs info {};
    if (::statfs(path.c_str(), &info) != 0) return "unknown";
    // The cast keeps a value with its top bit set, such as 0x9123683E, from comparing as a
    // negative number where the field is a signed 32-bit type.
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:
        return "ext2/3/4";
    case 0x01021994:
        return "tmpfs";
    case 0x58465342:
        return "xfs";
    case 0x9123683E:
        return "btrfs";
    case 0x794C7630:
        return "overlayfs";
    default:
        return "other";
    }
}

bool MakeScratchRoot() {
    // The environment variable wins over the folder built in; set but empty counts as not set.
    const char* override = std::getenv("DP_BENCH_SCRATCH");
    std::string pattern =
        std::string(override && *override ? override : DP_BENCH_SCRATCH_DIR) + "/scratch-XXXXXX";
    // mkdtemp replaces the X's in place, which is why the pattern is a writable string and holds
    // the real path afterwards. It creates the last path component only, so the parent folder must
    // already exist.
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "dp_bench: cannot create a scratch folder at %s\n", pattern.c_str());
        return false;
    }
    ScratchRoot() = pattern;
    const std::string kind = FileSystemName(pattern);
    std::fprintf(stderr, "scratch folder: %s (%s)\n", pattern.c_str(), kind.c_str());
    if (kind == "tmpfs")
        std::fprintf(stderr,
                     "warning: the scratch folder is on tmpfs; save timings will not reflect a disk\n");
    // A tmpfs folder earns a warning but no failure, as the benchmarks that do not depend on the
    // disk are still meaningful there.
    return true;
}

// A fresh, empty folder under the scratch root.
std::string FreshFolder(const std::string& name) {
    // The library may call a benchmark function several times while it looks for an iteration
    // count. The counter gives each call its own folder ("save-0", then "save-1"), so no files
    // carry over.
    static int counter = 0;
    fs::path p = fs::path(ScratchRoot()) / (name + "-" + std::to_string(counter++));
    // Errors are not reported from here; a folder that could not be made shows up when its user
    // fails to write or find a file.
    std::error_code ec;
    fs::remove_all(p, ec);
    fs::create_directories(p, ec);
    return p.string();
}

void InstallDataFolder(const std::string& folder) {
    // Installs process-wide state: benchmarks that call this close Prefs again at their end, so
    // the next one can open its own folder.
    dp::AppServices::Install(std::make_unique<dp::HeadlessAppServices>(folder));
    dp::Prefs::Open(folder);
}

// ---------------------------------------------------------------- 1. a frame of 10,000 updating components

void BM_Frame10kComponents(benchmark::State& state) {
    Quiet();
    dp::Engine& engine = dp::Engine::Get();
    engine.Reset();
    dp::Scene* scene = engine.CreateScene("bench");
    std::vector<dp::BenchSpinner*> spinners;
    spinners.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i)
        spinners.push_back(dp::GameObject::Create("Spinner", scene)->AddComponent<dp::BenchSpinner>());
    // The first frame starts every component; a few more settle the physics accumulator and the caches.
    for (int i = 0; i < 5; ++i)
        engine.Frame(kFrame);
    // Read after the warm-up, so only timed frames count towards the check. All components must
    // match this one's count, which also catches one that started late.
    const int64_t before = spinners.front()->updates;

    const std::vector<double> frames = dp::bench::TimeSteps(state, [&] { engine.Frame(kFrame); });

    // TimeSteps stores one sample per step, so the sample count is the number of timed frames: 5
    // updates before and 2,000 samples make 2,005 expected.
    const int64_t expected = before + static_cast<int64_t>(frames.size());
    // The test is written as !(total > 0) so that a NaN total fails as well as a zero one.
    for (auto* sp : spinners)
        if (sp->updates != expected || !(sp->total > 0)) {
            state.SkipWithError("a component missed an update");
            break;
        }
    benchmark::DoNotOptimize(spinners.front()->total);
    // Counter names are the keys by which kGoals finds its figures; renaming one here without the
    // table turns its row into a "no counter" error.
    state.counters["ms_per_frame"] = Median(frames) * 1e3;
    state.counters["mean_ms_per_frame"] = Mean(frames) * 1e3;
    // The median frame shared out over the components: 0.3 ms is 300,000 ns, over 10,000
    // components 30 ns, so the two goals for this benchmark are the same limit in two units.
    state.counters["ns_per_component"] = Median(frames) * 1e9 / kObjects;
    // The engine is one instance for the whole process; without this the 10,000 objects would stay
    // in it after the benchmark.
    engine.Reset();
}
// UseManualTime makes the library use the times given to SetIterationTime, so setup and checks do
// not count. MinTime goes by those times too.
BENCHMARK(BM_Frame10kComponents)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// ---------------------------------------------------------------- 1b. 10,000 components without per-frame
// calls

// Each pass walks only the components that have it: idle ones cost a frame nothing once they have shown it.
void BM_Frame10kIdleComponents(benchmark::State& state) {
    Quiet();
    dp::Engine& engine = dp::Engine::Get();
    engine.Reset();
    dp::Scene* scene = engine.CreateScene("bench");
    for (int i = 0; i < kObjects; ++i)
        dp::GameObject::Create("Idle", scene)->AddComponent<dp::BenchIdle>();
    // Needed before the check below: the components leave the pass lists only after frames have
    // run.
    for (int i = 0; i < 5; ++i)
        engine.Frame(kFrame);
    // Checked before timing, since a frame that still walked idle components would measure
    // something else than the figure claims.
    const dp::Engine::PassSizes walked = engine.PassListSizes();
    if (walked.update + walked.physics + walked.late != 0)
        return state.SkipWithError("idle components are still in the frame passes");
    const std::vector<double> frames = dp::bench::TimeSteps(state, [&] { engine.Frame(kFrame); });
    state.counters["ms_per_frame"] = Median(frames) * 1e3;
    engine.Reset();
}
BENCHMARK(BM_Frame10kIdleComponents)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// ---------------------------------------------------------------- 2. 10,000 routines resumed in one frame

void BM_Frame10kRoutines(benchmark::State& state) {
    Quiet();
    dp::Engine& engine = dp::Engine::Get();
    engine.Reset();
    dp::Scene* scene = engine.CreateScene("bench");
    // A hundred owners of a hundred routines each, as a scene full of busy objects would have.
    constexpr int kOwners = 100;
    std::vector<dp::BenchTicker*> owners;
    for (int i = 0; i < kOwners; ++i) {
        auto* t = dp::GameObject::Create("Ticker", scene)->AddComponent<dp::BenchTicker>();
        // 10,000 / 100 gives each owner 100 routines, all adding to that owner's one `resumes`
        // counter.
        for (int r = 0; r < kRoutines / kOwners; ++r)
            t->StartRoutine(t->Tick());
        owners.push_back(t);
    }
    for (int i = 0; i < 3; ++i)
        engine.Frame(kFrame);
    // Baseline over all owners, taken after the warm-up frames so that their resumes do not count.
    int64_t before = 0;
    for (auto* t : owners)
        before += t->resumes;

    const std::vector<double> frames = dp::bench::TimeSteps(state, [&] { engine.Frame(kFrame); });

    int64_t after = 0;
    for (auto* t : owners)
        after += t->resumes;
    // Compares totals: 50 timed frames must add exactly 50 × 10,000 = 500,000 resumes. Fewer would
    // mean the frame time covers less work than the figure says.
    if (after - before != static_cast<int64_t>(frames.size()) * kRoutines)
        state.SkipWithError("not every routine was resumed once a frame");
    state.counters["ms_per_frame"] = Median(frames) * 1e3;
    state.counters["mean_ms_per_frame"] = Mean(frames) * 1e3;
    state.counters["ns_per_routine"] = Median(frames) * 1e9 / kRoutines;
    engine.Reset();
}
BENCHMARK(BM_Frame10kRoutines)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// ---------------------------------------------------------------- 3. loading the splash scene from its file

void BM_LoadSplash(benchmark::State& state, bool savedRecord) {
    Quiet();
    dp::Engine& engine = dp::Engine::Get();
    engine.Reset();
    const std::string folder = FreshFolder(savedRecord ? "splash-saved" : "splash-first");
    InstallDataFolder(folder);
    const std::string recordFile = dp::JoinPath(folder, "gamedata.json");
    const std::string username = "BenchDriver";
    // Written once ahead of the loop and read by every load. The unusual username is the marker
    // checked after each load; WriteFileAtomic returns an empty text on success.
    if (savedRecord) {
        dp::GameData record{};
        record.username = username;
        record.coins = 4321;
        record.unlockedWeapons = {"Pistol", "Shotgun"};
        record.masterVolume = 0.7f;
        const std::string error = dp::WriteFileAtomic(recordFile, dp::ToJsonText(record, 4));
        if (!error.empty()) return state.SkipWithError(error.c_str());
    }

    std::vector<double> loads;
    for (auto _ : state) {
        // Each load starts from an emptied engine, and the emptying stays outside the timed span.
        engine.Reset();
        // If an earlier load had left a record behind, later ones would silently measure the
        // saved-record case instead.
        if (!savedRecord && dp::FileExists(recordFile))
            return state.SkipWithError("the first start found a record");
        std::string error;
        // Only the load lies between the two clock readings; the checks follow after the time is
        // taken.
        const auto t0 = Clock::now();
        const bool ok = engine.LoadSceneNow("splash", &error);
        const double s = Seconds(Clock::now() - t0);
        state.SetIterationTime(s);
        loads.push_back(s);
        // SkipWithError does not leave the loop by itself, hence the return with it.
        if (!ok) return state.SkipWithError(("splash did not load: " + error).c_str());
        auto* manager = dp::GameDataManager::instance.get();
        if (!manager) return state.SkipWithError("splash has no game data manager");
        // A load that ignored the file would hold another username, so this shows that the time
        // includes reading the record.
        if (savedRecord && manager->gameData.username != username)
            return state.SkipWithError("the saved record was not loaded");
    }
    state.counters["ms_per_load"] = Median(loads) * 1e3;
    state.counters["mean_ms_per_load"] = Mean(loads) * 1e3;
    engine.Reset();
    dp::Prefs::Close();
}
// The second argument becomes part of the registered name, "BM_LoadSplash/first_start", and kGoals
// must spell it the same way.
BENCHMARK_CAPTURE(BM_LoadSplash, first_start, false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_LoadSplash, saved_record, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

// ---------------------------------------------------------------- 4. saving the record against a bare write

bool WriteAllBytes(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    // write may take fewer bytes than asked: of 1,000 bytes it may accept 600, and the loop then
    // goes on at offset 600 with 400 left.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal arrived before anything was written; the same bytes are simply tried again.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// open, write, fsync, close, rename: the least a crash-safe save can do. With `syncFolder`, the folder is
// flushed as well, which the game's save also does so the rename itself survives a power cut.
bool BareSave(const std::string& folder, const std::string& bytes, bool syncFolder) {
    // The temporary file lies in the same folder as its target because rename cannot move a file
    // across file systems.
    const std::string temp = folder + "/bare.json.tmp";
    const std::string path = folder + "/bare.json";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The flush comes before the rename: otherwise a crash could leave the final name pointing at
    // a file whose data never reached the disk.
    bool ok = WriteAllBytes(fd, bytes) && ::fsync(fd) == 0;
    // close stands on the left of && so that it runs even after a failed write; swapped, a failure
    // would leak the descriptor.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (ok && syncFolder) {
        // Opening the folder read-only is enough for fsync, which here makes the renamed entry
        // itself durable.
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0) ::close(dir);
    }
    return ok;
}

void BM_SaveRecordVsBareWrite(benchmark::State& state) {
    Quiet();
    dp::Engine& engine = dp::Engine::Get();
    engine.Reset();
    const std::string folder = FreshFolder("save");
    InstallDataFolder(folder);
    // The manager as the splash scene makes it: first start, so it holds the initial record.
    auto* manager = dp::GameObject::Create("GameDataManager", engine.CreateScene("bench"))
                        ->AddComponent<dp::GameDataManager>();
    // The benchmark must own the active manager; a different one in `instance` would mean the
    // saves may not be of the record compared below.
    if (dp::GameDataManager::instance.get() != manager)
        return state.SkipWithError("the manager did not take charge");
    // Serves twice: as the ready-made content of the bare saves and as the reference both files
    // are compared with at the end. The record must therefore not change during the loop.
    const std::string bytes = dp::ToJsonText(manager->GetGameData(), 4);

    // Each iteration adds one sample to each list, so the medians compare equally many saves made
    // over the same stretch of time.
    std::vector<double> game, bare, bareWithFolder, json;
    int64_t i = 0;
    for (auto _ : state) {
        // Rotate the order so that neither side always follows the other's fsync.
        double tGame = 0;
        bool ok = true;
        for (int k = 0; k < 3; ++k) {
            const auto t0 = Clock::now();
            // With i = 0 the order is game, bare, bare with folder; i = 1 starts with the bare
            // save, i = 2 with the folder-syncing one, and i = 3 is back at the start.
            switch ((i + k) % 3) {
            case 0:
                manager->SaveGameData();
                tGame = Seconds(Clock::now() - t0);
                game.push_back(tGame);
                break;
            case 1:
                // The save is called before `ok` is looked at, so it runs and is timed even after
                // an earlier failure in this round.
                ok = BareSave(folder, bytes, false) && ok;
                bare.push_back(Seconds(Clock::now() - t0));
                break;
            default:
                ok = BareSave(folder, bytes, true) && ok;
                bareWithFolder.push_back(Seconds(Clock::now() - t0));
                break;
            }
        }
        if (!ok) return state.SkipWithError("the bare write failed");
        // The bare saves get finished text and so contain no JSON cost; this sample shows that
        // cost by itself.
        const auto t0 = Clock::now();
        std::string text = dp::ToJsonText(manager->GetGameData(), 4);
        json.push_back(Seconds(Clock::now() - t0));
        benchmark::DoNotOptimize(text);
        // The library's own time column thus shows the game's save only; the other kinds appear
        // just as counters.
        state.SetIterationTime(tGame);
        ++i;
    }

    // Read back after the last round, so a save that did nothing, or wrote something else, cannot
    // pass as a fast one.
    if (dp::ReadFile(dp::JoinPath(folder, "gamedata.json")) != bytes)
        state.SkipWithError("the saved record differs");
    if (dp::ReadFile(dp::JoinPath(folder, "bare.json")) != bytes)
        state.SkipWithError("the bare file differs");
    const double g = Median(game), b = Median(bare), bf = Median(bareWithFolder);
    state.counters["save_us"] = g * 1e6;
    state.counters["bare_us"] = b * 1e6;
    state.counters["bare_folder_sync_us"] = bf * 1e6;
    state.counters["to_json_us"] = Median(json) * 1e6;
    // A zero median would divide by zero, so the ratio is then 0. With a game save of 300 us
    // against 200 us the ratio is 1.5.
    state.counters["ratio"] = b > 0 ? g / b : 0;
    state.counters["ratio_vs_folder_sync"] = bf > 0 ? g / bf : 0;
    state.counters["bytes"] = static_cast<double>(bytes.size());
    engine.Reset();
    dp::Prefs::Close();
}
// The fixed count gives 400 samples per kind, 1,200 saves in all, however fast or slow the disk
// is.
BENCHMARK(BM_SaveRecordVsBareWrite)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);

// ---------------------------------------------------------------- 5. the headless first start, simulated
// speed

void BM_FirstStartScenario(benchmark::State& state) {
    std::vector<double> speeds, walls;
    int64_t frames = 0;
    for (auto _ : state) {
        const std::string folder = FreshFolder("session");
        dp::Session::Options options;
        options.dataDir = folder;
        // The same seed for each run, so that the samples are of comparable runs.
        options.seed = 1;
        std::string error;
        int status = 0;
        double wall = 0;
        {
            // Lives in an inner block so that it is destroyed before the record is looked for. Its
            // construction and destruction both fall outside the timed span, which covers Start
            // and the scenario.
            dp::Session session(options, [](const std::string&) {});
            std::istringstream scenario(kFirstStartScenario);
            std::string problems;
            const auto t0 = Clock::now();
            if (!session.Start(error))
                return state.SkipWithError(("the session did not start: " + error).c_str());
            status = session.RunScenario(scenario, [&](const std::string& e) { problems += e; });
            wall = Seconds(Clock::now() - t0);
            // Taken while the session still exists. The variable is overwritten by each run, so
            // the "frames" counter shows the last one.
            frames = dp::Time::frameCount;
            if (status != 0) return state.SkipWithError(("the scenario failed: " + problems).c_str());
        }
        // Going to the background saves the record: proof that the run got to the end.
        if (!dp::FileExists(dp::JoinPath(folder, "gamedata.json")))
            return state.SkipWithError("the run did not save the record");
        state.SetIterationTime(wall);
        walls.push_back(wall);
        // Frames at 60 a second over wall time: 600 frames are 10 simulated seconds, and done in
        // 0.05 s they give 200. The goal must be exceeded, so exactly 200 is not met.
        speeds.push_back(static_cast<double>(frames) / 60.0 / wall);
    }
    // Has to follow the sessions, as the end of each one turns console logging back on.
    Quiet();
    state.counters["sim_s_per_wall_s"] = Median(speeds);
    state.counters["wall_ms"] = Median(walls) * 1e3;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_FirstStartScenario)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---------------------------------------------------------------- 6. peak memory of the real program on that
// run

std::string ProgramPath() {
    // The variable allows another build of the program to be measured; unset or empty falls back
    // to the path compiled in under the same name.
    const char* p = std::getenv("DP_BENCH_PROGRAM");
    return p && *p ? p : DP_BENCH_PROGRAM;
}

void BM_PeakMemoryFirstStart(benchmark::State& state) {
    const std::string program = ProgramPath();
    const std::string scenarioFile = ScratchRoot() + "/first_start_bench.txt";
    {
        // The inner block closes the stream, which flushes the scenario to disk before the child
        // opens it.
        std::ofstream out(scenarioFile);
        out << kFirstStartScenario;
    }
    std::vector<double> peaks;
    for (auto _ : state) {
        const std::string folder = FreshFolder("peak");
        const auto t0 = Clock::now();
        // The base path puts the launcher's result file beside the data folder, not in it, so the
        // program still finds that folder empty. Standard output is dropped, while errors stay
        // visible on this program's own stream.
        const dp::bench::Launched run = dp::bench::Launch(
            DP_BENCH_LAUNCH, {program, "--headless", "--scenario", scenarioFile, "--data-dir", folder},
            folder + ".peak", "/dev/null", "-");
        state.SetIterationTime(Seconds(Clock::now() - t0));
        // `ok` tells whether the launcher did its work, `status` how the measured program ended;
        // peakKb means something only when `ok` holds.
        if (!run.ok) return state.SkipWithError("the measuring process failed");
        if (run.status != 0) return state.SkipWithError(("the program failed: " + program).c_str());
        if (!dp::FileExists(dp::JoinPath(folder, "gamedata.json")))
            return state.SkipWithError("the program did not save the record");
        peaks.push_back(static_cast<double>(run.peakKb) * 1024.0);
    }
    // The largest run, not the median, because the goal is a ceiling. Example: 28,000 KiB are
    // 28,672,000 bytes, which is 28.67 MB but 27.34 MiB; the goal is in MB.
    const double peak = peaks.empty() ? 0 : *std::max_element(peaks.begin(), peaks.end());
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
}
BENCHMARK(BM_PeakMemoryFirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// ---------------------------------------------------------------- 7. the bot's campaign, headless

// A value from the bot's closing table ("autoplay: | NAME | VALUE |"), or a negative number when absent.
double TableValue(const std::string& text, const std::string& name) {
    // Searching from the end picks the last such row. In "| wall time | 12.5 |" this finds the
    // first bar, the search from the next character finds the second, and sscanf reads 12.5 after
    // it, ignoring what follows the number.
    const size_t at = text.rfind("| " + name + " ");
    double value = -1;
    if (at == std::string::npos || std::sscanf(text.c_str() + text.find('|', at + 1), "| %lf", &value) != 1)
        return -1;
    return value;
}

// The bot's campaign as `droppoint --autoplay --campaign --headless` plays it: simulated seconds per wall
// second, both from the run's own table (its wall time leaves out the process's start and exit). A run that
// stops at a level it cannot pass still measures the speed of what it played; how far it got is a counter.
void BM_BotRunHeadless(benchmark::State& state) {
    std::vector<double> speeds, process;
    for (auto _ : state) {
        const std::string folder = FreshFolder("bot");
        const auto t0 = Clock::now();
        // With no output names given, Launch keeps both streams in files beside the data folder
        // and reads them back, which the table search below relies on.
        const dp::bench::Launched run = dp::bench::Launch(
            DP_BENCH_LAUNCH, {ProgramPath(), "--autoplay", "--campaign", "--headless", "--data-dir", folder},
            folder + ".run");
        // Includes starting and ending both the launcher and the program, so it is longer than the
        // run's own wall time.
        const double launched = Seconds(Clock::now() - t0);
        // The exit code is deliberately not tested here; it only feeds the "finished" counter.
        if (!run.ok) return state.SkipWithError("the bot's run could not be launched");
        const std::string all = run.out + run.err;
        const double simulated = TableValue(all, "simulated time"), wall = TableValue(all, "wall time");
        // Catches the -1 of a missing row and also a zero, which would otherwise be a divisor.
        if (simulated <= 0 || wall <= 0)
            return state.SkipWithError("the bot's run printed no table of its times");
        state.SetIterationTime(wall);
        speeds.push_back(simulated / wall);
        process.push_back(simulated / launched);
        // These three are overwritten by each run, so they describe the last one, while the speeds
        // below are medians over all runs. A missing levels row shows as -1.
        state.counters["simulated_s"] = simulated;
        state.counters["levels_passed"] = TableValue(all, "levels passed");
        state.counters["finished"] = run.status == 0;
    }
    state.counters["sim_s_per_wall_s"] = Median(speeds);
    state.counters["sim_s_per_process_s"] = Median(process);
}
BENCHMARK(BM_BotRunHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ---------------------------------------------------------------- the summary

const dp::bench::Goal kGoals[] = {
    {"BM_Frame10kComponents", "ms_per_frame", "frame, 10,000 updating components", "ms", 0.3, true},
    {"BM_Frame10kComponents", "ns_per_component", "  per component", "ns", 30, true},
    {"BM_Frame10kIdleComponents", "ms_per_frame", "frame, 10,000 components without frame calls", "ms", 0.01,
     true},
    {"BM_Frame10kRoutines", "ms_per_frame", "frame, 10,000 routines resumed", "ms", 1.0, true},
    {"BM_LoadSplash/first_start", "ms_per_load", "splash load, first start", "ms", 5.0, true},
    {"BM_LoadSplash/saved_record", "ms_per_load", "splash load, saved record", "ms", 5.0, true},
    {"BM_SaveRecordVsBareWrite", "ratio_vs_folder_sync", "record save / bare write+fsync+rename+folder fsync",
     "x", 1.5, true},
    {"BM_SaveRecordVsBareWrite", "ratio", "  against the bare write without the folder's fsync", "x", 0,
     true},
    {"BM_FirstStartScenario", "sim_s_per_wall_s", "first start, simulated s per wall s", "x", 200, false},
    {"BM_PeakMemoryFirstStart", "peak_MB", "first start, peak RSS of droppoint", "MB", 30, true},
    {"BM_BotRunHeadless", "sim_s_per_wall_s", "the whole campaign headless, sim s per wall s", "x", 1000,
     false},
    {"BM_BotRunHeadless", "sim_s_per_process_s", "  counting the process's start and exit", "x", 0, false},
    {"BM_BotRunHeadless", "levels_passed", "  levels the bot passed", "", 0, false},
};

} // namespace

int main(int argc, char** argv) {
    return dp::bench::Main(
        argc, argv, kGoals,
        "(timed figures are medians of their samples; peak memory is the largest of its runs)",
        [] {
            Quiet();
            // On false Main returns 1 before any benchmark starts and without calling the cleanup
            // below, which then has no folder to remove.
            return MakeScratchRoot();
        },
        [](bool) {
            // The error code overload keeps a failed removal from throwing, so it cannot spoil the
            // exit status of finished measurements.
            std::error_code ec;
            fs::remove_all(ScratchRoot(), ec);
        });
}
