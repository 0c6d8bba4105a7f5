/*
 * Runs camera, animator, cutscene, touch control, minimap and walk cycle components in a live
 * world and checks what they leave in transforms, fields and screen positions. A test builds
 * objects or loads content, changes an input or a setting, and advances the engine with Frames or
 * Seconds wherever the result is worked out as frames run. Tests on the plain fixture make their
 * own small world, while those on Overlay start from the gameplay scene and feed it queued
 * touches. Input, time scale, vehicle settings and tilt readings are global, so a change stays in
 * force for the following steps until something sets it back.
 */
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/graphics/Animator.h"
#include "platform/graphics/Camera.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarControlOverlay.h"
#include "platform/packages/TiltSensor.h"
#include "platform/packages/CarController.h"
#include "platform/packages/Cutscene.h"
#include "platform/packages/Minimap.h"
#include "platform/packages/OnFootCharacter.h"
#include "platform/packages/VirtualCamera.h"
#include "platform/packages/WalkCycle.h"
#include "platform/graphics/Renderers.h"
#include "platform/ui/RectLayout.h"
#include "world/WorldFixture.h"

namespace dp::worldtest {
namespace {

class Packages : public WorldTest {};

// The object is active as soon as it is made, so the order of these calls is also the order of
// activation, which settles ties between equal priorities.
GameObject* VCam(const std::string& name, int priority, glm::vec3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform.localPosition = at;
    go->AddComponent<VirtualCamera>()->priority = priority;
    return go;
}

// The eye is never handed a virtual camera. Its MainCamera tag and its Camera component are the
// whole set-up, and one frame is enough for it to take over the live camera's position and field
// of view.
TEST_F(Packages, TheHighestPriorityActiveVirtualCameraIsLiveAndTheMainCameraFollowsIt) {
    GameObject* eye = GameObject::Create("Main");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>();
    GameObject* menu = VCam("Menu", 1, {0, 2, -6});
    GameObject* weapon = VCam("Weapon", 0, {1, 1.5f, -2});
    menu->GetComponent<VirtualCamera>()->fieldOfView = 50;
    Frames(1);
    EXPECT_EQ(VirtualCamera::Live(), menu->GetComponent<VirtualCamera>());
    EXPECT_EQ(eye->transform.position(), menu->transform.position());
    EXPECT_EQ(eye->GetComponent<Camera>()->fieldOfView, 50);

    // The menu's priorities swapped, as the item panel does.
    menu->GetComponent<VirtualCamera>()->SetPriority(0);
    // Weapon now stands at 1 against the menu's 0. The frame that follows carries the main camera
    // over to the new position.
    weapon->GetComponent<VirtualCamera>()->SetPriority(1);
    Frames(1);
    EXPECT_TRUE(weapon->GetComponent<VirtualCamera>()->IsLive());
    EXPECT_EQ(eye->transform.position(), weapon->transform.position());

    // An inactive camera is never live, whatever its priority; among equals the latest activated wins.
    GameObject* hidden = VCam("Hidden", 99, {5, 5, 5});
    hidden->SetActive(false);
    // Late ties with Weapon at 1 and wins by being newer, while Hidden's 99 counts for nothing.
    // Switching Late off gives the view back to Weapon, which still beats the menu by 1 to 0.
    GameObject* late = VCam("Late", 1, {2, 2, 2});
    Frames(1);
    EXPECT_EQ(VirtualCamera::Live(), late->GetComponent<VirtualCamera>());
    late->SetActive(false);
    Frames(1);
    EXPECT_EQ(VirtualCamera::Live(), weapon->GetComponent<VirtualCamera>());

    // None active: the main camera stays where it was put.
    weapon->SetActive(false);
    menu->SetActive(false);
    // None of the virtual cameras stands at this spot, so finding the eye still here after a frame
    // shows that nothing drives it any more.
    eye->transform.SetPosition({9, 9, 9});
    Frames(1);
    EXPECT_EQ(VirtualCamera::Live(), nullptr);
    EXPECT_EQ(eye->transform.position(), glm::vec3(9, 9, 9));
}

TEST_F(Packages, AnAnimatorSwapsControllersAndTakesTriggers) {
    GameObject* enemy = GameObject::Create("Enemy");
    auto* anim = enemy->AddComponent<Animator>();
    // Setting a controller puts the animator in its first state at once, which is why Idle can be
    // read before a frame has run.
    anim->SetController("shooter");
    EXPECT_EQ(anim->currentState, "Idle");
    // A parameter only feeds the transitions, and those are taken as a frame runs: with speed at
    // 2, one frame leads from Idle to Walk.
    anim->SetFloat("speed", 2);
    Frames(1);
    EXPECT_EQ(anim->currentState, "Walk");

    anim->SetController("goodMan");
    EXPECT_EQ(anim->currentState, "Idle");
    EXPECT_EQ(anim->GetFloat("speed"), 0) << "the new controller starts from its own defaults";
    anim->SetTrigger("sad");
    Frames(1);
    EXPECT_EQ(anim->currentState, "Sad");
    Frames(5);
    EXPECT_EQ(anim->currentState, "Sad") << "a trigger is used up by the transition it fires";
    anim->SetTrigger("idle");
    Frames(1);
    EXPECT_EQ(anim->currentState, "Idle");

    // The capture has to exist before the two misuses below, since their messages are looked up in
    // it afterwards.
    LogCapture log;
    anim->SetTrigger("shoot"); // the shooter's, not the good man's
    Frames(1);
    EXPECT_EQ(anim->currentState, "Idle");
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "Animator on 'Enemy': SetTrigger of 'shoot', which controller 'goodMan' does not have"));
    anim->SetController("noSuchController");
    EXPECT_EQ(anim->controller, "goodMan") << "a missing asset changes nothing";
    EXPECT_EQ(log.Count("Animator on 'Enemy': animator controller " + Engine::Get().ContentRoot() +
                        "/animators/noSuchController.json cannot be opened"),
              1);
}

