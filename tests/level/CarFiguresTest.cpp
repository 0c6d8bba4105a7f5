// The five cars drive as their settings say: each is measured on a long flat road, at full throttle from a
// standstill, for its top speed and its time from 0 to 20 m/s. The figures print with the test.
#include <algorithm>
#include <cstdio>
#include "actors/ChosenCar.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/packages/CarController.h"
#include "platform/packages/CarSmoke.h"
#include "platform/packages/VehicleSettings.h"
#include "world/WorldFixture.h"

namespace dp::worldtest {
namespace {

class CarFigures : public WorldTest {};

// The car prefab made into one car of the list, as the gameplay scene's car is.
struct ListedCar {
    GameObject* car = nullptr;
    CarController* controller = nullptr;
    ChosenCar* chosen = nullptr;
    ListedCar(const CarSettings& settings, glm::vec3 at) {
        std::string error;
        car = InstantiatePrefab("world/Car", nullptr, error);
        EXPECT_TRUE(car) << error;
        car->transform.SetPosition(at);
        controller = car->GetComponent<CarController>();
        chosen = car->AddComponent<ChosenCar>();
        for (const char* part : {"Body", "Cabin", "TaxiSign", "Wheels"})
            chosen->modelParts.emplace_back(car->transform.Find(part)->gameObject());
        ok = chosen->Put(settings);
    }
    bool ok = false;
};

struct Measured {
    float topSpeed = 0;
    float zeroTo20 = -1; // seconds; -1 if never reached
};

Measured FullThrottle(const CarSettings& settings) {
    Engine::Get().Reset();
    WorldTest::Ground(800);
    ListedCar listed(settings, {0, 0.6f, -760});
    EXPECT_TRUE(listed.ok) << settings.itemName;
    WorldTest::Seconds(1); // settle on the springs
    listed.controller->StartEngine();
    listed.controller->SetExternalInput(1, 0);
    Measured run;
    for (int frame = 1; frame <= 30 * 60; ++frame) {
        WorldTest::Frames(1);
        const float speed = listed.controller->Speed();
        run.topSpeed = std::max(run.topSpeed, speed);
        if (run.zeroTo20 < 0 && speed >= 20) run.zeroTo20 = frame / 60.0f;
    }
    EXPECT_GT(listed.car->transform.up().y, 0.95f) << settings.itemName << " stays on its wheels";
    return run;
}

TEST_F(CarFigures, EachCarReachesItsOwnTopSpeedAndItsPullOrdersItsTimeTo20) {
    std::string error;
    const std::vector<CarSettings> cars = CarSettings::LoadAll(error);
    ASSERT_EQ(cars.size(), 5u) << error;
    std::vector<Measured> runs;
    std::printf("  %-16s %8s %12s %10s %14s\n", "car", "maxSpeed", "top (m/s)", "force/kg", "0-20 m/s (s)");
    for (const CarSettings& car : cars) {
        runs.push_back(FullThrottle(car));
        std::printf("  %-16s %8.1f %12.2f %10.2f %14.2f\n", car.itemName.c_str(), car.maxSpeed,
                    runs.back().topSpeed, car.maxEngineForce / car.mass, runs.back().zeroTo20);
    }
    for (size_t i = 0; i < cars.size(); ++i) {
        EXPECT_NEAR(runs[i].topSpeed, cars[i].maxSpeed, cars[i].maxSpeed * 0.03f) << cars[i].itemName;
        ASSERT_GT(runs[i].zeroTo20, 0) << cars[i].itemName;
        for (size_t j = 0; j < cars.size(); ++j) {
            const float pull = cars[i].maxEngineForce / cars[i].mass,
                        other = cars[j].maxEngineForce / cars[j].mass;
            if (pull > other) {
                EXPECT_LT(runs[i].zeroTo20, runs[j].zeroTo20)
                    << cars[i].itemName << " pulls harder than " << cars[j].itemName;
            }
        }
    }
}

// Below a third of its health a car smokes, thicker as its health falls, and tops out at a falling share of
// its top speed, down to wreckedPower with no health left.
TEST_F(CarFigures, ABadlyDamagedCarSmokesAndLosesTopSpeedTowardsItsWreckedPower) {
    std::string error;
    const std::vector<CarSettings> cars = CarSettings::LoadAll(error);
    ASSERT_FALSE(cars.empty()) << error;
    Ground(800);
    ListedCar listed(cars[2], {0, 0.6f, -780});
    ASSERT_TRUE(listed.ok);
    CarController& c = *listed.controller;
    GameObject* smoke = listed.car->transform.Find("Smoke")->gameObject();
    auto* puffs = smoke->GetComponent<CarSmoke>();
    ASSERT_TRUE(puffs);
    const struct Step {
        float healthLeft; // share of maxHealth
        bool smokes;
        float topSpeed; // share of maxSpeed
    } steps[] = {{0.5f, false, 1.0f}, {1.0f / 6, true, 0.7f}, {0, true, 0.4f}};
    LogCapture log;
    Seconds(1);
    c.StartEngine();
    float thickness = 0;
    for (const Step& step : steps) {
        c.TakeDamage(c.health - c.maxHealth * step.healthLeft);
        EXPECT_EQ(smoke->activeSelf(), step.smokes) << step.healthLeft;
        if (step.smokes) {
            EXPECT_GT(puffs->amount, thickness) << step.healthLeft << ": thicker as the health falls";
            thickness = puffs->amount;
        }
        // From a standstill to its new top speed.
        c.SetExternalInput(-1, 0);
        for (int i = 0; i < 600 && c.Speed() > 0.5f; ++i)
            Frames(1);
        c.SetExternalInput(1, 0);
        Seconds(12);
        EXPECT_NEAR(c.Speed(), cars[2].maxSpeed * step.topSpeed, 0.6f) << step.healthLeft;
    }
    EXPECT_EQ(c.health, 0);
    c.TakeDamage(10);
    EXPECT_EQ(log.Count("Car is wrecked: it smokes and runs on 40% of its power"), 1);
}

TEST_F(CarFigures, AModelThatCannotBeMadeLeavesTheCarAsItWasWithAnError) {
    std::string error;
    std::vector<CarSettings> cars = CarSettings::LoadAll(error);
    ASSERT_GT(cars.size(), 2u) << error;
    CarSettings broken = cars[2];
    broken.model = "world/NoSuchCar";
    LogCapture log;
    ListedCar listed(broken, {0, 0.6f, 0});
    EXPECT_FALSE(listed.ok);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text.rfind("ChosenCar: the Sport Coupe's model: ", 0), 0u)
        << log.Lines()[0].text;
    EXPECT_TRUE(listed.car->transform.Find("TaxiSign")) << "the taxi's body stays";
    EXPECT_NE(listed.controller->maxSpeed, broken.maxSpeed)
        << "nor is it tuned as the car it does not look like";
}

} // namespace
} // namespace dp::worldtest
