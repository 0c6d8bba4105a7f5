// The gameplay scene headless, each figure beside its goal:
// - a frame while a level runs: the countdown ticking with its read-out, the direction arrow turning toward a
//   picked place and the minimap route shown to it (game code and physics under 0.5 ms);
// - the scene's whole load, file read to first frame (under 50 ms), and what it spends on navigation;
// - what 8 parked cars add to that frame (under 5 %);
// - a frame during a ride: the taxi driving with the route shown to its drop point, the countdown running,
//   the door relays and a bay with its waiting passenger in the scene (under 0.25 ms);
// - what the street's sounds (the taxi's engine and tyres, the city's ambience) add to that frame (under 5
// %);
// - the frame and the load with the city at 1, 2, 4 and 8 times its size (copies made by
//   make_city_copies.py in a scratch folder), which should grow no faster than the city;
// - a frame of the level running with 40 ambient cars driving and 60 people walking (under 0.25 ms), the
//   same with 20 and 30, and the frame with 10, 20, 40 and 80 cars.

#include <benchmark/benchmark.h>
#include "GoalSummary.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "actors/CarAudio.h"
#include "actors/PlayerSwitchController.h"
#include "actors/StreetSounds.h"
#include "actors/VehiclePlayerManager.h"
#include "level/LevelManager.h"
#include "level/ArrowRotation.h"
#include "level/GameplaySceneManager.h"
#include "level/LocationManager.h"
#include "level/Pedestrian.h"
#include "level/PedestrianSpawner.h"
#include "level/RoadGraph.h"
#include "level/TrafficCar.h"
#include "level/TrafficSpawner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/packages/CarController.h"
#include "platform/packages/Minimap.h"

namespace {

using namespace dp;
using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

using dp::bench::Median;

bool LoadGameplay(std::string& error) {
    Engine::Get().Reset();
    return Engine::Get().LoadSceneNow("gameplay", &error);
}

// The level running with a place picked and its route shown, past the banner and the first route.
bool StartLevel(std::string& error) {
    if (!LoadGameplay(error)) return false;
    Engine::Get().Frame(kFrame);
    if (!GameplaySceneManager::instance || !ArrowRotation::instance)
        return error = "the gameplay scene has no level managers or arrow", false;
    GameplaySceneManager::instance->SetSessionTime(1.0e6f); // never runs out while measuring
    GameObject* managers = Engine::Get().FindPath("LevelManagers");
    auto* places = managers ? managers->GetComponent<LocationManager>() : nullptr;
    if (!places) return error = "the gameplay scene has no location manager", false;
    places->SetLocationFromMap("East Street");
    for (int i = 0; i < 120; ++i)
        Engine::Get().Frame(kFrame);
    return true;
}

// Median frame time over `frames` frames, in milliseconds.
double TimeFrames(int frames) {
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        Engine::Get().Frame(kFrame);
        ms.push_back(Ms(Clock::now() - t0));
    }
    return Median(ms);
}

bool LevelStillRuns() {
    auto* route = Engine::Get().FindFirst<MinimapRoute>();
    return route && route->isRouteShown && GameplaySceneManager::instance->check_countDown;
}

void BM_GameplayFrameWithCountdownArrowAndRoute(benchmark::State& state) {
    Log::SetConsoleOutput(false);
    std::string error;
    if (!StartLevel(error)) return state.SkipWithError(error.c_str());
    const std::vector<double> seconds = dp::bench::TimeSteps(state, [] { Engine::Get().Frame(kFrame); });
    if (!LevelStillRuns()) state.SkipWithError("the route or the countdown stopped while measuring");
    state.counters["ms_per_frame"] = Median(seconds) * 1e3;
    Engine::Get().Reset();
}
BENCHMARK(BM_GameplayFrameWithCountdownArrowAndRoute)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// File read to the first frame, and within it the navigation (the scene's bake taken).
void BM_GameplayLoad(benchmark::State& state) {
    Log::SetConsoleOutput(false);
    std::vector<double> loads, navs;
    for (auto _ : state) {
        Engine::Get().Reset();
        std::string error;
        const auto t0 = Clock::now();
        if (!Engine::Get().LoadSceneNow("gameplay", &error)) return state.SkipWithError(error.c_str());
        Engine::Get().Frame(kFrame);
        loads.push_back(Ms(Clock::now() - t0));
        const auto t1 = Clock::now();
        if (!NavMesh::Prepare("gameplay")) return state.SkipWithError("the navigation bake was not used");
        navs.push_back(Ms(Clock::now() - t1));
    }
    state.counters["ms_per_load"] = Median(loads);
    state.counters["nav_ms"] = Median(navs);
    Engine::Get().Reset();
}
BENCHMARK(BM_GameplayLoad)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Parked in the kerb lane of Crown Avenue between Elm and Centre Street, engines off.
std::vector<CarController*> ParkCars(int n, std::string& error) {
    std::vector<CarController*> cars;
    for (int i = 0; i < n; ++i) {
        GameObject* car = InstantiatePrefab("world/Car", nullptr, error);
        if (!car) return {};
        car->name = "ParkedCar" + std::to_string(i);
        car->transform.SetPosition({-62.0f + 7.5f * i, 0.6f, 67.5f});
        car->transform.SetEulerAngles({0, 90, 0});
        cars.push_back(car->GetComponent<CarController>());
    }
    return cars;
}

