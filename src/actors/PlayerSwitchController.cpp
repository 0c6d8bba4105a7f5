/*
 * Moves control between the hero on foot and the car by switching one body's camera, canvas and
 * minimap parts off and the other's on. OnStart applies the starting state; later the E key,
 * polled in OnUpdate, and the get-in and get-out calls end in SwitchToVehicle or
 * SwitchToCharacter. Getting in hides the hero and parents him to the car, and that parent link
 * tells the way back that he needs a place to stand. Getting out can be refused: his capsule is
 * swept to the car's left, right and back, and if all are blocked the state returns to Vehicle.
 */
#include "actors/PlayerSwitchController.h"
#include <algorithm>
#include "actors/CarAudio.h"
#include "actors/FootstepAudio.h"
#include "actors/StreetSounds.h"
#include "actors/VehiclePlayerManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/Cutscene.h"
#include "platform/packages/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"

namespace dp {
namespace {

// An empty reference is passed over, so a body may lack a camera or canvas of its own.
void Activate(const Ref<GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

// Each body carries its own minimap camera and marker; only the live body's are on.
void SetMapPresence(GameObject* body, bool value) {
    if (!body) return;
    if (auto* cam = body->GetComponent<MinimapCamera>()) cam->SetEnabled(value);
    if (auto* item = body->GetComponent<MapItem>()) item->SetEnabled(value);
}

void ShutDoor(GameObject* car) {
    if (auto* audio = car ? car->GetComponent<CarAudio>() : nullptr) audio->Door();
}

void ShowOnMinimap(const Ref<MinimapView>& view, GameObject* body) {
    if (view && body) view->SetMinimapCamera(body->GetComponent<MinimapCamera>());
}

// As the event system decides a tap: the topmost graphic at the button's middle belongs to the button.
bool CouldPress(const Button& button) {
    if (!button.IsInteractable()) return false;
    const auto* layout = button.GetComponent<RectLayout>();
    if (!layout) return false;
    // Just the middle is tested, so a panel over the centre blocks the button even when its edges
    // are still free.
    const std::vector<PointerHit> hits = EventSystem::RaycastAll(layout->ScreenRect().center());
    // The graphic hit may be a child such as the label, hence the search up through its parents
    // for the button itself.
    return !hits.empty() && hits.front().gameObject->GetComponentInParent<Selectable>() == &button;
}

// The heading of a vector with its height removed. One that points almost straight up or down has
// no heading, and normalizing it would divide by nearly zero, so it yields +Z.
glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return glm::length(v) > 1e-4f ? glm::normalize(v) : glm::vec3(0.0f, 0.0f, 1.0f);
}

// Upright, facing the way given.
void StandAt(GameObject& hero, glm::vec3 feet, glm::vec3 facing) {
    hero.transform.SetPosition(feet);
    hero.transform.SetRotation(glm::quatLookAtLH(Flat(facing), glm::vec3(0.0f, 1.0f, 0.0f)));
}

constexpr float kStepHeight = 0.3f; // kerbs the hero steps over are not in the way
constexpr float kExitGap = 0.25f;   // between the car's side and the hero
constexpr float kMaxDrop = 1.0f;    // deeper than this below the car there is no ground to stand on
constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};

// The hero's capsule standing at `feet`, lifted over kerb height: the centres of its two caps.
struct Capsule {
    glm::vec3 low, high;
    float radius;
};

// Without a capsule collider the hero counts as 0.35 m wide in radius and 1.8 m tall. The cap
// centres then lie 0.65 m and 1.75 m above the feet, so the swept shape spans 0.3 m to 2.1 m.
Capsule CapsuleOf(const GameObject& hero, glm::vec3 feet) {
    float radius = 0.35f, height = 1.8f;
    if (const auto* capsule = hero.GetComponent<CapsuleCollider>()) {
        radius = capsule->radius;
        // A height below two radii would put the upper cap centre under the lower one; at the
        // limit the capsule is a sphere.
        height = std::max(capsule->height, 2 * radius);
    }
    const glm::vec3 low = feet + glm::vec3(0.0f, kStepHeight + radius, 0.0f);
    return {low, low + glm::vec3(0.0f, height - 2 * radius, 0.0f), radius};
}

// The capsule, swept `distance` along `way` from under the car, meets nothing on the way and finds level
// ground where it ends.
bool WayOut(const GameObject& car, const Capsule& c, glm::vec3 way, float distance, glm::vec3& spot) {
    RaycastHit hit;
    // The sweep begins inside the car's own body, which is why the car is handed to both casts.
    if (Physics::CapsuleCast(c.low, c.high, c.radius, way, distance, hit, &car)) return false;
    const glm::vec3 above = c.low + way * distance;
    // The ray starts at the lower cap's centre, so its length first covers the kerb lift and the
    // radius. With a radius of 0.35 it is 1.65 m long and ends 1 m below the height of the feet.
    if (!Physics::Raycast(above, kDown, hit, kStepHeight + c.radius + kMaxDrop, kAllLayers, &car))
        return false;
    // The upward part of a unit normal is the cosine of the slope, so 0.7 accepts ground up to
    // about 45 degrees.
    if (hit.normal.y < 0.7f) return false; // too steep to stand on
    spot = hit.point;
    return true;
}

} // namespace

