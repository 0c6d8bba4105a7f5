// The home scene headless: opening the item selection panel (the carousel refreshed and a preview model
// shown), goal under 2 ms; and a home frame while the carousel's selection bar scrolls, goal under 0.2 ms.

#include <benchmark/benchmark.h>
#include "GoalSummary.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"
#include "home/HomeSceneManager.h"
#include "home/ItemSelection.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {

using namespace dp;

// A session past the splash, on the home scene's main menu.
std::unique_ptr<Session> AtHome(std::string& folder) {
    // mkdtemp replaces the X's in place, so the name has to sit in a writable string; being the
    // caller's, it is still known for removal when a later step returns null.
    folder = (std::filesystem::temp_directory_path() / "dp-home-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return nullptr;
    Session::Options options;
    options.dataDir = folder;
    options.seed = 1;
    auto session = std::make_unique<Session>(options, [](const std::string&) {});
    std::string error;
    // A failure here or in a command below gives null and drops the error text; the benchmarks
    // then report one fixed message.
    if (!session->Start(error)) return nullptr;
    // The app-open advertisement comes up over the splash; closed as a player would.
    for (const char* line :
         {"run 2.1", "click Canvas/PrivacyPanel/Window/AcceptButton", "run 2", "ads close", "run 9"})
        if (!session->Execute(line, error)) return nullptr;
    // The benchmarks dereference the manager without a test of their own, so a session without it
    // counts as a failure.
    if (!HomeSceneManager::instance) return nullptr;
    return session;
}

// The folder must stay declared above the session: members are initialised in that order, and
// AtHome writes into the folder while making the session.
struct Visit {
    std::string folder;
    std::unique_ptr<Session> session = AtHome(folder);
    ~Visit() {
        // The session goes first because its data directory is the folder removed next; the
        // error_code overload reports a failed removal without throwing from the destructor.
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

using dp::bench::Median;

void BM_OpenItemSelectionPanel(benchmark::State& state) {
    Visit visit;
    if (!visit.session) return state.SkipWithError("the game did not reach the home scene");
    HomeSceneManager& home = *HomeSceneManager::instance;
    const std::vector<double> opens = dp::bench::TimeSteps(
        state, [&] { home.ShowItemSelectionPanel(); },
        [&] {
            // Back to the menu for one frame, so that the next open does not start from a panel
            // already showing.
            home.ShowMainMenuPanel();
            Engine::Get().Frame(1.0 / 60.0);
        });
    ItemSelection* carousel = ItemSelection::instance.get();
    if (!carousel || !carousel->CurrentItem() || !carousel->CurrentItem()->itemPrefab->activeSelf())
        return state.SkipWithError("the panel opened without its preview model");
    // The samples are in seconds: a median of 0.0015 becomes 1.5 ms, within the goal of 2.
    state.counters["ms_per_open"] = Median(opens) * 1e3;
}
BENCHMARK(BM_OpenItemSelectionPanel)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_HomeFrameWithTheCarouselScrolling(benchmark::State& state) {
    Visit visit;
    if (!visit.session) return state.SkipWithError("the game did not reach the home scene");
    HomeSceneManager::instance->ShowItemSelectionPanel();
    ItemSelection& carousel = *ItemSelection::instance;
    int64_t frame = 0;
    bool right = true;
    // A press every 40 frames, back and forth, so that the bar never rests.
    const std::vector<double> frames = dp::bench::TimeSteps(
        state, [] { Engine::Get().Frame(1.0 / 60.0); },
        [&] {
            // Presses fall on calls 0, 40, 80 and so on, the first to the right; at 60 frames a
            // second that is one every two thirds of a second.
            if (frame++ % 40 == 0) {
                right ? carousel.SelectionBarRightBtn() : carousel.SelectionBarLeftBtn();
                right = !right;
            }
        });
    const float position = carousel.currentScrollRect->horizontalNormalizedPosition;
    // Only a position strictly between the two ends passes, such as 0.4; exactly 0 or 1 fails the
    // run.
    if (position <= 0.0f || position >= 1.0f)
        return state.SkipWithError("the selection bar was not scrolling");
    state.counters["ms_per_frame"] = Median(frames) * 1e3;
}
BENCHMARK(BM_HomeFrameWithTheCarouselScrolling)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// The first two strings of a row must match the benchmark function's name and the counter key it
// sets.
const dp::bench::Goal kGoals[] = {
    {"BM_OpenItemSelectionPanel", "ms_per_open", "open the item selection panel", "ms", 2.0, true},
    {"BM_HomeFrameWithTheCarouselScrolling", "ms_per_frame", "home frame, carousel scrolling", "ms", 0.2,
     true},
};

} // namespace

int main(int argc, char** argv) {
    return dp::bench::Main(argc, argv, kGoals, "(medians of the timed samples)", [] {
        Log::SetConsoleOutput(false);
        return true;
    });
}
