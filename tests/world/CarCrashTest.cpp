// Crashes cost a car health by how fast it hit and how hard the other side hits; the car list is read only
// when every car in it can drive.
#include <cstdio>
#include "platform/engine/SceneLoader.h"
#include "platform/packages/CarController.h"
#include "platform/packages/VehicleSettings.h"
#include "world/WorldFixture.h"

namespace dp::worldtest {
namespace {

class CarCrash : public WorldTest {};

CarController* PrefabCar(glm::vec3 at, float yaw = 0) {
    std::string error;
    GameObject* car = InstantiatePrefab("world/Car", nullptr, error);
    EXPECT_TRUE(car) << error;
    car->transform.SetPosition(at);
    car->transform.SetEulerAngles({0, yaw, 0});
    return car->GetComponent<CarController>();
}

// Drives straight on until the car's health changes or `seconds` pass; the fastest speed on the way.
float DriveUntilHit(CarController& car, float throttle, double seconds) {
    const float before = car.health;
    float fastest = 0;
    car.StartEngine();
    car.SetExternalInput(throttle, 0);
    for (int i = 0; i < seconds * 60 && car.health == before; ++i) {
        fastest = std::max(fastest, car.Speed());
        WorldTest::Frames(1);
    }
    return fastest;
}

TEST_F(CarCrash, AWallHitCostsHealthByTheSpeedOverTheCrashSpeedAndABumpCostsNothing) {
    Ground(100);
    Box("Wall", {0, 1.5f, 30}, {20, 3, 1});
    CarController& car = *PrefabCar({0, 0.6f, 0});
    Seconds(1);
    // Up to the wall at a walking pace: a touch, not a crash.
    car.maxSpeed = 2.5f;
    DriveUntilHit(car, 1, 20);
    EXPECT_GT(car.transform().position().z, 26.0f) << "reached the wall";
    EXPECT_EQ(car.health, car.maxHealth);

    // Back off and drive into it at speed.
    car.maxSpeed = 30;
    car.SetExternalInput(-1, 0);
    Seconds(4);
    car.SetExternalInput(0, 0);
    Seconds(2);
    const float speed = DriveUntilHit(car, 1, 10);
    ASSERT_LT(car.health, car.maxHealth) << "hit at " << speed;
    ASSERT_GT(speed, 8.0f);
    const float expected = (speed - car.crashSpeed) * car.crashDamage;
    EXPECT_NEAR(car.maxHealth - car.health, expected, expected * 0.2f) << "hit at " << speed;
}

// Into a wall at 22 m/s, head on and at a glance (20 degrees to the wall), the throttle let go at the hit:
// head on the car bounces back a little; at a glance it scrapes on along the wall rather than sticking to it.
TEST_F(CarCrash, AWallGivesABounceHeadOnAndAScrapeAlongAtAGlance) {
    const struct Case {
        float yaw;                             // degrees off straight at the wall
        float minBack, maxBack, minAlongAfter; // m/s: off the wall, and along it a second on
    } cases[] = {{0, 1.5f, 6.0f, 0}, {70, -1.0f, 6.0f, 8.0f}};
    for (const Case& c : cases) {
        Engine::Get().Reset();
        Ground(200);
        Box("Wall", {0, 1.5f, 60}, {200, 3, 1});
        CarController& car = *PrefabCar({0, 0.6f, -20}, c.yaw);
        car.maxHealth = car.health = 1e6f;
        car.maxSpeed = 22;
        Seconds(1);
        float strongest = 0;
        car.AddImpactListener(
            [&](CarController&, float closing) { strongest = std::max(strongest, closing); });
        car.StartEngine();
        car.SetExternalInput(1, 0);
        auto* body = car.GetComponent<Rigidbody>();
        float hitSpeed = 0;
        for (int i = 0;
             i < 600 && car.transform().position().z < 56.0f - 2.0f * std::cos(glm::radians(c.yaw)); ++i) {
            Frames(1);
            hitSpeed = glm::length(body->velocity);
        }
        car.SetExternalInput(0, 0);
        float away = 0, along = 0;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            away = std::min(away, body->velocity.z);
            along = std::max(along, std::abs(body->velocity.x));
        }
        Frames(30);
        std::printf("  %2.0f deg at %.1f m/s: back off the wall at %.2f m/s, along it %.2f a second on\n",
                    c.yaw, hitSpeed, -away, std::abs(body->velocity.x));
        EXPECT_GT(hitSpeed, 20.0f) << c.yaw;
        EXPECT_GT(-away, c.minBack) << c.yaw << ": it stopped dead";
        EXPECT_LT(-away, c.maxBack) << c.yaw << ": a small bounce";
        EXPECT_GE(std::abs(body->velocity.x), c.minAlongAfter) << c.yaw << ": it stuck to the wall";
        EXPECT_LT(car.transform().position().z, 60.0f) << "never through it";
        // Listeners hear a head-on hit by its closing speed.
        if (c.yaw == 0) {
            EXPECT_NEAR(strongest, hitSpeed, hitSpeed * 0.25f);
        }
    }
}

// Two cars meet head on at the same closing speed: each loses health in proportion to the other's damage.
TEST_F(CarCrash, TheHarderHittingCarDoesMoreDamage) {
    Ground(100);
    CarController& hard = *PrefabCar({0, 0.6f, -20});
    CarController& soft = *PrefabCar({0, 0.6f, 20}, 180);
    hard.damage = 85;
    soft.damage = 30;
    hard.maxHealth = hard.health = soft.maxHealth = soft.health = 1000; // neither wrecks
    Seconds(1);
    soft.StartEngine();
    soft.SetExternalInput(1, 0);
    DriveUntilHit(hard, 1, 10);
    Frames(2);
    const float hardLost = hard.maxHealth - hard.health, softLost = soft.maxHealth - soft.health;
    ASSERT_GT(hardLost, 0);
    EXPECT_NEAR(softLost / hardLost, 85.0f / 30.0f, 0.05f);
}

TEST_F(CarCrash, ACarListWithAMissingOrBrokenFigureIsNotUsed) {
    const std::string car = R"({"itemName": "Hatch", "health": 50, "damage": 30, "mass": 900,
        "maxEngineForce": 4000, "maxSpeed": 26, "frictionSlip": 2.4, "maxSteerAngle": 40,
        "highSpeedSteerAngle": 12, "steerSpeed": 180)";
    const struct Case {
        std::string text, error;
    } cases[] = {
        {R"({"cars": [)" + car + "}]}", ""},
        {"{\"cars\": [", "Cars.json: "},
        {R"({"cars": []})", "Cars.json: lists no cars"},
        {R"({"cars": [)" + car + R"(, "maxSpeed": "fast"}]})",
         "Cars.json: field 'cars.0.maxSpeed' must be a number, not a string"},
        {R"({"cars": [)" + car + R"(}, {"itemName": "Van", "mass": 2000}]})",
         "Cars.json: car 1 (Van) health is missing or not above 0"},
        {R"({"cars": [)" + car + R"(, "itemName": ""}]})", "Cars.json: car 0 has no itemName"},
        {R"({"cars": [)" + car + R"(, "damage": -1}]})", "Cars.json: car 0 (Hatch) damage is below 0"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto cars = CarSettings::Parse(c.text, "Cars.json", error);
        if (c.error.empty()) {
            ASSERT_EQ(cars.size(), 1u) << error;
            EXPECT_EQ(cars[0].itemName, "Hatch");
            EXPECT_EQ(cars[0].maxSpeed, 26);
            continue;
        }
        EXPECT_TRUE(cars.empty()) << c.text;
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
}

} // namespace
} // namespace dp::worldtest
