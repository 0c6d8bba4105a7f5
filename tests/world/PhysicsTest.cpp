/*
 * Lets bodies fall, drive, rest and teleport in a small world, then checks their positions, the
 * callbacks they cause and the answers of ray and sphere queries. A Recorder on an object keeps
 * each callback as text made of the event, the other object's name and its tag, and the tests
 * count those entries. Physics advances only while Frames or Seconds run, so objects are set up
 * first, stepped next and checked last. Loops over several cases either reset the engine for each
 * case or ask about one world that stays the same.
 */
#include "platform/engine/SceneLoader.h"
#include "platform/graphics/Camera.h"
#include "platform/packages/CarController.h"
#include "world/WorldFixture.h"

namespace dp::worldtest {
namespace {

class Physics_ : public WorldTest {};

// The content's car driven straight through a trigger box standing across its way.
struct DriveThrough {
    GameObject* car = nullptr;
    GameObject* spot = nullptr;
    Recorder* atSpot = nullptr;
    Recorder* atCar = nullptr;
    // Has to be built inside a running test, since it fills the current world through the
    // fixture's static helpers. Both recorders are in place before the first step so that no
    // callback is missed, and the car gets half a second to settle before it is given throttle.
    DriveThrough() {
        WorldTest::Ground();
        std::string error;
        car = InstantiatePrefab("world/Car", nullptr, error);
        car->transform.SetPosition({0, 0.6f, -20});
        atCar = car->AddComponent<Recorder>();
        // Six metres long and centred on 0, the box covers z from -3 to 3. The car starts at -20,
        // well outside, so its enter can only come from driving in.
        spot = WorldTest::Box("Spot", {0, 1, 0}, {4, 2, 6}, 0, true);
        spot->tag = "ParkingSpot";
        atSpot = spot->AddComponent<Recorder>();
        WorldTest::Seconds(0.5);
        auto* c = car->GetComponent<CarController>();
        c->StartEngine();
        c->SetExternalInput(0.6f, 0);
    }
};

TEST_F(Physics_, ATriggerSeesOneEnterStaysAndOneExitAsTheCarDrivesThrough) {
    DriveThrough d;
    GameObject* wall = Box("Wall", {0, 1, 28}, {8, 2, 1});
    Seconds(8);
    // The counts below mean something only if the car has left the box, whose far side is at z 3.
    ASSERT_GT(d.car->transform.position().z, 10.0f) << "the car got past the box";
    EXPECT_EQ(d.atSpot->Count("enter Car Player"), 1);
    EXPECT_EQ(d.atSpot->Count("exit Car Player"), 1);
    EXPECT_GE(d.atSpot->Count("stay Car Player"), 5);
    // The car is told too, about the box and its tag.
    EXPECT_EQ(d.atCar->Count("enter Spot ParkingSpot"), 1);
    EXPECT_EQ(d.atCar->Count("exit Spot ParkingSpot"), 1);
    // Enter first, stays between, exit last; and the ground is never a trigger's business.
    const auto& calls = d.atSpot->calls;
    EXPECT_EQ(calls.front(), "enter Car Player");
    EXPECT_EQ(calls.back(), "exit Car Player");
    for (auto& c : calls)
        EXPECT_EQ(c.find("Ground"), std::string::npos) << c;
    // Then the car runs into the wall (and, still pushing, may bounce back onto it): a solid contact.
    EXPECT_GE(d.atCar->Count("contact-enter Wall Untagged"), 1);
    EXPECT_LT(d.car->transform.position().z, wall->transform.position().z);
}

TEST_F(Physics_, EachColliderShapeRestsOnTheGroundAtItsScaledSize) {
    struct Case {
        const char* what;
        float restingHeight; // of the object's origin
    } cases[] = {{"box 1, object scaled 2", 1.0f},
                 {"sphere radius 0.5, centre 0.5", 0.5f},
                 {"upright capsule 2 high", 1.0f},
                 {"box on a mesh plane", 0.25f}};
    for (int i = 0; i < 4; ++i) {
        // Each shape gets a fresh world, so the body before it cannot hold it up.
        Engine::Get().Reset();
        if (i == 3) {
            GameObject* plane = GameObject::Create("MeshGround");
            plane->transform.localScale = {40, 1, 40};
            plane->AddComponent<MeshCollider>()->mesh = "plane";
        } else {
            Ground();
        }
        GameObject* go = GameObject::Create("Thing");
        go->transform.localPosition = {0, 3, 0};
        if (i == 0) {
            go->transform.localScale = glm::vec3(2);
            go->AddComponent<BoxCollider>();
        } else if (i == 1) {
            go->AddComponent<SphereCollider>()->center = {0, 0.5f, 0};
        } else if (i == 2) {
            go->AddComponent<CapsuleCollider>();
        } else {
            go->AddComponent<BoxCollider>()->size = glm::vec3(0.5f);
        }
        auto* rb = go->AddComponent<Rigidbody>();
        // Without this the capsule could topple or the sphere roll, and the height of the origin
        // would no longer depend on the shape alone.
        rb->freezeRotation = true;
        Seconds(3);
        // For the sphere the table holds the height of its centre. The origin lies 0.5 below that,
        // so it is expected at 0.5 - 0.5 = 0, on the ground.
        EXPECT_NEAR(go->transform.position().y, cases[i].restingHeight + (i == 1 ? -0.5f : 0.0f), 0.03f)
            << cases[i].what;
        EXPECT_LT(glm::length(rb->velocity), 0.01f) << cases[i].what;
    }
}

TEST_F(Physics_, ATriggerTellsBodiesApartByTheirTags) {
    Ground();
    GameObject* zone = Box("Zone", {0, 1, 0}, {6, 2, 6}, 0, true);
    auto* rec = zone->AddComponent<Recorder>();
    // Both boxes start with their undersides at 2.75, above the zone's top at 2, so each enters by
    // falling in. They are 1.5 m apart and do not touch.
    GameObject* crate = Box("Crate", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, 20);
    GameObject* hero = Box("Hero", {1.5f, 3, 0}, {0.5f, 0.5f, 0.5f}, 20);
    hero->tag = "Player";
    Seconds(1.5);
    EXPECT_EQ(rec->Count("enter Crate Untagged"), 1);
    EXPECT_EQ(rec->Count("enter Hero Player"), 1);
    (void)crate;
}

TEST_F(Physics_, DestroyingOrDeactivatingAnObjectInsideATriggerSendsItsExitOnce) {
    for (bool destroy : {true, false}) {
        Engine::Get().Reset();
        Ground();
        GameObject* zone = Box("Zone", {0, 1, 0}, {6, 2, 6}, 0, true);
        auto* rec = zone->AddComponent<Recorder>();
        GameObject* crate = Box("Crate", {0, 0.3f, 0}, {0.5f, 0.5f, 0.5f}, 20);
        Seconds(0.5);
        ASSERT_EQ(rec->Count("enter Crate Untagged"), 1);
        if (destroy)
            Destroy(crate);
        else
            crate->SetActive(false);
        // One frame has to be enough for the exit to arrive, whichever way the crate went.
        Frames(1);
        EXPECT_EQ(rec->Count("exit Crate Untagged"), 1) << (destroy ? "destroyed" : "deactivated");
        Seconds(0.5);
        EXPECT_EQ(rec->Count("exit Crate Untagged"), 1) << "and never again";
        // Only the deactivated crate still exists and can come back. Its return counts as a new
        // visit, which makes two enters in all.
        if (!destroy) {
            crate->SetActive(true);
            Seconds(0.2);
            EXPECT_EQ(rec->Count("enter Crate Untagged"), 2) << "back in: a new enter";
        }
    }
}

TEST_F(Physics_, TimeScaleZeroFreezesBodiesAndTriggers) {
    Ground();
    GameObject* zone = Box("Zone", {0, 1, 0}, {6, 2, 6}, 0, true);
    auto* rec = zone->AddComponent<Recorder>();
    GameObject* crate = Box("Crate", {0, 6, 0}, {0.5f, 0.5f, 0.5f}, 20);
    // In 0.3 s the crate falls less than half a metre from y 6, so it is frozen in mid-air, still
    // well above the zone's top at 2.
    Seconds(0.3);
    const glm::vec3 frozenAt = crate->transform.position();
    const size_t calls = rec->calls.size();
    Time::timeScale = 0;
    // Frames go on while game time stands still. With time running, three seconds would be ample
    // for the crate to land.
    Seconds(3);
    EXPECT_EQ(crate->transform.position(), frozenAt);
    EXPECT_EQ(rec->calls.size(), calls);
    Time::timeScale = 1;
    Seconds(2);
    EXPECT_LT(crate->transform.position().y, 1.0f) << "falls on once time runs";
    EXPECT_EQ(rec->Count("enter Crate Untagged"), 1);
}

TEST_F(Physics_, SolidContactsReachBothObjectsOnceEachWay) {
    GameObject* ground = Ground();
    auto* atGround = ground->AddComponent<Recorder>();
    GameObject* crate = Box("Crate", {0, 2, 0}, {1, 1, 1}, 20);
    auto* atCrate = crate->AddComponent<Recorder>();
    Seconds(2);
    EXPECT_EQ(atCrate->Count("contact-enter Ground Untagged"), 1);
    EXPECT_EQ(atGround->Count("contact-enter Crate Untagged"), 1);
    EXPECT_GT(atCrate->Count("contact-stay Ground Untagged"), 10) << "resting on it";
    crate->transform.SetPosition({0, 10, 0}); // lifted away
    // Starting from y 10, a fifth of a second of falling covers only about 0.2 m, so the crate
    // cannot land again and blur the exit counts.
    Seconds(0.2);
    EXPECT_EQ(atCrate->Count("contact-exit Ground Untagged"), 1);
    EXPECT_EQ(atGround->Count("contact-exit Crate Untagged"), 1);

    // Asleep on a floor that is taken away, it falls.
    GameObject* shelf = Box("Shelf", {20, 2, 0}, {2, 0.2f, 2});
    // The shelf's top is at 2 + 0.1 = 2.1 and the parcel's underside at 2.35 - 0.25 = 2.1, so it
    // starts out just resting there.
    GameObject* parcel = Box("Parcel", {20, 2.35f, 0}, {0.5f, 0.5f, 0.5f}, 5);
    Seconds(4);
    // Sleep is the point of this part: a sleeping body is left out of the simulation, so removing
    // its support has to wake it.
    ASSERT_TRUE(parcel->GetComponent<Rigidbody>()->IsSleeping());
    shelf->SetActive(false);
    Seconds(1);
    EXPECT_LT(parcel->transform.position().y, 1.0f);
}

TEST_F(Physics_, LinearDampingSlowsABodyAsTheGameReadsIt) {
    struct Case {
        float damping;
        float minAfterOneSecond, maxAfterOneSecond; // speed left of 10 m/s
    } cases[] = {{5, 0, 0.1f}, {0.01f, 9.85f, 10.0f}, {0, 9.99f, 10.01f}};
    for (const Case& c : cases) {
        Engine::Get().Reset();
        GameObject* puck = Box("Puck", {0, 5, 0}, {1, 1, 1}, 100);
        auto* rb = puck->GetComponent<Rigidbody>();
        // With no gravity and nothing to touch, damping alone can change the speed. Exponential
        // decay leaves 10 * e^-5, about 0.07 m/s, at damping 5, and about 9.90 at 0.01.
        rb->useGravity = false;
        rb->linearDamping = c.damping;
        rb->velocity = {10, 0, 0};
        Seconds(1);
        const float speed = glm::length(rb->velocity);
        EXPECT_GE(speed, c.minAfterOneSecond) << c.damping;
        EXPECT_LE(speed, c.maxAfterOneSecond) << c.damping;
    }
}

TEST_F(Physics_, MovingTheTransformTeleportsTheBody) {
    Ground();
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 20);
    Seconds(1);
    // The simulation writes a body's position to its transform, so a position set by hand has to
    // reach the body too, or the next step would put the crate back.
    crate->transform.SetPosition({20, 3, -5});
    Seconds(1);
    const glm::vec3 p = crate->transform.position();
    EXPECT_NEAR(p.x, 20, 0.05f);
    EXPECT_NEAR(p.z, -5, 0.05f);
    EXPECT_NEAR(p.y, 0.5f, 0.05f) << "dropped from where it was put, onto the ground";
}

TEST_F(Physics_, ARayThroughTheScreenCentreHitsTheObjectInFrontOfTheCamera) {
    Ground();
    GameObject* eye = GameObject::Create("Eye");
    eye->tag = "MainCamera";
    eye->transform.localPosition = {0, 2, -10};
    auto* cam = eye->AddComponent<Camera>();
    GameObject* target = Box("Target", {0, 2, 5}, {2, 2, 2});
    Box("Aside", {8, 2, 5}, {2, 2, 2});
    Box("Zone", {0, 2, 0}, {3, 3, 3}, 0, true); // triggers are not hit
    Frames(1);
    ASSERT_EQ(Camera::main(), cam);

    RaycastHit hit;
    ASSERT_TRUE(Physics::RaycastFromCamera(*cam, {960, 540}, hit));
    EXPECT_EQ(hit.gameObject(), target);
    // The target is 2 deep and centred at z 5, so its near face is at 4. From the eye at -10 that
    // makes 14, and the face's normal points back along -z.
    EXPECT_NEAR(hit.distance, 14.0f, 0.01f);
    EXPECT_NEAR(hit.point.z, 4.0f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
    // The right of the picture is the camera's right: the box at +x shows there.
    const glm::vec3 onScreen = cam->WorldToScreenPoint({8, 2, 5});
    EXPECT_GT(onScreen.x, 960);
    // Sends the projected point back as a ray, which checks that projecting and casting agree with
    // each other.
    ASSERT_TRUE(Physics::RaycastFromCamera(*cam, glm::vec2(onScreen), hit));
    EXPECT_EQ(hit.gameObject()->name, "Aside");
    // Up at the sky: nothing.
    EXPECT_FALSE(Physics::RaycastFromCamera(*cam, {960, 1079}, hit));
}

// A query sees what was moved or made since the last step, and passes over the object it is told to ignore
// (a sweep from inside a car's own body, as traffic looks ahead) but not the rest of the world behind it.
TEST_F(Physics_, AQueryMeetsWhatMovedThisFrameAndPassesOverWhatItIgnores) {
    Ground();
    GameObject* car = Box("Car", {0, 1, 0}, {2, 1, 4}, 1000);
    GameObject* roof = Box("Roof", {0, 2, 0}, {2, 0.5f, 2});
    // Ignoring the car is meant to skip its whole body, whereas ignoring the roof skips that one
    // collider.
    roof->transform.SetParent(&car->transform); // a second collider of the car's body
    GameObject* wall = Box("Wall", {0, 1, 10}, {6, 2, 1});
    Frames(2);
    // This start lies inside the car, whose front is at z 2. The wall's face is at 9.5, so the
    // sphere travels 9.5 - 1.5 - 0.4 = 7.6 before it touches.
    const glm::vec3 from = car->transform.position() + glm::vec3(0, 0, 1.5f);
    const glm::vec3 behind = car->transform.position() - glm::vec3(0, 0, 5);
    RaycastHit hit;
    struct Case {
        const char* what;
        glm::vec3 from;
        const GameObject* ignore;
        const char* hits;
        float distance;
    } cases[] = {
        {"from inside the car, ignoring it: the wall", from, car, "Wall", 10 - 0.5f - 1.5f - 0.4f},
        {"from behind, ignoring the car: the wall", behind, car, "Wall", 15 - 0.5f - 0.4f},
        // Ignoring only the roof leaves the body's other collider in the way.
        {"from behind, ignoring its roof: the car", behind, roof, "Car", 3 - 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Physics::SphereCast(c.from, 0.4f, {0, 0, 1}, 20, hit, c.ignore));
        EXPECT_EQ(hit.gameObject()->name, c.hits);
        EXPECT_NEAR(hit.distance, c.distance, 0.05f);
    }

    // Moved by hand and asked straight away, before any step: the wall is where it now stands.
    wall->transform.localPosition.z = 6;
    ASSERT_TRUE(Physics::SphereCast(from, 0.4f, {0, 0, 1}, 20, hit, car));
    EXPECT_EQ(hit.gameObject(), wall);
    EXPECT_NEAR(hit.distance, 6 - 0.5f - 1.5f - 0.4f, 0.05f);
    // Made this frame, nearer still.
    Box("Crate", {0, 1, 4}, {1, 1, 1});
    ASSERT_TRUE(Physics::SphereCast(from, 0.4f, {0, 0, 1}, 20, hit, car));
    EXPECT_EQ(hit.gameObject()->name, "Crate");
    // And the wall moved again, now the list of colliders has been made anew: still seen.
    wall->transform.localPosition.z = 3;
    ASSERT_TRUE(Physics::SphereCast(from, 0.4f, {0, 0, 1}, 20, hit, car));
    EXPECT_EQ(hit.gameObject(), wall);
}

} // namespace
} // namespace dp::worldtest
