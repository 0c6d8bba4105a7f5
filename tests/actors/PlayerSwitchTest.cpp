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
#include "platform/packages/Minimap.h"

namespace dp::test {
namespace {

struct Gameplay : InCity {
    int entered = 0, exited = 0;
    Gameplay() {
        Switch().onCarEnterEvent.AddListener([this] { ++entered; });
        Switch().onCarExitEvent.AddListener([this] { ++exited; });
    }
    PlayerSwitchController& Switch() {
        return *Engine::Get().FindPath("Players")->GetComponent<PlayerSwitchController>();
    }
    GameObject* Hero() { return Switch().characterPlayerProperties.player.get(); }
    GameObject* Car() { return At("Car"); }
    CarController* Controller() { return Car()->GetComponent<CarController>(); }
    bool Active(const std::string& path) { return At(path)->activeSelf(); }
    // Everything that tells which body is live, checked together.
    void ExpectLive(bool car) {
        GameObject* hero = Hero();
        EXPECT_EQ(Switch().currentPlayerState, car ? PlayerState::Vehicle : PlayerState::Character);
        EXPECT_EQ(Controller()->IsEngineRunning(), car);
        EXPECT_EQ(hero->activeSelf(), !car);
        EXPECT_EQ(hero->transform.parent(), car ? &Car()->transform : &At("Players")->transform);
        EXPECT_EQ(Active("CharacterCamera"), !car);
        EXPECT_EQ(Active("CarCamera"), car);
        EXPECT_EQ(Active("ControlsCanvas/CharacterControls"), !car);
        EXPECT_EQ(Active("ControlsCanvas/CarControls"), car);
        EXPECT_EQ(hero->GetComponent<MapItem>()->enabled(), !car);
        EXPECT_EQ(hero->GetComponent<MinimapCamera>()->enabled(), !car);
        EXPECT_EQ(Car()->GetComponent<MapItem>()->enabled(), car);
        EXPECT_EQ(Car()->GetComponent<MinimapCamera>()->enabled(), car);
        auto* view =
            At(car ? "ControlsCanvas/CarControls/Minimap" : "ControlsCanvas/CharacterControls/Minimap")
                ->GetComponent<MinimapView>();
        EXPECT_EQ(view->minimapCamera.get(), (car ? Car() : hero)->GetComponent<MinimapCamera>());
        EXPECT_TRUE(view->IsShowing());
        EXPECT_EQ(h.Ask("print field MinimapRoutes MinimapRoute startingPoint"),
                  car ? "Car" : "Players/Player");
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
    ASSERT_TRUE(g.Active(getIn));

    bool liveAtHook = false;
    g.Switch().onCarEnterEvent.AddListener([&] { liveAtHook = CarController::Live() != nullptr; });
    g.h.Do("click " + getIn);
    EXPECT_EQ(g.entered, 1);
    EXPECT_TRUE(liveAtHook) << "the hook runs after the switch";
    g.ExpectLive(true);
    EXPECT_FALSE(g.Active(getIn));

    g.h.Do("frames 2");
    g.h.Do("click ControlsCanvas/CarControls/GetOutCarButton");
    EXPECT_EQ(g.exited, 1);
    EXPECT_EQ(g.entered, 1);
    g.ExpectLive(false);
    g.h.Do("frames 2");
    EXPECT_TRUE(g.Active(getIn)) << "back beside the door he got in by";

    // Again while already on foot: the whole sequence and its hook run again.
    g.Switch().GetOut_Car();
    EXPECT_EQ(g.exited, 2);
    g.ExpectLive(false);
}

TEST(PlayerSwitch, TheEKeyTogglesWithoutHooksAndTheHeroGetsOutAtItsOffset) {
    Gameplay g;
    GameObject* hero = g.Hero();
    const Transform& car = g.Car()->transform;
    const glm::vec3 offset = car.InverseTransformPoint(hero->transform.position());
    const glm::quat facing = glm::inverse(car.rotation()) * hero->transform.rotation();

    g.h.Do("key e");
    g.h.Do("frames 1");
    g.ExpectLive(true);
    g.h.Do("drive 1 0.3");
    g.h.Do("run 3");
    g.h.Do("drive 0 0");
    g.h.Do("run 1");
    ASSERT_GT(glm::distance(car.position(), glm::vec3(-25, 0.6f, -2.5f)), 8.0f) << "the car went somewhere";

    g.h.Do("key e");
    g.h.Do("frames 1");
    g.ExpectLive(false);
    EXPECT_EQ(g.entered + g.exited, 0);
    EXPECT_LT(glm::distance(hero->transform.position(), car.TransformPoint(offset)), 0.3f);
    const glm::quat now = glm::inverse(car.rotation()) * hero->transform.rotation();
    EXPECT_GT(std::abs(glm::dot(now, facing)), 0.999f) << "facing as it did relative to the car";
}

TEST(PlayerSwitch, OnlyTheFirstEntryPutsTheCarAtItsEntryPosition) {
    Gameplay g;
    const glm::vec3 entry = g.Switch().carEntryPosition;
    g.h.Do("move Car 0 0.6 -40");
    g.h.Do("frames 2");
    g.Switch().GetIn_Car();
    EXPECT_TRUE(g.Switch().is_carPosSetted);
    EXPECT_EQ(g.Car()->transform.localPosition, entry);
    g.h.Do("frames 2");
    EXPECT_LT(glm::distance(g.Vec("print position Car"), entry), 0.3f) << "the body went there too";

    g.Switch().GetOut_Car();
    g.h.Do("move Car 0 0.6 -40");
    g.h.Do("frames 30");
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
    other->name = "SecondCar";
    other->transform.SetPosition({0, 0.6f, -40});
    g.h.Do("frames 2");
    g.Switch().SetRcc_Player(other);
    EXPECT_TRUE(g.h.Logged("info: SetRcc_Player up"));
    g.Switch().GetIn_Car();

    auto* second = other->GetComponent<CarController>();
    EXPECT_TRUE(second->IsEngineRunning());
    EXPECT_FALSE(g.Controller()->IsEngineRunning());
    EXPECT_EQ(g.At("CarCamera")->GetComponent<CarCamera>()->target.get(), second);
    EXPECT_EQ(g.Hero()->transform.parent(), &other->transform);
    EXPECT_TRUE(other->GetComponent<MapItem>()->enabled());
    EXPECT_EQ(other->transform.localPosition, g.Switch().carEntryPosition)
        << "the first car entered is placed";
    EXPECT_EQ(g.h.Ask("print field MinimapRoutes MinimapRoute startingPoint"), "SecondCar");
}

TEST(PlayerSwitch, AnUnsetBodyOnlyChangesTheState) {
    Gameplay g;
    g.Switch().vehiclePlayerProperties.player = nullptr;
    g.Switch().GetIn_Car();
    EXPECT_EQ(g.Switch().currentPlayerState, PlayerState::Vehicle);
    EXPECT_EQ(g.entered, 1);
    EXPECT_FALSE(g.Controller()->IsEngineRunning());
    EXPECT_TRUE(g.Hero()->activeSelf());
    EXPECT_TRUE(g.Active("ControlsCanvas/CharacterControls"));
    EXPECT_FALSE(g.Switch().is_carPosSetted);

    // Rigs, overlays and the car controller unset are skipped one by one.
    g.Switch().vehiclePlayerProperties.player = g.Car();
    g.Switch().vehiclePlayerProperties.playerUiCanvas = nullptr;
    g.Switch().carController = nullptr;
    g.Switch().GetIn_Car();
    EXPECT_FALSE(g.Hero()->activeSelf());
    EXPECT_FALSE(g.Active("ControlsCanvas/CarControls"));
    EXPECT_TRUE(g.Active("CarCamera"));
    EXPECT_FALSE(g.Controller()->IsEngineRunning());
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
}

TEST(PlayerManager, HoldsTheSavedListItselfAndNothingWhileItIsEmpty) {
    Gameplay g;
    ASSERT_TRUE(PlayerManager::instance);
    PlayerManager& pm = *PlayerManager::instance;
    std::vector<std::string>& saved = GameDataManager::instance->gameData.unlockedWeapons;
    ASSERT_FALSE(saved.empty()) << "a new record unlocks the first weapon";
    EXPECT_EQ(pm.unlockedWeapons, &saved);
    GameDataManager::instance->AddUnlockedWeapon("Shotgun");
    pm.AddUnlockedWeapon();
    EXPECT_EQ(pm.unlockedWeapons->back(), "Shotgun");
    EXPECT_EQ(pm.MatchedWeapons(), std::vector<std::string>{"Pistol"}) << "Shotgun is not in the table";

    saved.clear();
    pm.unlockedWeapons = nullptr;
    pm.CheckUnlockedWeapon();
    EXPECT_EQ(pm.unlockedWeapons, nullptr);
    EXPECT_TRUE(pm.MatchedWeapons().empty());
}

} // namespace
} // namespace dp::test