// The level's frame, then the same with 8 parked cars once they have settled; the ratio of the two.
void BM_EightParkedCars(benchmark::State& state) {
    Log::SetConsoleOutput(false);
    std::vector<double> ratios, bare, parked;
    for (auto _ : state) {
        std::string error;
        if (!StartLevel(error)) return state.SkipWithError(error.c_str());
        // Resting bodies alone: no ambient life coming and going between the two measures.
        if (TrafficSpawner::instance) TrafficSpawner::instance->carsInView = 0;
        if (PedestrianSpawner::instance) PedestrianSpawner::instance->peopleInView = 0;
        const double without = TimeFrames(600);
        const std::vector<CarController*> cars = ParkCars(8, error);
        if (cars.empty()) return state.SkipWithError(error.c_str());
        for (int i = 0; i < 180; ++i)
            Engine::Get().Frame(kFrame);
        uint64_t rays = 0;
        for (CarController* c : cars) {
            if (!c->IsResting()) return state.SkipWithError("a parked car did not come to rest");
            rays += c->WheelRaysCast();
        }
        const double with = TimeFrames(600);
        for (CarController* c : cars)
            rays -= c->WheelRaysCast();
        if (rays != 0) return state.SkipWithError("a parked car cast wheel rays while measured");
        if (!LevelStillRuns()) return state.SkipWithError("the level stopped while measuring");
        bare.push_back(without);
        parked.push_back(with);
        ratios.push_back(with / without);
    }
    state.counters["extra_pct"] = (Median(ratios) - 1.0) * 100.0;
    state.counters["ms_without"] = Median(bare);
    state.counters["ms_with"] = Median(parked);
    Engine::Get().Reset();
}
BENCHMARK(BM_EightParkedCars)->Unit(benchmark::kMillisecond)->Iterations(11);

// ---------------------------------------------------------------- the city at 1x, 2x, 4x and 8x

struct Scale {
    double loadMs = 0, navMs = 0, frameMs = 0;
    size_t polygons = 0;
};
std::map<int, Scale>& Scales() {
    static std::map<int, Scale> scales;
    return scales;
}

const std::string& CopiesFolder() {
    static const std::string folder = std::string(DP_BENCH_SCRATCH_DIR) + "/city-copies";
    return folder;
}

void BM_CityScale(benchmark::State& state) {
    Log::SetConsoleOutput(false);
    const int factor = static_cast<int>(state.range(0));
    Engine::Get().SetContentRoot(CopiesFolder() + "/x" + std::to_string(factor));
    Scale s;
    std::vector<double> loads, navs, frames;
    for (auto _ : state) {
        std::string error;
        Engine::Get().Reset();
        const auto t0 = Clock::now();
        if (!Engine::Get().LoadSceneNow("gameplay", &error)) return state.SkipWithError(error.c_str());
        Engine::Get().Frame(kFrame);
        loads.push_back(Ms(Clock::now() - t0));
        const auto t1 = Clock::now();
        if (!NavMesh::Prepare("gameplay"))
            return state.SkipWithError("the copy's navigation bake was not used");
        navs.push_back(Ms(Clock::now() - t1));
        if (!StartLevel(error)) return state.SkipWithError(error.c_str());
        frames.push_back(TimeFrames(300));
        s.polygons = NavMesh::PolygonCount();
    }
    Engine::Get().SetContentRoot(DP_CONTENT_DIR);
    s.loadMs = Median(loads);
    s.navMs = Median(navs);
    s.frameMs = Median(frames);
    Scales()[factor] = s;
    state.counters["load_ms"] = s.loadMs;
    state.counters["nav_ms"] = s.navMs;
    state.counters["frame_ms"] = s.frameMs;
    Engine::Get().Reset();
}
BENCHMARK(BM_CityScale)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(5)->Unit(benchmark::kMillisecond);

