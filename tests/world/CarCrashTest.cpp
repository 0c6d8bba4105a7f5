// Crashes cost a car health by how fast it hit and how hard the other side hits; the car list is read only
// when every car in it can drive.
#include <cstdio>
#include <vector>
#include "platform/engine/Time.h"
#include "platform/engine/SceneLoader.h"
#include "platform/graphics/Renderers.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/CarSmoke.h"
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
// Either way the impact listeners hear the hit by its closing speed, and the glance's scrape by its sliding
// speed, a few times a second while it lasts.
TEST_F(CarCrash, AWallGivesABounceHeadOnAndAScrapeAlongAtAGlance) {
    const struct Case {
        float yaw;                             // degrees off straight at the wall
        glm::vec2 from;                        // x, z: a run-up that reaches the wall at full speed
        float minBack, maxBack, minAlongAfter; // m/s: off the wall, and along it a second on
        bool scrapes;
    } cases[] = {{0, {0, -20}, 1.5f, 6.0f, 0, false}, {70, {-80, 25}, -1.0f, 6.0f, 8.0f, true}};
    for (const Case& c : cases) {
        Engine::Get().Reset();
        Ground(200);
        Box("Wall", {0, 1.5f, 60}, {200, 3, 1});
        CarController& car = *PrefabCar({c.from.x, 0.6f, c.from.y}, c.yaw);
        car.maxHealth = car.health = 1e6f;
        car.maxSpeed = 22;
        Seconds(1);
        float strongest = 0, oldStyle = 0, fastestScrape = 0;
        std::vector<double> scrapes;
        car.AddImpactListener([&](CarController&, const CarController::Impact& impact) {
            if (impact.kind == CarController::Impact::Kind::Hit) {
                strongest = std::max(strongest, impact.strength);
                return;
            }
            scrapes.push_back(Time::fixedTime);
            fastestScrape = std::max(fastestScrape, impact.strength);
        });
        car.AddImpactListener([&](CarController&, float closing) { oldStyle = std::max(oldStyle, closing); });
        car.StartEngine();
        car.SetExternalInput(1, 0);
        auto* body = car.GetComponent<Rigidbody>();
        float hitSpeed = 0;
        glm::vec3 hitVelocity(0.0f);
        for (int i = 0;
             i < 900 && car.transform().position().z < 56.0f - 2.0f * std::cos(glm::radians(c.yaw)); ++i) {
            Frames(1);
            hitVelocity = body->velocity;
            hitSpeed = glm::length(body->velocity);
        }
        car.SetExternalInput(0, 0);
        float away = 0, along = 0, nearest = car.transform().position().z;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            nearest = std::max(nearest, car.transform().position().z);
            away = std::min(away, body->velocity.z);
            along = std::max(along, std::abs(body->velocity.x));
        }
        Frames(30);
        std::printf(
            "  %2.0f deg at %.1f m/s: back off the wall at %.2f m/s, along it %.2f a second on; hit at "
            "%.1f m/s, %zu scrapes up to %.1f m/s\n",
            c.yaw, hitSpeed, -away, std::abs(body->velocity.x), strongest, scrapes.size(), fastestScrape);
        EXPECT_GT(hitSpeed, 20.0f) << c.yaw;
        EXPECT_GT(nearest, 57.0f) << c.yaw << ": it reached the wall";
        EXPECT_GT(-away, c.minBack) << c.yaw << ": it stopped dead";
        EXPECT_LT(-away, c.maxBack) << c.yaw << ": a small bounce";
        EXPECT_GE(std::abs(body->velocity.x), c.minAlongAfter) << c.yaw << ": it stuck to the wall";
        EXPECT_LT(car.transform().position().z, 60.0f) << "never through it";
        // The hit closes at the speed into the wall, glancing or not; listeners of hits alone hear the same.
        EXPECT_NEAR(strongest, hitVelocity.z, hitVelocity.z * 0.25f) << c.yaw;
        EXPECT_EQ(oldStyle, strongest) << c.yaw;
        if (!c.scrapes) continue;
        ASSERT_GE(scrapes.size(), 2u) << "the scrape along the wall is heard while it lasts";
        EXPECT_GT(fastestScrape, 8.0f);
        EXPECT_LE(fastestScrape, hitSpeed * 1.25f) << "the corner on the wall, spun a little by the hit";
        for (size_t i = 1; i < scrapes.size(); ++i)
            EXPECT_GE(scrapes[i] - scrapes[i - 1], CarController::kScrapeInterval - 1e-3)
                << "at most 5 a second";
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

// A hit shakes the camera that follows the car by its strength, and the shake dies away to the place an
// unshaken camera holds. A camera that follows another car, or none, or is gone, hears no more of it.
TEST_F(CarCrash, AHitShakesTheChaseCameraWhichSettlesBack) {
    Ground(100);
    Box("Wall", {0, 1.5f, 30}, {20, 3, 1});
    CarController& car = *PrefabCar({0, 0.6f, 0});
    auto chase = [&](const char* name, float perSpeed) {
        auto* cam = GameObject::Create(name)->AddComponent<CarCamera>();
        cam->shakePerSpeed = perSpeed;
        cam->SetTarget(&car);
        return cam;
    };
    CarCamera* shaken = chase("Shaken", 0.02f);
    CarCamera* steady = chase("Steady", 0);
    CarCamera* elsewhere = chase("Elsewhere", 0.02f);
    CarCamera* gone = chase("Gone", 0.02f);
    elsewhere->SetTarget(nullptr);
    Destroy(gone->gameObject());
    car.maxHealth = car.health = 1e6f;
    Seconds(1);
    float hit = 0;
    car.AddImpactListener([&](CarController&, float closing) { hit = std::max(hit, closing); });
    DriveUntilHit(car, 1, 10);
    ASSERT_GT(hit, 10.0f);
    EXPECT_NEAR(shaken->Shaking(), std::min(shaken->maxShake, hit * shaken->shakePerSpeed), 0.05f);
    EXPECT_EQ(elsewhere->Shaking(), 0);
    float apart = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        apart = std::max(apart, glm::length(shaken->transform().position() - steady->transform().position()));
    }
    EXPECT_GT(apart, 0.05f) << "the view jolts";
    car.SetExternalInput(0, 0);
    Seconds(1.5);
    EXPECT_EQ(shaken->Shaking(), 0);
    EXPECT_LT(glm::length(shaken->transform().position() - steady->transform().position()), 1e-3f)
        << "and comes back to where it would be";
}