void PlayerProperties::Describe(Fields& f) {
    f("player", player);
    f("playerCam", playerCam);
    f("playerUiCanvas", playerUiCanvas);
}

// Adds the city and footstep sounds where they are missing, then runs the full switch for the
// configured state, so that cameras, canvases and minimap agree with it from the start.
void PlayerSwitchController::OnStart() {
    if (!GetComponent<CitySounds>()) gameObject()->AddComponent<CitySounds>();
    if (GameObject* hero = characterPlayerProperties.player.get();
        hero && !hero->GetComponent<FootstepAudio>())
        hero->AddComponent<FootstepAudio>();
    // The car stays in the world whichever body is live.
    if (carController) carController->gameObject()->SetActive(true);
    // Has to come before the switch below, which gives this camera its target.
    if (GameObject* cam = vehiclePlayerProperties.playerCam.get()) carCamera = cam->GetComponent<CarCamera>();
    if (currentPlayerState == PlayerState::Vehicle)
        SwitchToVehicle();
    else
        SwitchToCharacter();
}

void PlayerSwitchController::OnUpdate() {
    // The button is brought up to date before the key is read, because KeyMayUse tests it as it is
    // on screen now.
    ShowGetInButton();
    const bool held = IsSwitchHeld();
    // The buttons are touched only when a hold begins or ends, not on every update.
    if (held != switchHeld) HoldSwitchButtons(held);
    if (held || !Input::GetKeyDown("e")) return;
    GameplaySceneUi* ui = uiManager ? &uiManager->gameplaySceneUi : nullptr;
    const bool driving = currentPlayerState == PlayerState::Vehicle;
    if (KeyMayUse(ui ? (driving ? ui->getOutCarBtn : ui->getInCarBtn).get() : nullptr)) SwitchController();
}

bool PlayerSwitchController::KeyMayUse(Button* button) const {
    if (button) return CouldPress(*button);
    // No button to go by: on foot the car must still be within reach.
    return currentPlayerState == PlayerState::Vehicle || IsCarInReach();
}

bool PlayerSwitchController::IsCarInReach() const {
    const GameObject* hero = characterPlayerProperties.player.get();
    const GameObject* car = vehiclePlayerProperties.player.get();
    // While driving, the hero is inactive, so the car does not count as in reach.
    if (!hero || !car || !hero->activeInHierarchy() || !car->activeInHierarchy()) return false;
    // A trigger's word is enough by itself, whatever the measured distance.
    if (carInReach) return true;
    if (getInReach <= 0) return false;
    const CarBody body = VehiclePlayerManager::BodyOf(*car);
    // Measures from the hero to the car's box in the car's own space, so its heading does not
    // matter. With half sizes (1, 0.75, 2.5) and the hero at (3, 0, 3.5) from the centre, the
    // excess is (2, 0, 1), about 2.24, which is within the default 3. Inside the box the excess is
    // zero.
    const glm::vec3 local = car->transform.InverseTransformPoint(hero->transform.position()) - body.centre;
    const glm::vec3 outside = glm::max(glm::abs(local) - body.half, glm::vec3(0.0f));
    return glm::length(outside) <= getInReach;
}

