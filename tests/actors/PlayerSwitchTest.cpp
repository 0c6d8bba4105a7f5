// Switching between the hero on foot and the car in the gameplay scene, and the unlocked weapons' view.
#include <sstream>
#include "actors/PlayerManager.h"
#include "actors/PlayerSwitchController.h"
#include "core/GameDataManager.h"
#include "core/Harness.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/Cutscene.h"
#include "platform/packages/Minimap.h"
#include "platform/packages/OnFootCharacter.h"
#include "platform/packages/TiltSensor.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/packages/VirtualCamera.h"
#include "platform/physics/Collider.h"

namespace dp::test {
namespace {

const char* kGetIn = "ControlsCanvas/CharacterControls/GetInCarButton";

// Writes the three space-separated numbers that the move command takes, six decimals each: {-1.8f,
// -0.5f, 0} becomes "-1.800000 -0.500000 0.000000".
std::string Text(const glm::vec3& v) {
    return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z);
}

// The gameplay scene with counters on both switch hooks. The listeners capture this, so the
// fixture has to stay where it was built; a copy would not receive the counts.
struct Gameplay : InCity {
    int entered = 0, exited = 0;
    Gameplay() {
        Switch().onCarEnterEvent.AddListener([this] { ++entered; });
        Switch().onCarExitEvent.AddListener([this] { ++exited; });
    }
    // Looked up on each call and dereferenced unchecked, so the scene must hold a Players object
    // with this component.
    PlayerSwitchController& Switch() {
        return *Engine::Get().FindPath("Players")->GetComponent<PlayerSwitchController>();
    }
    GameObject* Hero() { return Switch().characterPlayerProperties.player.get(); }
    GameObject* Car() { return At("Car"); }
    CarController* Controller() { return Car()->GetComponent<CarController>(); }
    bool Active(const std::string& path) { return At(path)->activeSelf(); }
    // Puts the hero a step from the car's left side, within reach.
    void StepUpToTheCar() {
        // The car's left side is at x = -0.9 in its own space, so -1.8 leaves a gap of 0.9 m.
        // TransformPoint keeps this right wherever the car stands and faces.
        h.Do("move Players/Player " + Text(Car()->transform.TransformPoint({-1.8f, -0.5f, 0})));
        h.Do("frames 1");
    }
    // Everything that tells which body is live, checked together.
    void ExpectLive(bool car) {
        GameObject* hero = Hero();
        EXPECT_EQ(Switch().currentPlayerState, car ? PlayerState::Vehicle : PlayerState::Character);
        EXPECT_EQ(Controller()->IsEngineRunning(), car);
        EXPECT_EQ(hero->activeSelf(), !car);
        // The hero becomes a child of the car while driving and returns under Players on foot.
        EXPECT_EQ(hero->transform.parent(), car ? &Car()->transform : &At("Players")->transform);
        EXPECT_EQ(Active("CharacterCamera"), !car);
        EXPECT_EQ(Active("CarCamera"), car);
        EXPECT_EQ(Active("ControlsCanvas/CharacterControls"), !car);
        EXPECT_EQ(Active("ControlsCanvas/CarControls"), car);
        EXPECT_EQ(hero->GetComponent<MapItem>()->enabled(), !car);
        EXPECT_EQ(hero->GetComponent<MinimapCamera>()->enabled(), !car);
        EXPECT_EQ(Car()->GetComponent<MapItem>()->enabled(), car);
        EXPECT_EQ(Car()->GetComponent<MinimapCamera>()->enabled(), car);
        // Each controls overlay has its own minimap view; the one on the live overlay must draw
        // from the live body's camera.
        auto* view =
            At(car ? "ControlsCanvas/CarControls/Minimap" : "ControlsCanvas/CharacterControls/Minimap")
                ->GetComponent<MinimapView>();
        EXPECT_EQ(view->minimapCamera.get(), (car ? Car() : hero)->GetComponent<MinimapCamera>());
        EXPECT_TRUE(view->IsShowing());
        EXPECT_EQ(h.Ask("print field MinimapRoutes MinimapRoute startingPoint"),
                  car ? "Car" : "Players/Player");
        // The camera's target and Live() are compared only while driving; on foot this helper
        // leaves them open.
        if (car) {
            EXPECT_EQ(At("CarCamera")->GetComponent<CarCamera>()->target.get(), Controller());
            EXPECT_EQ(CarController::Live(), Controller());
        }
    }
};

TEST(PlayerSwitch, TheButtonsSwitchBodiesAndFireTheirHooksAfterTheSwitch) {
    const std::string getIn = "ControlsCanvas/CharacterControls/GetInCarButton";
    Gameplay g;
    g.ExpectLive(false);
    EXPECT_FALSE(g.Active(getIn)) << "shown only beside the car";

    // The door relays show the button while the hero stands by the car and hide it when he walks off.
    g.h.Do("walk 0 1");
    // Forward 0.6, back 0.8 and forward 0.8 again: the last two legs cancel out, so he ends about
    // where the first approach left him and the button must return.
    g.h.Do("run 0.6");
    g.h.Do("walk 0 0");
    g.h.Do("frames 2");
    EXPECT_TRUE(g.Active(getIn));
    g.h.Do("walk 0 -1");
    g.h.Do("run 0.8");
    g.h.Do("walk 0 0");
    g.h.Do("frames 2");
    EXPECT_FALSE(g.Active(getIn));
    g.h.Do("walk 0 1");
    g.h.Do("run 0.8");
    g.h.Do("walk 0 0");
    g.h.Do("frames 2");
    // An assertion, since the click below needs the button on screen.
    ASSERT_TRUE(g.Active(getIn));

    bool liveAtHook = false;
    // Samples Live() at the moment the hook fires. A check after the click could not tell a hook
    // that ran before the switch from one that ran after it.
    g.Switch().onCarEnterEvent.AddListener([&] { liveAtHook = CarController::Live() != nullptr; });
    g.h.Do("click " + getIn);
    EXPECT_EQ(g.entered, 1);
    EXPECT_TRUE(liveAtHook) << "the hook runs after the switch";
    g.ExpectLive(true);
    EXPECT_FALSE(g.Active(getIn));

    g.h.Do("frames 2");
    g.h.Do("click ControlsCanvas/CarControls/GetOutCarButton");
    EXPECT_EQ(g.exited, 1);
    // Getting out must leave the entry count alone.
    EXPECT_EQ(g.entered, 1);
    g.ExpectLive(false);
    g.h.Do("frames 2");
    EXPECT_TRUE(g.Active(getIn)) << "back beside the door he got in by";

    // Again while already on foot: the whole sequence and its hook run again.
    g.Switch().GetOut_Car();
    EXPECT_EQ(g.exited, 2);
    g.ExpectLive(false);
}

// The button follows the hero's reach of the car, after every get-out too; a trigger at the car may hand it
// in instead.
TEST(PlayerSwitch, TheGetInButtonShowsWhileTheHeroIsWithinReachOfTheCar) {
    Gameplay g;
    EXPECT_FALSE(g.Active(kGetIn)) << "4 m from the car's side at the start";
    // The key is tried while the button is hidden, to show that it obeys the same reach.
    g.h.Do("key e");
    g.h.Do("frames 1");
    EXPECT_EQ(g.Switch().currentPlayerState, PlayerState::Character) << "E from afar does nothing";

    // Within 3 m of the car's body, or inside one of the relays beside its doors.
    const Transform& car = g.Car()->transform;
    struct Case {
        float gap; // metres from the car's left side
        bool reach;
    };
    auto place = [&](float gap) {
        // The gap is measured from the side at x = -0.9, so a gap of 2.9 puts the hero at x =
        // -3.8.
        g.h.Do("move Players/Player " + Text(car.TransformPoint({-0.9f - gap, -0.5f, 0})));
        g.h.Do("frames 3"); // a physics step or two: the relays see the move there
    };
    // The gaps lie on both sides of the 3 m limit and alternate, so the button has to change at
    // each step; one stuck on or off would fail.
    for (Case c : {Case{2.9f, true}, Case{3.2f, false}, Case{0.5f, true}}) {
        place(c.gap);
        EXPECT_EQ(g.Active(kGetIn), c.reach) << c.gap;
        EXPECT_EQ(g.Switch().IsCarInReach(), c.reach) << c.gap;
    }
    // The second round starts from where the first get-out left him, without another move, so
    // reach has to be found again from the place the switch itself chose.
    for (int round = 0; round < 2; ++round) {
        g.h.Do(std::string("click ") + kGetIn);
        g.h.Do("frames 2");
        g.h.Do("click ControlsCanvas/CarControls/GetOutCarButton");
        g.h.Do("frames 1");
        EXPECT_TRUE(g.Active(kGetIn)) << "beside the car after getting out, round " << round;
    }
    place(8);
    EXPECT_FALSE(g.Active(kGetIn)) << "walked away";

    // Left to the relays alone, reach is the relay's box beside each door.
    g.Switch().getInReach = 0;
    // With the distance rule off, 2.9 m, which was within reach above, no longer counts. The
    // expected results alternate again, starting from the hidden button left by the 8 m step.
    for (Case c : {Case{0.6f, true}, Case{2.9f, false}, Case{0.3f, true}, Case{8.0f, false}}) {
        place(c.gap);
        EXPECT_EQ(g.Active(kGetIn), c.reach) << c.gap << " by the relays";
    }
}

// E does what the button on screen would, and nothing while a panel covers that button.
TEST(PlayerSwitch, TheEKeyActsOnlyWhenItsButtonCouldBePressed) {
    Gameplay g;
    g.StepUpToTheCar();
    const std::string panels = "Canvas/GameplayPanels/";
    // On foot comes first because each pass ends with an E press that switches bodies, which puts
    // the second pass in the car.
    for (const bool driving : {false, true}) {
        for (const std::string& panel : {panels + "PausePanel", panels + "PassPanel", panels + "FailPanel",
                                         panels + "RevivePanel", std::string("Canvas/LoadingPanel")}) {
            g.h.Do("activate " + panel + " true");
            g.h.Do("key e");
            // Both frames pass with the panel still up, so the press is over before the panel
            // closes and cannot act afterwards.
            g.h.Do("frames 2"); // down, then up again
            EXPECT_EQ(g.Switch().currentPlayerState, driving ? PlayerState::Vehicle : PlayerState::Character)
                << panel;
            g.h.Do("activate " + panel + " false");
        }
        // With the panels closed the same key works, which shows that they were what held it back.
        g.h.Do("key e");
        g.h.Do("frames 1");
        g.ExpectLive(!driving);
        // The sum covers both directions and stays 0 through both passes, unlike a click on the
        // buttons, which fires a hook.
        EXPECT_EQ(g.entered + g.exited, 0) << "the key fires no hooks";
        // Lets the key come up again before the next pass presses it.
        g.h.Do("frames 1");
    }
}

TEST(PlayerSwitch, GettingOutPutsTheHeroOnTheGroundBesideTheDriversDoor) {
    Gameplay g;
    GameObject* hero = g.Hero();
    const Transform& car = g.Car()->transform;
    const glm::vec3 parked = car.position();
    g.StepUpToTheCar();
    g.h.Do("key e");
    g.h.Do("frames 1");
    g.ExpectLive(true);
    g.h.Do("drive 1 0.3");
    g.h.Do("run 3");
    g.h.Do("drive 0 0");
    g.h.Do("run 3");
    ASSERT_GT(glm::distance(car.position(), parked), 8.0f) << "the car went somewhere";

    g.h.Do("key e");
    g.h.Do("frames 1");
    g.ExpectLive(false);
    const glm::vec3 local = car.InverseTransformPoint(hero->transform.position());
    EXPECT_NEAR(local.x, -1.5f, 0.05f) << "left of the car, clear of its side";
    EXPECT_NEAR(local.z, 0.0f, 0.05f);
    EXPECT_GT(glm::dot(hero->transform.forward(), car.forward()), 0.99f) << "facing the car's way";
    const float y = hero->transform.position().y;
    g.h.Do("run 1");
    EXPECT_TRUE(hero->GetComponent<OnFootCharacter>()->isGrounded);
    EXPECT_NEAR(hero->transform.position().y, y, 0.05f) << "on the ground, not above it or in it";
}

// Walls beside the car send the hero to its other side, then behind it; with no room anywhere, or nothing to
// stand on, he stays in the car.
TEST(PlayerSwitch, GettingOutAvoidsWallsAndPlacesWithoutGround) {
    struct Case {
        std::vector<glm::vec3> walls; // in the car's space: x to its right, z to its front
        bool elevated;
        const char* where; // left, right, behind or none
    };
    // Each wall blocks one spot. The one at x = -1.6 is 0.4 wide and spans -1.8 to -1.4, over the
    // left spot at -1.5; 1.6 mirrors it, and the one at z = -3 comes within 0.1 m of the spot
    // behind at -2.7.
    for (const Case& c :
         {Case{{{-1.6f, 0, 0}}, false, "right"}, Case{{{-1.6f, 0, 0}, {1.6f, 0, 0}}, false, "behind"},
          Case{{{-1.6f, 0, 0}, {1.6f, 0, 0}, {0, 0, -3.0f}}, false, "none"}, Case{{}, true, "none"}}) {
        Gameplay g;
        g.StepUpToTheCar();
        g.Switch().GetIn_Car();
        // The first entry moves the car to its entry position, so the walls and the stand are
        // placed only after it has settled there.
        g.h.Do("frames 30");
        GameObject* car = g.Car();
        if (c.elevated) {
            GameObject* stand = GameObject::Create("Stand");
            stand->transform.SetPosition(car->transform.position() + glm::vec3(0, 40, 0));
            stand->transform.SetRotation(car->transform.rotation());
            // Wide enough for the car but not for the hero beside it: the half width of 1.2 ends
            // short of the spots at 1.5, and the half length of 2.4 short of the one at -2.7.
            stand->AddComponent<BoxCollider>()->size = {2.4f, 0.4f, 4.8f};
            g.h.Do("frames 1");
            // The stand's top is 0.2 above its centre, so 40.8 puts the car's origin 0.6 above
            // that top.
            g.h.Do("move Car " + Text(car->transform.position() + glm::vec3(0, 40.8f, 0)));
            g.h.Do("frames 30");
        }
        for (const glm::vec3& at : c.walls) {
            GameObject* wall = GameObject::Create("Wall");
            wall->transform.SetPosition(car->transform.TransformPoint(at));
            wall->transform.SetRotation(car->transform.rotation());
            wall->AddComponent<BoxCollider>()->size = {0.4f, 3.0f, 0.4f};
        }
        // The new colliders get a frame before the get-out looks for room among them.
        g.h.Do("frames 1");
        g.Switch().GetOut_Car();
        if (std::string(c.where) == "none") {
            EXPECT_EQ(g.Switch().currentPlayerState, PlayerState::Vehicle);
            EXPECT_EQ(g.exited, 0) << "nothing left, no exit hook";
            EXPECT_TRUE(g.h.Logged("warning: No room beside the car to get out."));
            // A refused get-out must leave every part of the driving state as it was, not just the
            // state value.
            g.ExpectLive(true);
            continue;
        }
        g.ExpectLive(false);
        const glm::vec3 local = car->transform.InverseTransformPoint(g.Hero()->transform.position());
        if (std::string(c.where) == "right") {
            EXPECT_NEAR(local.x, 1.5f, 0.05f);
        } else {
            // Behind the car he is centred, so both axes are checked; on the right x alone tells
            // the sides apart.
            EXPECT_NEAR(local.x, 0.0f, 0.05f);
            EXPECT_NEAR(local.z, -2.7f, 0.05f);
        }
    }
}

// A car left at speed brakes to a stop on its own within a few metres, and drives off again on the next
// entry.
TEST(PlayerSwitch, ACarLeftAtSpeedStopsWithinAFewMetres) {
    Gameplay g;
    g.StepUpToTheCar();
    g.Switch().GetIn_Car();
    g.h.Do("drive 1 0");
    g.h.Do("run 2.5");
    // Without real speed here the stopping distance below would prove nothing.
    ASSERT_GT(g.Controller()->Speed(), 8.0f);
    const glm::vec3 left = g.Vec("print position Car");
    // The drive command is not taken back first, so the stop has to come from leaving the car.
    g.Switch().GetOut_Car();
    g.h.Do("run 3");
    EXPECT_LT(glm::distance(g.Vec("print position Car"), left), 6.0f);
    EXPECT_LT(glm::length(g.Vec("print velocity Car")), 0.1f);

    // The car has rolled on since he left it, so he is placed beside it anew.
    g.StepUpToTheCar();
    g.Switch().GetIn_Car();
    g.h.Do("drive 1 0");
    g.h.Do("run 1");
    EXPECT_GT(g.Controller()->Speed(), 2.0f) << "the brake is off again";
}

// The arrow guides whichever body the player controls.
TEST(PlayerSwitch, TheGuideArrowRidesWithTheLiveBody) {
    Gameplay g;
    // Gives the arrow a destination, so that it has something to show.
    g.h.Do("call LevelManagers LocationManager SetLocationFromMap Hotel");
    g.h.Do("frames 1");
    // Kept as a pointer because the arrow changes parent with the switch, and this path then no
    // longer leads to it.
    GameObject* arrow = g.At("Players/Player/GuideArrow");
    EXPECT_TRUE(arrow->transform.Find("Arrow")->gameObject()->activeInHierarchy());
    g.StepUpToTheCar();
    g.Switch().GetIn_Car();
    g.h.Do("frames 1");
    EXPECT_EQ(arrow->transform.parent(), &g.Car()->transform);
    // The hero is inactive while driving, so an arrow still under him would fail this check even
    // if active itself.
    EXPECT_TRUE(arrow->transform.Find("Arrow")->gameObject()->activeInHierarchy()) << "shown while driving";
    g.Switch().GetOut_Car();
    // No frame runs in between: the arrow has to be back by the time GetOut_Car returns.
    EXPECT_EQ(arrow->transform.parent(), &g.Hero()->transform);
}

TEST(PlayerSwitch, OnlyTheFirstEntryPutsTheCarAtItsEntryPosition) {
    Gameplay g;
    const glm::vec3 entry = g.Switch().carEntryPosition;
    // Moved well away from the entry position, so that being put there shows. Calling GetIn_Car
    // directly also works with the hero far from the car.
    g.h.Do("move Car 0 0.6 -40");
    g.h.Do("frames 2");
    g.Switch().GetIn_Car();
    EXPECT_TRUE(g.Switch().is_carPosSetted);
    // Exact right after the call, because the position is assigned. The looser check two frames
    // later catches a physics body that stayed behind and pulled the transform back.
    EXPECT_EQ(g.Car()->transform.localPosition, entry);
    g.h.Do("frames 2");
    EXPECT_LT(glm::distance(g.Vec("print position Car"), entry), 0.3f) << "the body went there too";

    g.Switch().GetOut_Car();
    g.h.Do("move Car 0 0.6 -40");
    g.h.Do("frames 30");
    // Read once the car has come to rest, so settling is not mistaken for a move by the second
    // entry.
    const glm::vec3 parked = g.Vec("print position Car");
    g.Switch().GetIn_Car();
    g.h.Do("frames 2");
    EXPECT_LT(glm::distance(g.Vec("print position Car"), parked), 0.1f) << "left where it was parked";
    EXPECT_EQ(g.entered, 2);
}

TEST(PlayerSwitch, AnotherCarSetAsThePlayersCarIsTheOneEntered) {
    Gameplay g;
    std::string error;
    GameObject* other = InstantiatePrefab("world/Car", nullptr, error);
    ASSERT_TRUE(other) << error;
    // The route's starting point is reported by object name, so this car needs one that differs
    // from the first.
    other->name = "SecondCar";
    other->transform.SetPosition({0, 0.6f, -40});
    g.h.Do("frames 2");
    g.Switch().SetRcc_Player(other);
    EXPECT_TRUE(g.h.Logged("info: SetRcc_Player up"));
    g.Switch().GetIn_Car();

    auto* second = other->GetComponent<CarController>();
    EXPECT_TRUE(second->IsEngineRunning());
    // Both cars are in the scene; the first must stay off when the second is entered.
    EXPECT_FALSE(g.Controller()->IsEngineRunning());
    EXPECT_EQ(g.At("CarCamera")->GetComponent<CarCamera>()->target.get(), second);
    EXPECT_EQ(g.Hero()->transform.parent(), &other->transform);
    EXPECT_TRUE(other->GetComponent<MapItem>()->enabled());
    // The entry position goes with the first entry, not with one particular car.
    EXPECT_EQ(other->transform.localPosition, g.Switch().carEntryPosition)
        << "the first car entered is placed";
    EXPECT_EQ(g.h.Ask("print field MinimapRoutes MinimapRoute startingPoint"), "SecondCar");
}

TEST(PlayerSwitch, AnUnsetBodyOnlyChangesTheState) {
    Gameplay g;
    // With no vehicle body the switch still sets its state and fires the hook, but hero, overlays
    // and car stay as they were on foot.
    g.Switch().vehiclePlayerProperties.player = nullptr;
    g.Switch().GetIn_Car();
    EXPECT_EQ(g.Switch().currentPlayerState, PlayerState::Vehicle);
    EXPECT_EQ(g.entered, 1);
    EXPECT_FALSE(g.Controller()->IsEngineRunning());
    EXPECT_TRUE(g.Hero()->activeSelf());
    EXPECT_TRUE(g.Active("ControlsCanvas/CharacterControls"));
    // The one-time placement is not used up by an entry that had no car.
    EXPECT_FALSE(g.Switch().is_carPosSetted);

    // Rigs, overlays and the car controller unset are skipped one by one.
    g.Switch().vehiclePlayerProperties.player = g.Car();
    g.Switch().vehiclePlayerProperties.playerUiCanvas = nullptr;
    g.Switch().carController = nullptr;
    // The state is Vehicle already from the call above, yet the switch runs in full again and now
    // takes the hero off the scene.
    g.Switch().GetIn_Car();
    EXPECT_FALSE(g.Hero()->activeSelf());
    EXPECT_FALSE(g.Active("ControlsCanvas/CarControls"));
    EXPECT_TRUE(g.Active("CarCamera"));
    EXPECT_FALSE(g.Controller()->IsEngineRunning());
    // With the car controller unset, the car is not placed either, though its body is set.
    EXPECT_FALSE(g.Switch().is_carPosSetted);
    EXPECT_EQ(g.h.Ask("print field MinimapRoutes MinimapRoute startingPoint"), "Car");
}

TEST(PlayerSwitch, StartingInTheCarMakesItLiveAtItsEntryPosition) {
    TempFolder dir;
    Harness h{dir.path};
    ASSERT_TRUE(h.started) << h.startError;
    std::string error;
    ASSERT_TRUE(Engine::Get().LoadSceneNow("gameplay", &error)) << error;
    auto* sw = Engine::Get().FindPath("Players")->GetComponent<PlayerSwitchController>();
    sw->currentPlayerState = PlayerState::Vehicle;
    sw->carEntryPosition = {0, 0.6f, -40};
    GameObject* car = Engine::Get().FindPath("Car");
    car->SetActive(false); // started whichever body is live
    h.Do("frames 2");
    EXPECT_TRUE(car->activeSelf());
    EXPECT_TRUE(car->GetComponent<CarController>()->IsEngineRunning());
    EXPECT_EQ(sw->characterPlayerProperties.player->transform.parent(), &car->transform);
    EXPECT_FALSE(sw->characterPlayerProperties.player->activeSelf());
    EXPECT_TRUE(sw->is_carPosSetted);
    EXPECT_LT(glm::distance(car->transform.position(), glm::vec3(0, 0.6f, -40)), 0.3f);
    EXPECT_EQ(sw->carCamera.get(), Engine::Get().FindPath("CarCamera")->GetComponent<CarCamera>());
    // Only the car's controls are up: the scene's start shows the hero's only while he is the one on foot.
    EXPECT_TRUE(Engine::Get().FindPath("ControlsCanvas/CarControls")->activeSelf());
    EXPECT_FALSE(Engine::Get().FindPath("ControlsCanvas/CharacterControls")->activeSelf());
}

// The car's overlay is switched on in the middle of a frame by GET IN and drawn before its next update: the
// chosen mode's controls are the only ones up from that moment, whatever the scene file left showing.
TEST(PlayerSwitch, GettingInShowsOnlyTheChosenModesCarControlsAtOnce) {
    FreshVehicleAsset fresh;
    Gameplay g;
    using Mode = VehicleSettings::MobileController;
    const std::string controls = "ControlsCanvas/CarControls/";
    struct Case {
        Mode mode;
        bool pedals, arrows, wheel, stick;
        bool tiltSensor = false; // without one, tilt steers by the arrows
    };
    VehicleSettings::Instance().useMobileController = true;
    for (const Case& c :
         {Case{Mode::TouchScreen, true, true, false, false},
          Case{Mode::Gyro, true, false, false, false, true}, Case{Mode::Gyro, true, true, false, false},
          Case{Mode::SteeringWheel, true, false, true, false},
          Case{Mode::Joystick, false, false, false, true}}) {
        VehicleSettings::Instance().mobileController = c.mode;
        TiltSensor::present = c.tiltSensor;
        for (const char* group : {"Pedals", "SteerButtons", "WheelGroup", "JoystickGroup"})
            g.At(controls + group)->SetActive(true);
        g.StepUpToTheCar();
        ASSERT_TRUE(g.Active(kGetIn));
        g.h.Do("click " + std::string(kGetIn));
        for (int frame = 0; frame < 2; ++frame) {
            const std::string when = frame ? "a frame later" : "as the button is pressed";
            EXPECT_EQ(g.Active(controls + "Pedals"), c.pedals) << int(c.mode) << " " << when;
            EXPECT_EQ(g.Active(controls + "SteerButtons"), c.arrows) << int(c.mode) << " " << when;
            EXPECT_EQ(g.Active(controls + "WheelGroup"), c.wheel) << int(c.mode) << " " << when;
            EXPECT_EQ(g.Active(controls + "JoystickGroup"), c.stick) << int(c.mode) << " " << when;
            g.h.Do("frames 1");
        }
        g.h.Do("click ControlsCanvas/CarControls/GetOutCarButton");
        g.h.Do("frames 1");
    }
    TiltSensor::Reset();
}

// While a cutscene has the screen the bodies take no input: the car is let go and braked, the hero stands,
// GET IN and GET OUT cannot be pressed and E does nothing; the pause is still there.
TEST(PlayerSwitch, ACutsceneOnScreenHoldsTheBodiesAndTheSwitchButNotThePause) {
    Gameplay g;
    GameObject* shot = GameObject::Create("Shot");
    shot->SetActive(false);
    shot->AddComponent<VirtualCamera>()->priority = 40;
    GameObject* holder = GameObject::Create("FlyOver");
    auto* cut = holder->AddComponent<Cutscene>();
    cut->playOnEnable = false;
    cut->duration = 3;
    CutsceneTrack track;
    track.target = Ref<GameObject>(shot);
    track.start = 0;
    track.end = 3;
    cut->tracks.push_back(track);
    auto* hero = g.Hero()->GetComponent<OnFootCharacter>();

    g.h.Do("walk 0 1");
    cut->Play();
    EXPECT_TRUE(Cutscene::OwnsCamera());
    EXPECT_EQ(hero->MoveInput(), glm::vec2(0.0f)) << "held";
    g.h.Do("walk 0 0");
    g.StepUpToTheCar();
    EXPECT_TRUE(g.Switch().IsSwitchHeld());
    EXPECT_TRUE(g.Active(kGetIn)) << "shown, as the hero is at the door";
    EXPECT_EQ(g.h.Ask("click " + std::string(kGetIn)), "not interactable");
    g.h.Do("key e");
    g.h.Do("frames 2");
    g.ExpectLive(false);
    g.h.Do("run 3");
    EXPECT_FALSE(Cutscene::OwnsCamera());
    EXPECT_FALSE(g.Switch().IsSwitchHeld());
    g.h.Do("click " + std::string(kGetIn));
    g.ExpectLive(true);

    // At speed when the next one starts: the car is let go and braked to a stop within a few metres, E
    // and GET OUT wait, and the pause can still be opened and closed.
    g.h.Do("drive 1 0");
    g.h.Do("run 2");
    const glm::vec3 from = g.Car()->transform.position();
    ASSERT_GT(g.Controller()->Speed(), 5.0f);
    cut->Play();
    g.h.Do("frames 1");
    EXPECT_EQ(g.Controller()->ThrottleInput(), 0.0f);
    EXPECT_EQ(g.h.Ask("click ControlsCanvas/CarControls/GetOutCarButton"), "not interactable");
    g.h.Do("key e");
    g.h.Do("frames 2");
    g.ExpectLive(true);
    g.h.Do("click Canvas/GameplayPanels/GameplayPanel/PauseButton");
    EXPECT_EQ(g.h.Ask("print active Canvas/GameplayPanels/PausePanel"), "true");
    EXPECT_EQ(g.h.Ask("print timescale"), "0");
    g.h.Do("click Canvas/GameplayPanels/PausePanel/Window/Buttons/ResumeButton");
    g.h.Do("run 2.5");
    EXPECT_LT(std::abs(g.Controller()->Speed()), 0.3f) << "stopped";
    EXPECT_LT(glm::distance(g.Car()->transform.position(), from), 15.0f);
    g.h.Do("run 0.6");
    EXPECT_FALSE(Cutscene::OwnsCamera());
    g.h.Do("run 1");
    EXPECT_GT(g.Controller()->Speed(), 1.0f) << "the held throttle drives again";
}

TEST(PlayerManager, HoldsTheSavedListItselfAndNothingWhileItIsEmpty) {
    Gameplay g;
    ASSERT_TRUE(PlayerManager::instance);
    PlayerManager& pm = *PlayerManager::instance;
    // A reference to the saved record's own list, so the changes made below reach the record
    // itself.
    std::vector<std::string>& saved = GameDataManager::instance->gameData.unlockedWeapons;
    ASSERT_FALSE(saved.empty()) << "a new record unlocks the first weapon";
    // Compares addresses, not contents: the manager must point at the saved list, which is why a
    // later addition shows through it.
    EXPECT_EQ(pm.unlockedWeapons, &saved);
    GameDataManager::instance->AddUnlockedWeapon("Shotgun");
    pm.AddUnlockedWeapon();
    EXPECT_EQ(pm.unlockedWeapons->back(), "Shotgun");
    // MatchedWeapons keeps only the names also in the weapon table, so the list may hold Shotgun
    // without it being matched.
    EXPECT_EQ(pm.MatchedWeapons(), std::vector<std::string>{"Pistol"}) << "Shotgun is not in the table";

    saved.clear();
    // The pointer is reset by hand so that the check has to decide anew; with the saved list empty
    // it must leave it null.
    pm.unlockedWeapons = nullptr;
    pm.CheckUnlockedWeapon();
    EXPECT_EQ(pm.unlockedWeapons, nullptr);
    // A null list gives an empty result, so callers need no check of their own.
    EXPECT_TRUE(pm.MatchedWeapons().empty());
}

} // namespace
} // namespace dp::test