TEST_F(Packages, TheCarsPickUpCutscenePlaysItsTracksForItsLengthInGameTime) {
    Ground();
    std::string error;
    GameObject* car = InstantiatePrefab("world/Car", nullptr, error);
    ASSERT_TRUE(car) << error;
    GameObject* holder = car->transform.Find("PickUpCutscene")->gameObject();
    auto* cut = holder->transform.GetChild(0)->gameObject()->GetComponent<Cutscene>();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->Duration(), 4.0f);
    GameObject* walker = car->transform.Find("PickUpCutscene/Sequence/Walker")->gameObject();
    GameObject* seated = car->transform.Find("SeatedPassenger")->gameObject();
    auto* shot =
        car->transform.Find("PickUpCutscene/Sequence/Shot")->gameObject()->GetComponent<VirtualCamera>();
    // This frame runs before the holder is switched on, to show that the passenger in the seat is
    // hidden until the cutscene has been played.
    Frames(1);
    EXPECT_FALSE(seated->activeSelf());

    // Activating the holder is what starts the cutscene; the test calls no play method.
    holder->SetActive(true);
    const glm::vec3 kerb = walker->transform.localPosition;
    Seconds(1.5);
    EXPECT_TRUE(cut->isPlaying);
    EXPECT_TRUE(walker->activeSelf());
    EXPECT_TRUE(shot->IsLive()) << "the cutscene's shot takes the view";
    // The point (1.2, -0.58, 0.2) is where the walker's track ends, as the last check of this test
    // confirms exactly. Comparing distances to it proves progress without fixing the path or the
    // pace.
    EXPECT_LT(glm::distance(walker->transform.localPosition, glm::vec3(1.2f, -0.58f, 0.2f)),
              glm::distance(kerb, glm::vec3(1.2f, -0.58f, 0.2f)))
        << "walking towards the door";

    Time::timeScale = 0;
    const float at = cut->time;
    Seconds(2);
    EXPECT_EQ(cut->time, at) << "game time stands still";
    Time::timeScale = 1;

    int finished = 0;
    // A counter, unlike a flag, would also show a finish that is reported twice.
    cut->onFinished.AddListener([&] { ++finished; });
    // Before the pause 1.5 s were played, and the 2 s at scale 0 added nothing. Another 2.6 s
    // makes 4.1 s, just past the 4.0 s length.
    Seconds(2.6);
    EXPECT_FALSE(cut->isPlaying);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(walker->activeSelf()) << "gone into the car";
    EXPECT_TRUE(seated->activeSelf());
    EXPECT_FALSE(shot->gameObject()->activeSelf());
    EXPECT_EQ(walker->transform.localPosition, glm::vec3(1.2f, -0.58f, 0.2f));
}

