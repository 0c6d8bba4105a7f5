// Headless frames of the gameplay scene while a level runs. On foot: the countdown ticking with its read-out,
// the direction arrow turning toward a picked place and the minimap route shown to it (goal: game code and
// physics under 0.5 ms a frame). During a ride: the taxi driving with the route shown to its drop point, the
// countdown running, the taxi's door relays and a bay with its waiting passenger in the scene (goal: under
// 0.25 ms a frame).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GoalSummary.h"
#include "actors/PlayerSwitchController.h"
#include "actors/VehiclePlayerManager.h"
#include "level/ArrowRotation.h"
#include "level/GameplaySceneManager.h"
#include "level/LevelManager.h"
#include "level/LocationManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/packages/CarController.h"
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

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_GameplayFrameWithCountdownArrowAndRoute(benchmark::State& state) {
    StartLevelScene();
    const auto t0 = Clock::now();
    for (auto _ : state)
        Engine::Get().Frame(1.0 / 60.0);
    state.counters["ms_per_frame"] = Millis(Clock::now() - t0) / double(state.iterations());
    auto* route = Engine::Get().FindFirst<MinimapRoute>();
    if (!route || !route->isRouteShown || !GameplaySceneManager::instance->check_countDown)
        state.SkipWithError("the route or the countdown stopped while measuring");
    Engine::Get().Reset();
}
BENCHMARK(BM_GameplayFrameWithCountdownArrowAndRoute)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The taxi runs east along Mid Avenue's north lane and is put back at the west end before the wall.
constexpr glm::vec3 kLaneStart{-38.0f, 0.6f, 1.5f};

CarController* StartRideScene() {
    Log::SetConsoleOutput(false);
    Engine::Get().Reset();
    std::string error;
    if (!Engine::Get().LoadSceneNow("gameplay", &error)) {
        std::fprintf(stderr, "level_bench: %s\n", error.c_str());
        std::exit(1);
    }
    Engine::Get().Frame(1.0 / 60.0);
    // The first story level is on: its pick-up bay with the passenger waiting there and its dialogue.
    GameObject* car = Engine::Get().FindPath("Car");
    GameObject* finish = Engine::Get().FindPath("City/ParkingSpots/FinishPoint");
    if (!GameplaySceneManager::instance || !car || !car->GetComponent<VehiclePlayerManager>() || !finish) {
        std::fprintf(stderr, "level_bench: the gameplay scene has no taxi, level or drop point\n");
        std::exit(1);
    }
    Engine::Get().FindPath("Players")->GetComponent<PlayerSwitchController>()->GetIn_Car();
    car->transform.SetPosition(kLaneStart);
    car->transform.SetRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    GameplaySceneManager::instance->SetSessionTime(1.0e6f);
    finish->SetActive(true);
    Engine::Get().FindPath("LevelManagers")->GetComponent<LevelManager>()->SetDestination(finish);
    auto* driver = car->GetComponent<CarController>();
    driver->SetExternalInput(0.4f, 0.0f);
    for (int i = 0; i < 120; ++i)
        Engine::Get().Frame(1.0 / 60.0); // up to speed, past the first route
    return driver;
}

void BM_RideFrameDrivingToTheDropPoint(benchmark::State& state) {
    CarController* driver = StartRideScene();
    Transform& car = driver->transform();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Engine::Get().Frame(1.0 / 60.0);
        total += Millis(Clock::now() - t0);
        state.PauseTiming();
        if (car.position().x > 35.0f) car.SetPosition(kLaneStart);
        state.ResumeTiming();
    }
    state.counters["ms_per_frame"] = total / double(state.iterations());
    auto* route = Engine::Get().FindFirst<MinimapRoute>();
    if (!route || !route->isRouteShown || !GameplaySceneManager::instance->check_countDown ||
        !driver->IsEngineRunning() || driver->Speed() < 2.0f)
        state.SkipWithError("the ride stopped while measuring");
    Engine::Get().Reset();
}
BENCHMARK(BM_RideFrameDrivingToTheDropPoint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

const dp::bench::Goal kGoals[] = {
    {"BM_GameplayFrameWithCountdownArrowAndRoute", "ms_per_frame", "gameplay frame on foot", "ms", 0.5},
    {"BM_RideFrameDrivingToTheDropPoint", "ms_per_frame", "gameplay frame during a ride", "ms", 0.25},
};

} // namespace

int main(int argc, char** argv) {
    const bool console = dp::bench::ConsoleFormat(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const int failures = dp::bench::RunWithSummary(console, kGoals, "(medians of 5 samples, headless)");
    benchmark::Shutdown();
    dp::Engine::Get().Reset();
    return failures ? 1 : 0;
}