bool PlayerSwitchController::IsSwitchHeld() const {
    if (Cutscene::OwnsCamera()) return true;
    const GameObject* car = vehiclePlayerProperties.player.get();
    const auto* ride = car ? car->GetComponent<VehiclePlayerManager>() : nullptr;
    return ride && ride->IsRideCutscenePlaying();
}

void PlayerSwitchController::HoldSwitchButtons(bool held) {
    // Recorded before the check for a UI, so that without one the change is still noted and
    // OnUpdate does not call again.
    switchHeld = held;
    if (!uiManager) return;
    for (Button* b :
         {uiManager->gameplaySceneUi.getInCarBtn.get(), uiManager->gameplaySceneUi.getOutCarBtn.get()})
        if (b) b->SetInteractable(!held);
}

void PlayerSwitchController::TellCarDriverAboard(GameObject* car, bool aboard) {
    if (auto* ride = car ? car->GetComponent<VehiclePlayerManager>() : nullptr) ride->SetDriverAboard(aboard);
}

// Follows the hero's reach while he is on foot, so it is there again after every get-out.
void PlayerSwitchController::ShowGetInButton() {
    if (!uiManager || !uiManager->gameplaySceneUi.getInCarBtn) return;
    GameObject* button = uiManager->gameplaySceneUi.getInCarBtn->gameObject();
    // Only a difference leads to SetActive, so an unchanged button is left alone from one update
    // to the next.
    const bool show = currentPlayerState == PlayerState::Character && IsCarInReach();
    if (button->activeSelf() != show) button->SetActive(show);
}

// The switch comes first, so listeners of the hook already find the state set to Vehicle.
void PlayerSwitchController::GetIn_Car() {
    SwitchToVehicle();
    ShutDoor(vehiclePlayerProperties.player.get());
    onCarEnterEvent.Invoke();
}

void PlayerSwitchController::GetOut_Car() {
    SwitchToCharacter();
    // No room to get out: still driving, so nothing was left.
    if (currentPlayerState != PlayerState::Character) return;
    ShutDoor(vehiclePlayerProperties.player.get());
    onCarExitEvent.Invoke();
}

// Replaces the car and its controller together; otherwise engine and brake calls would still go to
// the old one. A null argument empties both. This does not switch bodies or retarget the chase
// camera, which SwitchToVehicle does on the next entry.
void PlayerSwitchController::SetRcc_Player(GameObject* _ref) {
    Log::Info("SetRcc_Player up");
    // The car left behind has nobody at its wheel any more.
    if (vehiclePlayerProperties.player.get() != _ref)
        TellCarDriverAboard(vehiclePlayerProperties.player.get(), false);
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
    // The hidden hero rides along with the car.
    if (hero.player) hero.player->transform.SetParent(&car->transform, true);
    SetMapPresence(hero.player.get(), false);

    if (carController) {
        carController->StartEngine();
        carController->SetEnabled(true);
        // Done on one entry only; later entries find the car where it was parked. Setting the flag
        // beforehand keeps the car at its own place on the first entry too.
        if (!is_carPosSetted) {
            carController->transform().localPosition = carEntryPosition;
            is_carPosSetted = true;
        }
    }
    car->SetActive(true);
    CarryArrow(car);
    Activate(vehiclePlayerProperties.playerCam, true);
    // Set on each entry, since SetRcc_Player may have changed the car in the meantime.
    if (carCamera) carCamera->SetTarget(carController.get());
    Activate(vehiclePlayerProperties.playerUiCanvas, true);
    // Hidden at once instead of waiting for the next OnUpdate.
    if (uiManager && uiManager->gameplaySceneUi.getInCarBtn)
        uiManager->gameplaySceneUi.getInCarBtn->gameObject()->SetActive(false);
    SetMapPresence(car, true);
    ShowOnMinimap(minimapRenderer_Rcc, car);
    if (minimapRoutes) minimapRoutes->SetStartingPoint(car);
    TellCarDriverAboard(car, true);
}