// The content's car controls, driven by fingers.
class Overlay : public WorldTest {
protected:
    // Leaves each test with the gameplay scene loaded, the car controls shown and mobile control
    // switched on. The controls must be activated after the first frame, because that frame hides
    // them and would undo an earlier call.
    void SetUp() override {
        WorldTest::SetUp();
        std::string error;
        ASSERT_TRUE(Engine::Get().LoadSceneNow("gameplay", &error)) << error;
        Frames(1); // the scene starts on foot, which hides the car controls
        controls = Engine::Get().FindPath("ControlsCanvas/CarControls");
        controls->SetActive(true);
        overlay = controls->GetComponent<CarControlOverlay>();
        car = Engine::Get().FindPath("Car")->GetComponent<CarController>();
        VehicleSettings::Instance().useMobileController = true;
    }
    // Takes a path below CarControls, which must lead to an object with a RectLayout. Asking for
    // the laid-out rectangle keeps the tests free of fixed pixel positions, so moving a control in
    // the content does not break them.
    glm::vec2 Centre(const char* path) {
        return Engine::Get()
            .FindPath(std::string("ControlsCanvas/CarControls/") + path)
            ->GetComponent<RectLayout>()
            ->ScreenRect()
            .center();
    }
    // A touch is only queued here, so a frame has to run before its effect can be read. The finger
    // number links the press to later drags, and the finger stays down until it is ended or
    // Input::Reset is called.
    void Press(int finger, glm::vec2 at) { Input::QueueTouch(finger, at, TouchPhase::Began); }
    void Drag(int finger, glm::vec2 to) { Input::QueueTouch(finger, to, TouchPhase::Moved); }
    GameObject* controls = nullptr;
    CarControlOverlay* overlay = nullptr;
    CarController* car = nullptr;
};

