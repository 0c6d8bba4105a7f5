#include "actors/PlayerSwitchController.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/Minimap.h"
#include "platform/ui/Controls.h"

namespace dp {
namespace {

void Activate(const Ref<GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

// Each body carries its own minimap camera and marker; only the live body's are on.
void SetMapPresence(GameObject* body, bool value) {
    if (!body) return;
    if (auto* cam = body->GetComponent<MinimapCamera>()) cam->SetEnabled(value);
    if (auto* item = body->GetComponent<MapItem>()) item->SetEnabled(value);
}

void ShowOnMinimap(const Ref<MinimapView>& view, GameObject* body) {
    if (view && body) view->SetMinimapCamera(body->GetComponent<MinimapCamera>());
}

} // namespace

void PlayerProperties::Describe(Fields& f) {
    f("player", player);
    f("playerCam", playerCam);
    f("playerUiCanvas", playerUiCanvas);
}

void PlayerSwitchController::OnStart() {
    // The car stays in the world whichever body is live.
    if (carController) carController->gameObject()->SetActive(true);
    if (GameObject* cam = vehiclePlayerProperties.playerCam.get()) carCamera = cam->GetComponent<CarCamera>();
    if (currentPlayerState == PlayerState::Vehicle)
        SwitchToVehicle();
    else
        SwitchToCharacter();
}

void PlayerSwitchController::OnUpdate() {
    if (Input::GetKeyDown("e")) SwitchController();
}

void PlayerSwitchController::GetIn_Car() {
    SwitchToVehicle();
    onCarEnterEvent.Invoke();
}

void PlayerSwitchController::GetOut_Car() {
    SwitchToCharacter();
    onCarExitEvent.Invoke();
}

void PlayerSwitchController::SetRcc_Player(GameObject* _ref) {
    Log::Info("SetRcc_Player up");
    vehiclePlayerProperties.player = Ref<GameObject>(_ref);
    carController = Ref<CarController>(_ref ? _ref->GetComponent<CarController>() : nullptr);
}

void PlayerSwitchController::SwitchController() {
    if (currentPlayerState == PlayerState::Vehicle)
        SwitchToCharacter();
    else
        SwitchToVehicle();
}

void PlayerSwitchController::SwitchToVehicle() {
    currentPlayerState = PlayerState::Vehicle;
    GameObject* car = vehiclePlayerProperties.player.get();
    if (!car) return;
    PlayerProperties& hero = characterPlayerProperties;
    Activate(hero.player, false);
    Activate(hero.playerCam, false);
    Activate(hero.playerUiCanvas, false);
    // The hidden hero rides along at the offset it got in at, so it gets out beside the car.
    if (hero.player) hero.player->transform.SetParent(&car->transform, true);
    SetMapPresence(hero.player.get(), false);

    if (carController) {
        carController->StartEngine();
        carController->SetEnabled(true);
        if (!is_carPosSetted) {
            carController->transform().localPosition = carEntryPosition;
            is_carPosSetted = true;
        }
    }
    car->SetActive(true);
    Activate(vehiclePlayerProperties.playerCam, true);
    if (carCamera) carCamera->SetTarget(carController.get());
    Activate(vehiclePlayerProperties.playerUiCanvas, true);
    if (uiManager && uiManager->gameplaySceneUi.getInCarBtn)
        uiManager->gameplaySceneUi.getInCarBtn->gameObject()->SetActive(false);
    SetMapPresence(car, true);
    ShowOnMinimap(minimapRenderer_Rcc, car);
    if (minimapRoutes) minimapRoutes->SetStartingPoint(car);
}

void PlayerSwitchController::SwitchToCharacter() {
    currentPlayerState = PlayerState::Character;
    GameObject* hero = characterPlayerProperties.player.get();
    if (!hero) return;
    // The car stays where it was left, engine off.
    if (carController) carController->KillEngine();
    Activate(vehiclePlayerProperties.playerCam, false);
    Activate(vehiclePlayerProperties.playerUiCanvas, false);
    SetMapPresence(vehiclePlayerProperties.player.get(), false);

    hero->SetActive(true);
    Activate(characterPlayerProperties.playerCam, true);
    Activate(characterPlayerProperties.playerUiCanvas, true);
    hero->transform.SetParent(&transform(), true);
    SetMapPresence(hero, true);
    ShowOnMinimap(MinimapRenderer_Invector, hero);
    if (minimapRoutes) minimapRoutes->SetStartingPoint(hero);
}

void PlayerSwitchController::Describe(TypeInfo<PlayerSwitchController>& t) {
    t.Field("currentPlayerState", &PlayerSwitchController::currentPlayerState);
    t.Field("minimapRenderer_Rcc", &PlayerSwitchController::minimapRenderer_Rcc);
    t.Field("MinimapRenderer_Invector", &PlayerSwitchController::MinimapRenderer_Invector);
    t.Field("minimapRoutes", &PlayerSwitchController::minimapRoutes);
    t.Field("uiManager", &PlayerSwitchController::uiManager);
    t.Field("carController", &PlayerSwitchController::carController);
    t.Field("carCamera", &PlayerSwitchController::carCamera);
    t.Field("vehiclePlayerProperties", &PlayerSwitchController::vehiclePlayerProperties);
    t.Field("onCarEnterEvent", &PlayerSwitchController::onCarEnterEvent);
    t.Field("onCarExitEvent", &PlayerSwitchController::onCarExitEvent);
    t.Field("characterPlayerProperties", &PlayerSwitchController::characterPlayerProperties);
    t.Field("is_carPosSetted", &PlayerSwitchController::is_carPosSetted);
    t.Field("carEntryPosition", &PlayerSwitchController::carEntryPosition);

    t.Method("GetIn_Car", &PlayerSwitchController::GetIn_Car);
    t.Method("GetOut_Car", &PlayerSwitchController::GetOut_Car);
    t.Method("SetRcc_Player", &PlayerSwitchController::SetRcc_Player);
}

DP_COMPONENT(PlayerSwitchController);

} // namespace dp
