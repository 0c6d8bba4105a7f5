// A headless gameplay frame with advertising running: the standard banner showing at the top right, the MREC
// loaded and hidden, the SDKs' main-thread events pumped, and a panel slide running. Goal: game code and
// physics under 0.5 ms a frame, as without advertising.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GoalSummary.h"
#include "app/Session.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/BannerView.h"
#include "ui_effects/UiAnimation.h"

namespace {

using namespace dp;

bool Run(Session& s, const std::string& line) {
    std::string error;
    if (s.Execute(line, error)) return true;
    std::fprintf(stderr, "ads_bench: %s: %s\n", line.c_str(), error.c_str());
    return false;
}

// Through the splash (its app-open advertisement closed as a player would) to a level with the banner up.
std::unique_ptr<Session> StartLevelWithBanner(const std::string& dataDir) {
    Session::Options o;
    o.dataDir = dataDir;
    auto s = std::make_unique<Session>(o, [](const std::string&) {});
    std::string error;
    if (!s->Start(error)) {
        std::fprintf(stderr, "ads_bench: %s\n", error.c_str());
        return nullptr;
    }
    for (const char* line : {"run 2.1", "click Canvas/PrivacyPanel/Window/AcceptButton", "run 2", "ads close",
                             "run 9", "load gameplay", "run 7"})
        if (!Run(*s, line)) return nullptr;
    return s;
}

bool BannerShowing() {
    for (const auto& view : sdk::AdNetwork::Get().Banners())
        if (view->Format() == sdk::AdFormat::Banner && view->IsVisible() && view->HasAd()) return true;
    return false;
}

void BM_GameplayFrameWithBannerAndSlide(benchmark::State& state) {
    Log::SetConsoleOutput(false);
    const std::string dir = (std::filesystem::temp_directory_path() / "dp-ads-bench").string();
    std::filesystem::remove_all(dir);
    std::unique_ptr<Session> s = StartLevelWithBanner(dir);
    GameObject* banner = Engine::Get().FindPath("Canvas/GameplayPanels/InstructionBanner");
    if (!s || !banner || !BannerShowing()) {
        state.SkipWithError("no level with the banner up");
        return;
    }
    // A slide slow enough to run through the whole measurement.
    auto* slide = banner->AddComponent<UiAnimation>();
    slide->playOnState = UiAnimation::PlayState::Select;
    slide->AnimateIn(1e-5f);
    const std::vector<double> frames = dp::bench::TimeSteps(state, [&] { s->Frame(); });
    if (!BannerShowing() || !slide->animationCoroutine)
        state.SkipWithError("the banner or the slide stopped while measuring");
    state.counters["ms_per_frame"] = dp::bench::Median(frames) * 1e3;
    s.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameplayFrameWithBannerAndSlide)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2000);

const dp::bench::Goal kGoals[] = {
    {"BM_GameplayFrameWithBannerAndSlide", "ms_per_frame", "gameplay frame, banner and slide", "ms", 0.5,
     true},
};

} // namespace

int main(int argc, char** argv) {
    return dp::bench::Main(argc, argv, kGoals, "(the median of its frames)");
}