TEST_F(Overlay, EachMobileControlModeShowsItsControlsAndSteersTheCar) {
    using Mode = VehicleSettings::MobileController;
    auto& settings = VehicleSettings::Instance();
    // Looks at the group's own active flag, so the answer does not depend on whether its parents
    // are active.
    auto shown = [&](const char* group) {
        return Engine::Get().FindPath(std::string("ControlsCanvas/CarControls/") + group)->activeSelf();
    };

    settings.mobileController = Mode::TouchScreen;
    Frames(1);
    EXPECT_TRUE(shown("SteerButtons") && shown("Pedals") && !shown("WheelGroup") && !shown("JoystickGroup"));
    Press(0, Centre("Pedals/Gas"));
    Press(1, Centre("SteerButtons/Right"));
    Frames(2);
    EXPECT_EQ(overlay->Throttle(), 1);
    EXPECT_EQ(overlay->Steer(), 1);
    // The overlay already reports full throttle and steer. The car is checked separately, once its
    // engine runs and a few frames have passed the values on.
    car->StartEngine();
    Frames(3);
    EXPECT_EQ(car->ThrottleInput(), 1) << "the car takes the overlay's controls";
    EXPECT_EQ(car->SteerInput(), 1);
    Input::Reset();
    Frames(2);
    EXPECT_EQ(overlay->Throttle(), 0) << "fingers lifted";

    settings.mobileController = Mode::Gyro;
    // A tilt of -15 degrees giving -0.5 puts full lock at 30 degrees, with negative meaning left.
    // The finger pressed next, on the place of the right arrow, would pull the steer towards +1 if
    // hidden buttons still counted.
    TiltSensor::present = true, TiltSensor::degrees = -15;
    Press(1, Centre("SteerButtons/Right")); // where the arrows would be: nothing there now
    Frames(2);
    EXPECT_FALSE(shown("SteerButtons"));
    EXPECT_FLOAT_EQ(overlay->Steer(), -0.5f) << "half the full-lock tilt to the left";
    // A device that cannot tell its tilt steers tilt mode by the arrows instead.
    TiltSensor::Reset();
    // The finger from the tilt step still rests where the right arrow is about to reappear. It has
    // to be lifted first, or the steer would not read 0 below.
    Input::Reset();
    Frames(1);
    EXPECT_TRUE(shown("SteerButtons") && shown("Pedals"));
    EXPECT_EQ(overlay->Steer(), 0);
    Press(1, Centre("SteerButtons/Left"));
    Frames(2);
    EXPECT_EQ(overlay->Steer(), -1);
    Input::Reset();

    settings.mobileController = Mode::SteeringWheel;
    Frames(1);
    EXPECT_TRUE(shown("WheelGroup") && shown("Pedals"));
    const glm::vec2 hub = Centre("WheelGroup/SteeringWheel");
    // The wheel goes by the angle swept about its hub. From (0, 150), straight above it, to (150,
    // 0), straight to its right, is 90 degrees clockwise, and the steer is those 90 degrees
    // divided by steeringWheelMaxAngle.
    Press(0, hub + glm::vec2(0, 150)); // top of the wheel
    Frames(1);
    Drag(0, hub + glm::vec2(150, 0)); // a quarter turn clockwise
    Frames(1);
    EXPECT_NEAR(overlay->WheelAngle(), 90, 0.5f);
    EXPECT_NEAR(overlay->Steer(), 90.0f / settings.steeringWheelMaxAngle, 0.01f);
    Input::Reset();
    Seconds(0.5);
    EXPECT_EQ(overlay->WheelAngle(), 0) << "let go, it turns back";

    settings.mobileController = Mode::Joystick;
    Frames(1);
    EXPECT_TRUE(shown("JoystickGroup") && !shown("Pedals"));
    const glm::vec2 stick = Centre("JoystickGroup/Joystick");
    Press(0, stick);
    Frames(1);
    // However far the finger goes, the stick's value stops at -1. The drag is purely sideways, so
    // the throttle has to stay at 0.
    Drag(0, stick + glm::vec2(-400, 0)); // past the rim, to the left
    Frames(1);
    EXPECT_NEAR(overlay->Steer(), -1, 0.01f);
    EXPECT_NEAR(overlay->Throttle(), 0, 0.01f);

    // The finger is still held on the joystick from the step before, so a steer of 0 also shows
    // that a hidden control gives no input.
    settings.useMobileController = false;
    Frames(1);
    EXPECT_FALSE(shown("JoystickGroup") || shown("Pedals") || shown("SteerButtons") || shown("WheelGroup"));
    EXPECT_EQ(overlay->Steer(), 0);
}

TEST_F(Overlay, TheCharacterJoystickWalksTheHeroAndTheRestOfTheScreenTurnsTheView) {
    GameObject* hero = Engine::Get().FindPath("Players/Player");
    auto* rig = Engine::Get().FindPath("CharacterCamera")->GetComponent<CharacterCameraRig>();
    const glm::vec2 stick = Engine::Get()
                                .FindPath("ControlsCanvas/CharacterControls/Joystick")
                                ->GetComponent<RectLayout>()
                                ->ScreenRect()
                                .center();
    const glm::vec3 start = hero->transform.position();
    Press(0, stick);
    Frames(1);
    // Screen y grows upwards, so +60 pushes the stick forward. The hero then walks for one second,
    // which makes the distance covered equal to his speed in metres per second.
    Drag(0, stick + glm::vec2(0, 60)); // a little forward: a walk, not a run
    Seconds(1);
    const glm::vec3 walked = hero->transform.position() - start;
    EXPECT_GT(walked.z, 0.3f) << "forward, away from the camera";
    EXPECT_LT(walked.z, 1.5f) << "at walking pace";
    EXPECT_NEAR(walked.x, 0, 0.05f);

    const float yaw = rig->yaw;
    // Finger 0 stays on the joystick all the while, so the view has to follow finger 1 alone. Its
    // 100 pixels to the right add 100 times lookSensitivity to the yaw.
    Press(1, {1500, 500}); // a second finger on the right half drags the view round
    Frames(1);
    Drag(1, {1600, 500});
    Frames(1);
    EXPECT_NEAR(rig->yaw, yaw + 100 * rig->lookSensitivity, 0.01f);

    // A finger put down on a button presses it and leaves the view alone.
    const Rect pause = Engine::Get()
                           .FindPath("Canvas/GameplayPanels/GameplayPanel/PauseButton")
                           ->GetComponent<RectLayout>()
                           ->ScreenRect();
    ASSERT_GT(pause.center().x, 960) << "on the half of the screen that turns the view";
    // Lifted where it last was, the finger adds no further yaw, so the same expected value can
    // serve for the button check below.
    Input::QueueTouch(1, {1600, 500}, TouchPhase::Ended);
    Frames(1);
    Press(2, pause.center());
    Frames(1);
    // If this drag counted, its 200 pixels would turn the view by twice the earlier amount, the
    // other way.
    Drag(2, pause.center() - glm::vec2(200, 0));
    Frames(1);
    EXPECT_NEAR(rig->yaw, yaw + 100 * rig->lookSensitivity, 0.01f);
}