void PlayerSwitchController::SwitchToCharacter() {
    currentPlayerState = PlayerState::Character;
    GameObject* hero = characterPlayerProperties.player.get();
    if (!hero) return;
    GameObject* car = vehiclePlayerProperties.player.get();
    // False when OnStart sets up a hero who is not the car's child; he then keeps his position and
    // no exit is searched for.
    const bool riding = car && hero->transform.parent() == &car->transform;
    glm::vec3 spot(0.0f);
    // Searched before anything else is switched, so a refusal has only the state to put back.
    if (riding && !FindExitSpot(*car, *hero, spot)) {
        Log::Warning("No room beside the car to get out.");
        currentPlayerState = PlayerState::Vehicle;
        return;
    }
    // The car stays where it was left, engine off and braked so that it does not roll away on its own.
    if (carController) {
        carController->KillEngine();
        carController->SetParkingBrake(true);
    }
    Activate(vehiclePlayerProperties.playerCam, false);
    Activate(vehiclePlayerProperties.playerUiCanvas, false);
    SetMapPresence(vehiclePlayerProperties.player.get(), false);

    hero->SetActive(true);
    Activate(characterPlayerProperties.playerCam, true);
    Activate(characterPlayerProperties.playerUiCanvas, true);
    // Taken off the car before he is placed, or the car's movement would go on carrying him.
    hero->transform.SetParent(&transform(), true);
    if (riding) StandAt(*hero, spot, car->transform.forward());
    CarryArrow(hero);
    SetMapPresence(hero, true);
    ShowOnMinimap(MinimapRenderer_Invector, hero);
    if (minimapRoutes) minimapRoutes->SetStartingPoint(hero);
    TellCarDriverAboard(car, false);
}

bool PlayerSwitchController::FindExitSpot(const GameObject& car, const GameObject& hero,
                                          glm::vec3& spot) const {
    const CarBody body = VehiclePlayerManager::BodyOf(car);
    const Transform& t = car.transform;
    const glm::vec3 middle = t.TransformPoint(body.centre);
    RaycastHit hit;
    // Finds the ground under the car, reaching 2 m below its box. If nothing is hit, the bottom of
    // the box stands in for it.
    const float ground = Physics::Raycast(middle, kDown, hit, body.half.y + 2.0f, kAllLayers, &car)
                             ? hit.point.y
                             : middle.y - body.half.y;
    const Capsule capsule = CapsuleOf(hero, glm::vec3(middle.x, ground, middle.z));
    // Flattened so that a car tilted on a slope still gives level sweeps.
    const glm::vec3 right = Flat(t.right()), back = -Flat(t.forward());
    // Tried in this order, and the first free way wins. Each sweep runs from the car's middle:
    // with a half width of 1 m and a radius of 0.35 it is 1.6 m long, leaving a 0.25 m gap between
    // hero and car.
    const std::pair<glm::vec3, float> ways[] = {
        {-right, body.half.x}, {right, body.half.x}, {back, body.half.z}};
    for (const auto& [way, extent] : ways)
        if (WayOut(car, capsule, way, extent + kExitGap + capsule.radius, spot)) return true;
    return false;
}

// One arrow serves both bodies, so each switch moves it under the live one and sets its scale
// anew.
void PlayerSwitchController::CarryArrow(GameObject* body) {
    if (!guideArrow || !body) return;
    guideArrow->transform.SetParent(&body->transform, false);
    // Over the car it reads from the chase camera; over the hero, whose camera is nearer, it is kept smaller
    // so that it does not fill the view.
    const bool onFoot = body == characterPlayerProperties.player.get();
    guideArrow->transform.localScale = glm::vec3(onFoot ? arrowScaleOnFoot : 1.0f);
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
    t.Field("getInReach", &PlayerSwitchController::getInReach);
    t.Field("guideArrow", &PlayerSwitchController::guideArrow);
    t.Field("arrowScaleOnFoot", &PlayerSwitchController::arrowScaleOnFoot);

    // Get-in and get-out are registered in the forms that also sound the door and invoke the
    // hooks.
    t.Method("GetIn_Car", &PlayerSwitchController::GetIn_Car);
    t.Method("GetOut_Car", &PlayerSwitchController::GetOut_Car);
    t.Method("SetRcc_Player", &PlayerSwitchController::SetRcc_Player);
    t.Method("SetCarInReach", &PlayerSwitchController::SetCarInReach);
}

DP_COMPONENT(PlayerSwitchController);

} // namespace dp