// Smoke is a few puffs, more of them the thicker it is, each rising from where it left, growing and fading.
TEST_F(CarCrash, SmokePuffsRiseGrowAndFadeAndThickSmokeShowsMore) {
    GameObject* from = GameObject::Create("Smoke");
    auto* smoke = from->AddComponent<CarSmoke>();
    auto shown = [&] {
        int n = 0;
        for (Transform* t : from->transform.children())
            n += t->gameObject()->activeSelf();
        return n;
    };
    smoke->amount = 0.25f;
    Frames(2);
    EXPECT_EQ(shown(), 2);
    smoke->amount = 1;
    Frames(1);
    EXPECT_EQ(shown(), smoke->puffs);

    // The first puff over most of its life, the object moving on under it.
    GameObject* puff = from->transform.GetChild(0)->gameObject();
    const auto look = [&] {
        return glm::vec4(puff->transform.position(), puff->GetComponent<MeshRenderer>()->material.color.a);
    };
    Frames(10);
    const glm::vec4 early = look();
    const float earlySize = puff->transform.localScale.x;
    from->transform.SetPosition({5, 0, 0});
    Seconds(smoke->lifetime * 0.6f);
    const glm::vec4 late = look();
    EXPECT_GT(late.y, early.y + 0.5f) << "rises";
    EXPECT_LT(std::abs(late.x - early.x), 1.0f) << "stays where it rose";
    EXPECT_GT(puff->transform.localScale.x, earlySize * 1.3f) << "grows";
    EXPECT_LT(late.w, early.w) << "fades";
    Seconds(smoke->lifetime * 0.5f);
    EXPECT_GT(look().x, 4.0f) << "and the next one leaves from where the car is now";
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