TEST_F(Overlay, TheMinimapShowsOneCameraAndOnlyEnabledMarkers) {
    auto* view =
        Engine::Get().FindPath("ControlsCanvas/CharacterControls/Minimap")->GetComponent<MinimapView>();
    GameObject* hero = Engine::Get().FindPath("Players/Player");
    GameObject* carObject = car->gameObject();
    Frames(1);
    ASSERT_TRUE(view->IsShowing());
    EXPECT_EQ(view->minimapCamera.get(), hero->GetComponent<MinimapCamera>());
    // Reads the marker list anew on each call, so it can be asked again straight after a marker is
    // enabled, with no frame in between.
    auto has = [&](GameObject* go) {
        for (auto& m : view->Markers())
            if (m.item->gameObject() == go) return true;
        return false;
    };
    EXPECT_TRUE(has(hero));
    EXPECT_FALSE(has(carObject)) << "the car's marker starts disabled";
    // The hero's marker sits in the middle of the map, the car's to one side of it once enabled.
    auto* rect = view->GetComponent<RectLayout>();
    glm::vec2 at;
    // The return value tells whether the point lies on the map; the pixel position comes back
    // through the second argument.
    ASSERT_TRUE(view->WorldToScreen(hero->transform.position(), at));
    EXPECT_LT(glm::distance(at, rect->ScreenRect().center()), 0.5f);
    carObject->GetComponent<MapItem>()->SetEnabled(true);
    EXPECT_TRUE(has(carObject));
    // Far away things are not on the map.
    EXPECT_FALSE(view->WorldToScreen(hero->transform.position() + glm::vec3(200, 0, 0), at));

    // Showing the car's camera (disabled, as the car is parked) shows nothing; enabled, it shows.
    view->SetMinimapCameraObject(carObject);
    EXPECT_FALSE(view->IsShowing());
    EXPECT_TRUE(view->Markers().empty());
    carObject->GetComponent<MinimapCamera>()->SetEnabled(true);
    EXPECT_TRUE(view->IsShowing());
}

TEST_F(Packages, TheCarCameraChasesItsTargetFromBehind) {
    Ground();
    std::string error;
    GameObject* carObject = InstantiatePrefab("world/Car", nullptr, error);
    carObject->transform.SetPosition({0, 0.6f, 0});
    carObject->transform.SetEulerAngles({0, 90, 0}); // facing +x
    GameObject* eye = GameObject::Create("CarCamera");
    auto* chase = eye->AddComponent<CarCamera>();
    Frames(1);
    // Setting the target places the camera at once, as its position is read with no frame in
    // between. For a car facing +x, behind means -distance along x, and the eye's height is added
    // to the car's own 0.6.
    chase->SetTarget(carObject->GetComponent<CarController>());
    const glm::vec3 p = eye->transform.position();
    EXPECT_NEAR(p.x, -chase->distance, 0.01f) << "behind the car";
    EXPECT_NEAR(p.y, 0.6f + chase->height, 0.05f);
    EXPECT_GT(eye->transform.forward().x, 0.9f) << "looking the way the car goes";

    auto* c = carObject->GetComponent<CarController>();
    c->StartEngine();
    // Full throttle without steering keeps the car running along x, so the difference in x alone
    // is the following distance. The limits allow some lag under acceleration, but not a camera
    // left behind.
    c->SetExternalInput(1, 0);
    Seconds(3);
    const float gap = carObject->transform.position().x - eye->transform.position().x;
    EXPECT_GT(gap, chase->distance * 0.8f);
    EXPECT_LT(gap, chase->distance * 1.6f) << "keeps up";
}

} // namespace
} // namespace dp::worldtest