// The city at 1x to 8x its size: navigation at load under 5 ms at every size; load and frame linear or better
// (each "/ linear" is the time against the 1x time times the factor, at most 1).
void ReportScaling() {
    using dp::bench::Compare;
    using dp::bench::Report;
    const auto& scales = Scales();
    auto one = scales.find(1);
    if (one == scales.end()) return;
    for (const auto& [factor, s] : scales) {
        const std::string city =
            "city x" + std::to_string(factor) + " (" + std::to_string(s.polygons) + " navigation polygons)";
        if (factor == 1) {
            Report(city + ": load", s.loadMs, "ms");
            Report("  frame", s.frameMs, "ms");
        } else {
            Report(city + ": load / linear", s.loadMs / (one->second.loadMs * factor), "x", 1,
                   Compare::AtMost);
            Report("  frame / linear", s.frameMs / (one->second.frameMs * factor), "x", 1, Compare::AtMost);
        }
        Report("  navigation at load", s.navMs, "ms", 5);
    }
}

// The taxi runs east along Mid Avenue's inner lane (the kerb lane has the first fare's bay) across Centre
// Street and is put back at the west end before the next junction.
constexpr glm::vec3 kLaneStart{-60.0f, 0.6f, -1.5f};
constexpr float kLaneEnd = 60.0f;

