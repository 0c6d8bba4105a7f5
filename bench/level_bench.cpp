// A headless frame of the gameplay scene while a level runs: the countdown ticking with its read-out, the
// direction arrow turning toward a picked place and the minimap route shown to it. Goal: game code and
// physics under 0.5 ms a frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "level/ArrowRotation.h"
#include "level/GameplaySceneManager.h"
#include "level/LocationManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/packages/Minimap.h"

namespace {

using namespace dp;

void StartLevelScene() {
    Log::SetConsoleOutput(false);
    Engine::Get().Reset();
    std::string error;
    if (!Engine::Get().LoadSceneNow("gameplay", &error)) {
        std::fprintf(stderr, "level_bench: %s\n", error.c_str());
        std::exit(1);
    }
    Engine::Get().Frame(1.0 / 60.0);
    if (!GameplaySceneManager::instance || !ArrowRotation::instance) {
        std::fprintf(stderr, "level_bench: the gameplay scene has no level managers or arrow\n");
        std::exit(1);
    }
    // Long enough never to run out while measuring.
    GameplaySceneManager::instance->SetSessionTime(1.0e6f);
    auto* places = Engine::Get().FindPath("LevelManagers")->GetComponent<LocationManager>();
    places->SetLocationFromMap("East Street");
    for (int i = 0; i < 120; ++i)
        Engine::Get().Frame(1.0 / 60.0); // past the banner and the first route
}

void BM_GameplayFrameWithCountdownArrowAndRoute(benchmark::State& state) {
    StartLevelScene();
    for (auto _ : state)
        Engine::Get().Frame(1.0 / 60.0);
    auto* route = Engine::Get().FindFirst<MinimapRoute>();
    if (!route || !route->isRouteShown || !GameplaySceneManager::instance->check_countDown)
        state.SkipWithError("the route or the countdown stopped while measuring");
    Engine::Get().Reset();
}
BENCHMARK(BM_GameplayFrameWithCountdownArrowAndRoute)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