namespace dp::worldtest {
namespace {

// Whether a world point is on the screen in front of the camera, at least `nearest` metres away.
bool InView(const Camera& eye, const glm::vec3& p, float nearest) {
    // The z of the result is the depth in front of the camera. A point behind the eye fails on
    // depth, even if its x and y would fall within the screen.
    const glm::vec3 s = eye.WorldToScreenPoint(p);
    const glm::vec2 size = Input::ScreenSize();
    return s.z > nearest && s.x > 0 && s.x < size.x && s.y > 0 && s.y < size.y;
}

// A body to follow: a capsule standing at `at` facing +z, whose own collider the cameras must look past.
GameObject* Body(glm::vec3 at) {
    GameObject* hero = GameObject::Create("Hero");
    hero->transform.localPosition = at;
    auto* capsule = hero->AddComponent<CapsuleCollider>();
    // Centred at half its height of 1.8, the capsule reaches from 0 to 1.8 above the origin, so
    // the given position is where the feet stand.
    capsule->center = {0, 0.9f, 0};
    capsule->height = 1.8f;
    return hero;
}

// Both cameras, each with something between it and its body: in front of it at once (never inside it, its
// near plane inside the eye), and back out, gently, once it is gone. The tree counts by its crown alone.
TEST_F(Packages, BothCamerasComeInFrontOfWhatIsBetweenThemAndTheirBodyAndEaseBackOut) {
    Input::SetScreenSize({2340.0f, 1080.0f}); // the widest phone: its near plane reaches furthest
    Ground();
    std::string error;
    struct Case {
        const char* what;
        bool car;
        // Chooses the tree with its trunk collider switched off instead of the plain wall.
        bool crownOnly;
    } cases[] = {{"hero, wall", false, false}, {"car, wall", true, false}, {"car, tree crown", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* body = nullptr;
        GameObject* eye = GameObject::Create("Eye");
        Camera* lens = eye->AddComponent<Camera>();
        float far = 0, radius = 0;
        glm::vec3 focus(0, 1.2f, 0); // the middle of the hero
        if (c.car) {
            body = InstantiatePrefab("world/Car", nullptr, error);
            ASSERT_TRUE(body) << error;
            body->transform.SetPosition({0, 0.6f, 0});
            auto* chase = eye->AddComponent<CarCamera>();
            Frames(1);
            chase->SetTarget(body->GetComponent<CarController>());
            // The eye is distance behind the car and height above it, while it looks at a point
            // lookAtHeight above it. The free sight line is therefore the long side of a right
            // triangle: sides of 4 and 3 would give 5.
            far = glm::length(glm::vec2(chase->distance, chase->height - chase->lookAtHeight));
            radius = chase->eyeRadius;
            focus = glm::vec3(0, 0.6f + chase->lookAtHeight, 0);
        } else {
            body = Body({0, 0, 0});
            auto* rig = eye->AddComponent<CharacterCameraRig>();
            rig->target = Ref<GameObject>(body);
            far = rig->distance;
            radius = rig->eyeRadius;
            Frames(1);
        }
        // Taken while the view is still free. The blocker's place is worked out from it, and the
        // eye has to come back to it at the end.
        const glm::vec3 clearAt = eye->transform.position();
        // Halfway out along the view, across it.
        const glm::vec3 half = glm::mix(focus, clearAt, 0.5f);
        GameObject* blocker = nullptr;
        if (c.crownOnly) {
            blocker = InstantiatePrefab("world/Tree", nullptr, error);
            ASSERT_TRUE(blocker) << error;
            blocker->GetComponent<BoxCollider>()->SetEnabled(false); // no trunk: the crown alone
            // The tree's origin goes four metres below the middle of the sight line, which lifts
            // the crown into the view.
            blocker->transform.SetPosition(half - glm::vec3(0, 4, 0));
        } else {
            blocker = Box("Wall", half, {8, 8, 0.3f});
        }
        // A single frame is allowed, since coming in must not be eased: a slow approach would
        // leave the eye behind or inside the blocker for a while.
        Frames(1);
        const glm::vec3 in = eye->transform.position();
        EXPECT_LT(glm::distance(in, focus), far * 0.6f) << "in front of it at once";
        // The sweep is a tenth thinner than the eye's own radius, so an eye that just touches the
        // blocker does not count as a hit. It ignores the body, whose colliders may lie on the
        // way.
        RaycastHit hit;
        EXPECT_FALSE(
            Physics::SphereCast(focus, radius * 0.9f, in - focus, glm::distance(in, focus), hit, body))
            << "nothing left between the eye and the body";
        // The eye is kept clear as a sphere of this radius. That protects the picture only if the
        // near plane's farthest corner lies within the sphere, even on this wide screen.
        EXPECT_LE(NearPlaneReach(lens->nearClipPlane, lens->fieldOfView, lens->Aspect()), radius);
        EXPECT_TRUE(InView(*lens, focus, 0.1f));

        Destroy(blocker);
        // Six frames are about a tenth of a second, short enough to catch the eye between its near
        // position and its full distance.
        Frames(6);
        const float early = glm::distance(eye->transform.position(), focus);
        EXPECT_LT(early, far * 0.9f) << "not all the way back at once";
        EXPECT_GT(early, glm::distance(in, focus)) << "but on its way";
        Seconds(3);
        EXPECT_NEAR(glm::distance(eye->transform.position(), clearAt), 0, 0.15f)
            << "back out" << body->transform.position().z << " " << eye->transform.position().z << " "
            << clearAt.z << " " << eye->transform.position().y << " " << clearAt.y;
        // The cases share one world and one origin, so each clears away its own eye and body
        // before the next begins.
        Destroy(eye);
        Destroy(body);
        Frames(1);
    }
}

// A figure walked along at walking pace swings its legs against each other and each arm with the other
// side's leg, and bobs; stopped, it comes back to its rest pose and breathes; its limbs wear its clothes.
TEST_F(Packages, APersonSwingsLegsAndArmsInStepWhileWalkingAndBreathesStandingStill) {
    std::string error;
    GameObject* person = InstantiatePrefab("world/Passenger", nullptr, error);
    ASSERT_TRUE(person) << error;
    auto* cycle = person->GetComponent<WalkCycle>();
    ASSERT_TRUE(cycle);
    // For a turn about x, q.x is the sine of half the angle, so a q.x of 0.1305 gives 2 times 7.5,
    // or 15 degrees. The clamp keeps a rounding error just past 1 from making asin return NaN.
    auto swing = [](const Ref<GameObject>& limb) {
        const glm::quat q = limb->transform.localRotation;
        return glm::degrees(2.0f * std::asin(std::clamp(q.x, -1.0f, 1.0f))); // about its hip or shoulder
    };
    Material dressed;
    dressed.color = {0.1f, 0.7f, 0.2f, 1};
    // The colour goes on the figure's Bottom before its first frame, and is looked for later on
    // the mesh below the left leg.
    Engine::Get().FindPath("Passenger/Bottom")->GetComponent<MeshRenderer>()->material = dressed;
    Frames(1);
    const float restHead = person->transform.Find("Head")->localPosition.y;
    float most = 0, lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 120; ++i) {
        // At 60 frames a second, steps of 1.4 / 60 m make 1.4 m/s. The cycle is told nothing and
        // has to find that speed from the movement itself.
        person->transform.SetPosition(person->transform.position() + glm::vec3(0, 0, 1.4f / 60));
        Frames(1);
        if (i < 30) continue; // getting up to pace
        const float left = swing(cycle->leftLeg);
        EXPECT_NEAR(left, -swing(cycle->rightLeg), 0.5f);
        // Limbs swinging in opposite directions have angles of opposite sign, so their product is
        // negative: 10 and -8 give -80. The margin of 0.25 covers the moments when both pass
        // through zero.
        EXPECT_LE(left * swing(cycle->leftArm), 0.25f) << "each arm with the other side's leg";
        EXPECT_GE(left * swing(cycle->rightArm), -0.25f);
        most = std::max(most, std::abs(left));
        const float head = person->transform.Find("Head")->localPosition.y;
        lowest = std::min(lowest, head), highest = std::max(highest, head);
    }
    EXPECT_NEAR(cycle->speed, 1.4f, 0.1f);
    EXPECT_GT(most, 15.0f) << "the legs swing";
    EXPECT_GT(highest - lowest, 0.01f) << "the body bobs";
    EXPECT_EQ(
        cycle->leftLeg->transform.GetChild(0)->gameObject()->GetComponent<MeshRenderer>()->material.color,
        dressed.color);
    EXPECT_EQ(person->GetComponent<Animator>()->currentState, "Walk") << "the animator is told the speed";

    const float chestRest = person->transform.Find("Top")->localScale.z;
    float breathOut = 0;
    Seconds(1);
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        EXPECT_LT(std::abs(swing(cycle->leftLeg)), 1.0f) << "standing";
        // Keeps the largest change of the chest's depth as a fraction, so a scale of 1.02 times
        // chestRest counts as 0.02.
        breathOut =
            std::max(breathOut, std::abs(person->transform.Find("Top")->localScale.z / chestRest - 1));
    }
    EXPECT_GT(breathOut, 0.01f) << "breathing";
    EXPECT_NEAR(person->transform.Find("Head")->localPosition.y, restHead, 0.01f);
    EXPECT_EQ(person->GetComponent<Animator>()->currentState, "Idle");