CarController* StartRideScene() {
    Log::SetConsoleOutput(false);
    Engine::Get().Reset();
    std::string error;
    if (!Engine::Get().LoadSceneNow("gameplay", &error)) {
        std::fprintf(stderr, "level_bench: %s\n", error.c_str());
        std::exit(1);
    }
    // The taxi is put back to the lane's start again and again, through whatever stands there: no ambient
    // cars in its way here (the traffic rows measure them).
    if (TrafficSpawner::instance) TrafficSpawner::instance->carsInView = 0;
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
        total += Ms(Clock::now() - t0);
        state.PauseTiming();
        if (car.position().x > kLaneEnd) car.SetPosition(kLaneStart);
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

// The ride's frame with the street's sounds on and off, in alternate stretches of the same drive.
void BM_StreetSoundsInARideFrame(benchmark::State& state) {
    CarController* driver = StartRideScene();
    Transform& car = driver->transform();
    auto* carSounds = car.gameObject()->GetComponent<CarAudio>();
    auto* city = Engine::Get().FindFirst<CitySounds>();
    if (!carSounds || !city) return state.SkipWithError("the taxi or the city has no sounds");
    std::vector<double> with, without;
    for (auto _ : state) {
        for (bool on : {true, false}) {
            carSounds->SetEnabled(on);
            city->SetEnabled(on);
            std::vector<double> ms;
            for (int i = 0; i < 240; ++i) {
                const auto t0 = Clock::now();
                Engine::Get().Frame(kFrame);
                ms.push_back(Ms(Clock::now() - t0));
                if (car.position().x > kLaneEnd) car.SetPosition(kLaneStart);
            }
            (on ? with : without).push_back(Median(ms));
        }
    }
    carSounds->SetEnabled(true);
    if (!driver->IsEngineRunning() || driver->Speed() < 2.0f) state.SkipWithError("the ride stopped");
    state.counters["extra_pct"] = (Median(with) / Median(without) - 1.0) * 100.0;
    state.counters["us_extra"] = (Median(with) - Median(without)) * 1e3;
    Engine::Get().Reset();
}
BENCHMARK(BM_StreetSoundsInARideFrame)->Unit(benchmark::kMillisecond)->Iterations(9);

// The level running with `cars` ambient cars placed along the lanes (a few metres apart, a lane after
// another) and `people` walking on the pavements, left to drive a few seconds before measuring; the spawners
// keep those counts.
bool StartTraffic(int cars, int people, std::string& error) {
    if (!StartLevel(error)) return false;
    TrafficSpawner* traffic = TrafficSpawner::instance.get();
    PedestrianSpawner* walkers = PedestrianSpawner::instance.get();
    const RoadGraph* graph = RoadGraph::instance.get();
    if (!traffic || !walkers || !graph)
        return error = "the gameplay scene has no road graph or spawners", false;
    traffic->carsInView = cars;
    traffic->spacing = 5;
    traffic->playerClearance = 5;
    traffic->viewDistance = walkers->viewDistance = 500;
    traffic->removeDistance = 1000;
    walkers->peopleInView = people;
    // The lanes round the taxi, nearest first: the cars are where the player is, as in play.
    const GameObject* taxi = Engine::Get().FindPath("Car");
    const glm::vec3 centre = taxi ? taxi->transform.position() : glm::vec3(0.0f);
    std::vector<int> near;
    for (int lane = 0; lane < graph->LaneCount(); ++lane)
        if (graph->DistanceTo(lane, centre) < 150.0f) near.push_back(lane);
    if (near.empty()) return error = "no lane near the taxi", false;
    for (int i = 0, tries = 0; static_cast<int>(TrafficCar::All().size()) < cars && tries < 800;
         ++i, ++tries) {
        const int lane = near[i % near.size()];
        traffic->Spawn(lane,
                       std::fmod(2.0f + 9.0f * static_cast<float>(i / near.size()), graph->LaneLength(lane)));
    }
    for (int x = -64; x <= 64 && static_cast<int>(Pedestrian::All().size()) < people; x += 8)
        for (int z = -64; z <= 64 && static_cast<int>(Pedestrian::All().size()) < people; z += 8)
            walkers->Spawn(centre + glm::vec3(x, 0, z));
    for (int i = 0; i < 180; ++i)
        Engine::Get().Frame(kFrame);
    if (static_cast<int>(TrafficCar::All().size()) < cars)
        return error = "only " + std::to_string(TrafficCar::All().size()) + " cars could be placed", false;
    return true;
}

// A gameplay frame with `cars` ambient cars driving and `people` walking.
void TrafficFrame(benchmark::State& state, int cars, int people) {
    Log::SetConsoleOutput(false);
    std::string error;
    if (!StartTraffic(cars, people, error)) return state.SkipWithError(error.c_str());
    const std::vector<double> seconds = dp::bench::TimeSteps(state, [] { Engine::Get().Frame(kFrame); });
    if (!LevelStillRuns()) state.SkipWithError("the route or the countdown stopped while measuring");
    state.counters["ms_per_frame"] = Median(seconds) * 1e3;
    state.counters["cars"] = static_cast<double>(TrafficCar::All().size());
    state.counters["people"] = static_cast<double>(Pedestrian::All().size());
    state.counters["colliders"] = static_cast<double>(PhysicsWorld::Get().ColliderCount());
    state.counters["bodies"] = static_cast<double>(PhysicsWorld::Get().BodyCount());
    Engine::Get().Reset();
}

void BM_TrafficFrame20CarsAnd30People(benchmark::State& state) {
    TrafficFrame(state, 20, 30);
}
BENCHMARK(BM_TrafficFrame20CarsAnd30People)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_TrafficFrame40CarsAnd60People(benchmark::State& state) {
    TrafficFrame(state, 40, 60);
}
BENCHMARK(BM_TrafficFrame40CarsAnd60People)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_TrafficScaling(benchmark::State& state) {
    Log::SetConsoleOutput(false);
    for (auto _ : state) {
        for (int cars : {10, 20, 40, 80}) {
            std::string error;
            if (!StartTraffic(cars, 0, error)) return state.SkipWithError(error.c_str());
            state.counters["ms_" + std::to_string(cars)] = TimeFrames(300);
        }
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_TrafficScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

const dp::bench::Goal kGoals[] = {
    {"BM_RideFrameDrivingToTheDropPoint", "ms_per_frame", "gameplay frame during a ride", "ms", 0.25},
    {"BM_GameplayFrameWithCountdownArrowAndRoute", "ms_per_frame", "gameplay frame, level running", "ms",
     0.5},
    {"BM_GameplayLoad", "ms_per_load", "gameplay load, file read to first frame", "ms", 50},
    {"BM_GameplayLoad", "nav_ms", "  navigation at load", "ms", 5},
    {"BM_EightParkedCars", "extra_pct", "8 parked cars' share of a frame", "%", 5},
    {"BM_EightParkedCars", "ms_without", "  frame without them", "ms", 0},
    {"BM_EightParkedCars", "ms_with", "  frame with them", "ms", 0},
    {"BM_StreetSoundsInARideFrame", "extra_pct", "street sounds' share of a ride frame", "%", 5},
    {"BM_StreetSoundsInARideFrame", "us_extra", "  time they add", "us", 0},
    {"BM_TrafficFrame40CarsAnd60People", "ms_per_frame", "gameplay frame, 40 traffic cars, 60 pedestrians",
     "ms", 0.25},
    {"BM_TrafficFrame20CarsAnd30People", "ms_per_frame", "  frame with 20 traffic cars, 30 pedestrians", "ms",
     0},
    {"BM_TrafficScaling", "ms_10", "  frame with 10 traffic cars", "ms", 0},
    {"BM_TrafficScaling", "ms_20", "  frame with 20 traffic cars", "ms", 0},
    {"BM_TrafficScaling", "ms_40", "  frame with 40 traffic cars", "ms", 0},
    {"BM_TrafficScaling", "ms_80", "  frame with 80 traffic cars", "ms", 0},
};

} // namespace

int main(int argc, char** argv) {
    const auto makeCopies = [] {
        const std::string make = std::string("python3 ") + DP_BENCH_CITY_SCRIPT + " " + DP_CONTENT_DIR + " " +
                                 CopiesFolder() + " " + DP_BENCH_NAV_BAKE;
        if (std::system(make.c_str()) == 0) return true;
        std::fprintf(stderr, "level_bench: the city copies could not be made (%s)\n", make.c_str());
        return false;
    };
    return dp::bench::Main(argc, argv, kGoals, "(medians of their samples)", makeCopies, [](bool console) {
        if (console) ReportScaling();
    });
}
