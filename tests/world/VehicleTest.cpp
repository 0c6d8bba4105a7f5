#include <algorithm>
#include <cstdio>
#include "platform/engine/SceneLoader.h"
#include "platform/packages/CarController.h"
#include "world/WorldFixture.h"

namespace dp::worldtest {
namespace {

// The content's car on a wide flat road, facing +z.
struct CarOnRoad {
    GameObject* car = nullptr;
    CarController* controller = nullptr;
    Rigidbody* body = nullptr;
    // The ground's top is at y = 0 and reaches 60 m each way, so z = -40 leaves 100 m of road
    // ahead.
    explicit CarOnRoad(glm::vec3 at = {0, 0.6f, -40}) {
        WorldTest::Ground();
        std::string error;
        car = InstantiatePrefab("world/Car", nullptr, error);
        EXPECT_TRUE(car) << error;
        car->transform.SetPosition(at);
        controller = car->GetComponent<CarController>();
        body = car->GetComponent<Rigidbody>();
    }
};

class Vehicle : public WorldTest {};

TEST_F(Vehicle, DrivesForwardUnderThrottleAndStopsWithItsEngineKilledAndHighDamping) {
    CarOnRoad road;
    Seconds(1); // settle on the springs
    EXPECT_EQ(road.controller->WheelsOnGround(), 4);
    road.controller->StartEngine();
    road.controller->SetExternalInput(1, 0);
    Seconds(3);
    const glm::vec3 v = road.body->velocity;
    EXPECT_GT(v.z, 8.0f) << "full throttle for 3 s";
    EXPECT_LT(std::abs(v.x), 0.3f) << "straight ahead";
    EXPECT_LT(std::abs(road.car->transform.position().x), 0.3f);

    road.controller->KillEngine();
    // The damping does the stopping here: a car that only coasts keeps over 70% of its speed after
    // a second, as the next test checks.
    road.body->linearDamping = 5;
    Seconds(1.2);
    EXPECT_LT(glm::length(road.body->velocity), 0.5f);
}

TEST_F(Vehicle, AKilledEngineGivesNoDriveAndTheCarRollsToAStop) {
    CarOnRoad road;
    Seconds(1);
    road.controller->SetExternalInput(1, 0); // held, but the engine is off
    Seconds(2);
    EXPECT_LT(glm::length(road.body->velocity), 0.05f);

    // The throttle is still held from before, so starting the engine is enough to set the car
    // moving.
    road.controller->StartEngine();
    Seconds(2);
    const float cruising = road.controller->Speed();
    ASSERT_GT(cruising, 5.0f);
    road.controller->KillEngine();
    Seconds(1);
    const float coasting = road.controller->Speed();
    EXPECT_GT(coasting, cruising * 0.7f) << "rolls on rather than braking hard";
    EXPECT_LT(coasting, cruising);
    Seconds(40);
    EXPECT_LT(std::abs(road.controller->Speed()), 0.05f);
}

TEST_F(Vehicle, SteeringTurnsTowardsTheCarsRightAndReverseGoesBack) {
    struct Case {
        float throttle, steer;
        // Both bounds are signed: the reverse row's -20 to -3 asks for 3 to 20 m backwards.
        float minForward, maxForward; // metres along the start heading after 3 s
        float sideSign;               // sign of the move towards the car's right (x)
    } cases[] = {{1, 0.4f, 5, 30, 1}, {1, -0.4f, 5, 30, -1}, {-1, 0, -20, -3, 0}};
    for (const Case& c : cases) {
        // The fixture resets only between tests, so each case must clear the last one's car and
        // ground itself.
        Engine::Get().Reset();
        CarOnRoad road;
        Seconds(1);
        const glm::vec3 start = road.car->transform.position();
        road.controller->StartEngine();
        road.controller->SetExternalInput(c.throttle, c.steer);
        Seconds(3);
        const glm::vec3 moved = road.car->transform.position() - start;
        EXPECT_GT(moved.z, c.minForward) << c.throttle << " " << c.steer;
        EXPECT_LT(moved.z, c.maxForward) << c.throttle << " " << c.steer;
        // The sign folds both turns into one check: a left turn with x at -2 gives -2 * -1 = 2,
        // which passes. A sign of 0 could never pass it, so driving straight has its own bound.
        if (c.sideSign != 0)
            EXPECT_GT(moved.x * c.sideSign, 1.0f) << c.steer;
        else
            EXPECT_LT(std::abs(moved.x), 0.5f);
        // An up.y of 0.95 allows a tilt of about 18 degrees.
        EXPECT_GT(road.car->transform.up().y, 0.95f) << "stays on its wheels";
    }
}

TEST_F(Vehicle, StandsStillWithoutShakingAtRest) {
    CarOnRoad road;
    road.controller->StartEngine();
    Seconds(2);
    const glm::vec3 rest = road.car->transform.position();
    float fastest = 0, spin = 0, lowest = rest.y, highest = rest.y;
    // Sampled on each of 180 frames (3 s), because a shake that returns to its start would not
    // show in the end position alone.
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        fastest = std::max(fastest, glm::length(road.body->velocity));
        spin = std::max(spin, glm::length(road.body->angularVelocity));
        lowest = std::min(lowest, road.car->transform.position().y);
        highest = std::max(highest, road.car->transform.position().y);
    }
    EXPECT_LT(fastest, 0.01f);
    EXPECT_LT(spin, 0.01f);
    EXPECT_LT(highest - lowest, 0.002f);
    EXPECT_LT(glm::distance(road.car->transform.position(), rest), 0.005f);
}

// Heading in degrees on the ground, +z being 0 and turning right positive.
float HeadingDegrees(const GameObject& car) {
    const glm::vec3 f = car.transform.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Brings the car up to `speed` straight ahead and holds it there on the runner's throttle.
void Cruise(CarController& car, float speed) {
    car.StartEngine();
    car.SetExternalInput(1, 0);
    for (int i = 0; i < 600 && car.Speed() < speed; ++i)
        WorldTest::Frames(1);
    car.SetExternalInput(0, 0);
}

// A key tapped for 0.3 s at city speed nudges the car a few degrees, the wheels ramping out and back rather
// than jumping to full lock; held, the key turns the car round without spinning it.
TEST_F(Vehicle, AKeyTapAtCitySpeedNudgesTheCarAndTheWheelsRampOutAndBack) {
    CarOnRoad road({0, 0.6f, -55});
    Seconds(1);
    CarController& car = *road.controller;
    Cruise(car, 11);
    const float before = HeadingDegrees(*road.car);
    const float speed = car.Speed();
    Input::QueueKeyDown("right");
    Frames(6);
    EXPECT_NEAR(car.Steer(), 0.4f, 0.08f) << "a tenth of a second in: under half lock";
    Frames(12);
    EXPECT_EQ(car.Steer(), 1.0f) << "full lock by 0.25 s";
    Input::QueueKeyUp("right");
    float most = 0;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        most = std::max(most, car.SteerAngle());
    }
    const float turned = HeadingDegrees(*road.car) - before;
    std::printf("  0.3 s tap at %.1f m/s: turned %.1f deg, wheels at most %.1f deg\n", speed, turned, most);
    EXPECT_GT(turned, 4.0f);
    EXPECT_LT(turned, 16.0f) << "full lock at once turned it 27 degrees";
    EXPECT_LT(most, 13.0f) << "less lock at speed";
    EXPECT_NEAR(car.SteerAngle(), 0.0f, 0.01f) << "back to the middle once let go";
}

// The keys, the on-screen controls and the autoplay's controls are one input, shaped the same way: none of
// them reaches the wheels or the pedal at once.
TEST_F(Vehicle, EverySourceOfControlsIsShapedTheSame) {
    const struct Case {
        const char* source;
        void (*hold)(CarController&, float throttle, float steer);
    } cases[] = {
        {"keys",
         [](CarController&, float t, float s) {
             for (const char* k : {"up", "down", "left", "right"})
                 Input::QueueKeyUp(k);
             if (t > 0) Input::QueueKeyDown("up");
             if (s < 0) Input::QueueKeyDown("left");
         }},
        {"overlay", [](CarController& c, float t, float s) { c.SetMobileInput(t, s, false); }},
        {"autoplay", [](CarController& c, float t, float s) { c.SetDriverInput(t, s); }},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        CarOnRoad road;
        Seconds(1);
        CarController& car = *road.controller;
        car.StartEngine();
        c.hold(car, 1, -1);
        Frames(6);
        EXPECT_NEAR(car.Steer(), -0.4f, 0.08f) << c.source;
        EXPECT_NEAR(car.Throttle(), 0.33f, 0.08f) << c.source;
        Frames(30);
        EXPECT_EQ(car.Steer(), -1.0f) << c.source;
        EXPECT_EQ(car.Throttle(), 1.0f) << c.source;
        c.hold(car, 0, 0);
        Frames(8);
        EXPECT_EQ(car.Throttle(), 0.0f) << c.source << ": the pedal lets go in an eighth of a second";
        EXPECT_GT(car.Steer(), -0.4f) << c.source << ": the wheel comes back faster than it went out";
        Frames(4);
        EXPECT_EQ(car.Steer(), 0.0f) << c.source;
        Input::Reset();
    }
}

// Parked with its engine off, the car falls asleep and casts no wheel rays; starting it or striking it wakes
// it, and it drives on or settles again as before.
TEST_F(Vehicle, AParkedCarSleepsWithoutWheelRaysUntilStartedOrStruck) {
    CarOnRoad road;
    Seconds(4);
    ASSERT_TRUE(road.controller->IsResting()) << "settled with the engine off";
    // The count is a running total, so an unchanged value later means no ray was cast in between.
    const uint64_t rays = road.controller->WheelRaysCast();
    const glm::vec3 parked = road.car->transform.position();
    Seconds(2);
    EXPECT_EQ(road.controller->WheelRaysCast(), rays);
    // Exact equality is meant: a sleeping car must not drift even by a rounding error.
    EXPECT_EQ(road.car->transform.position(), parked);
    // The wheels still count as grounded although no rays are renewing that answer.
    EXPECT_EQ(road.controller->WheelsOnGround(), 4);

    // A box dropped on its roof wakes it; it takes the knock and comes to rest again on its wheels.
    GameObject* box = GameObject::Create("Box");
    box->transform.localPosition = parked + glm::vec3(0, 2.5f, 0);
    box->AddComponent<BoxCollider>()->size = glm::vec3(0.6f);
    box->AddComponent<Rigidbody>()->mass = 40;
    // Free fall covers about 4.9 m in 1 s, so the box has time to strike the car.
    Seconds(1);
    EXPECT_FALSE(road.controller->IsResting());
    EXPECT_GT(road.controller->WheelRaysCast(), rays);
    Engine::Get().DestroyImmediate(box);
    Seconds(5);
    EXPECT_TRUE(road.controller->IsResting());
    EXPECT_LT(glm::distance(road.car->transform.position(), parked), 0.3f);
    EXPECT_GT(road.car->transform.up().y, 0.95f);

    road.controller->StartEngine();
    road.controller->SetExternalInput(1, 0);
    Seconds(2);
    EXPECT_FALSE(road.controller->IsResting());
    EXPECT_GT(road.controller->Speed(), 5.0f);
}

} // namespace
} // namespace dp::worldtest