    // Put somewhere far away is not a walk; nor is riding in a car.
    person->transform.SetPosition({50, 0, 50});
    // A jump of tens of metres within one frame would read as an enormous speed, so the cycle has
    // to drop it rather than start running.
    Frames(1);
    EXPECT_EQ(cycle->speed, 0);
    GameObject* taxi = Box("Taxi", {0, 0.6f, 0}, {1.8f, 0.7f, 4.2f}, 1200);
    person->transform.SetParent(&taxi->transform, false);
    person->transform.localPosition = {0.45f, -0.3f, -0.5f};
    for (int i = 0; i < 60; ++i) {
        // The taxi moves at 10 m/s while the passenger's local position stays the same, so the
        // speed must not be taken from world movement once seated.
        taxi->transform.SetPosition(taxi->transform.position() + glm::vec3(0, 0, 10.0f / 60));
        Frames(1);
    }
    EXPECT_LT(cycle->speed, 0.05f) << "seated in a moving car";
}

// Backed up to a wall, the on-foot view swings round the hero rather than sitting in the back of his head:
// he is in view and some way off, the camera is clear of the wall, and the way he walks has not changed.
TEST_F(Packages, AHeroWithHisBackToAWallIsSeenFromTheSideAndWalksTheSameWay) {
    Ground();
    // The box is 20 deep and centred at z -10.5, so its near face lies at -10.5 + 10 = -0.5. It is
    // 40 wide and 20 high, too large to see past from behind it.
    Box("Tower", {0, 10, -10.5f}, {40, 20, 20}); // its face half a metre behind him
    GameObject* hero = Body({0, 0, 0});
    GameObject* eye = GameObject::Create("Eye");
    Camera* lens = eye->AddComponent<Camera>();
    auto* rig = eye->AddComponent<CharacterCameraRig>();
    rig->target = Ref<GameObject>(hero);
    Seconds(2);
    const glm::vec3 head = hero->transform.position() + glm::vec3(0, 1.6f, 0);
    // The head has to be at least nine tenths of comfortDistance in front of the lens, which rules
    // out a camera pressed up against him.
    EXPECT_TRUE(InView(*lens, head, rig->comfortDistance * 0.9f));
    EXPECT_TRUE(InView(*lens, hero->transform.position() + glm::vec3(0, 0.3f, 0), 1.0f)) << "all of him";
    EXPECT_GT(eye->transform.position().z, -0.5f + rig->eyeRadius * 0.9f) << "in front of the wall";
    EXPECT_EQ(rig->yaw, 0) << "forward is still away from the wall";

    // Walked away from the wall, the view comes round behind him again.
    hero->transform.SetPosition({0, 0, 6});
    Seconds(3);
    EXPECT_LT(eye->transform.position().z, 6 - rig->distance * 0.8f);
    EXPECT_NEAR(eye->transform.position().x, rig->shoulderOffset, 0.05f) << "over his right shoulder";
}

} // namespace
} // namespace dp::worldtest
