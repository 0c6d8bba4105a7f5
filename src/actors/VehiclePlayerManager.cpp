/*
 * Carries a ride's stop through a chain of callbacks. Entering a parking spot's trigger brakes the
 * car, sets it in the bay and offers the door; the door press starts a cutscene; a delayed
 * StopCutscene then gives the car back and tells the ride what happened. `rideStatus` decides
 * which half is next: pending means the coming press picks the passenger up, booked means it drops
 * her. The door button follows the parked flag, the driver flag and the waiting StopCutscene call,
 * so OfferDoor has to run after a change to one of them.
 */
#include "actors/VehiclePlayerManager.h"
#include <algorithm>
#include "actors/CarAudio.h"
#include "core/GameDataManager.h"
#include "core/UI.h"
#include "level/GameplaySceneManager.h"
#include "level/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/graphics/Renderers.h"
#include "platform/packages/CarController.h"
#include "platform/packages/Cutscene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dp {
namespace {

// Linear damping while the car brakes, then the value RemoveDragForce puts back once
// kBrakingSeconds have passed.
constexpr float kBrakingDrag = 5.0f;
constexpr float kRollingDrag = 0.01f;
constexpr double kBrakingSeconds = 2.0;
// A passenger at the door: her middle this far out from the body's side (she is about 0.4 m across), and
// never nearer a corner than this along it.
constexpr float kDoorStandOff = 0.35f;
constexpr float kDoorInset = 0.3f;

} // namespace

// The collider's size is a full extent and CarBody holds halves: a box 2 m wide gives half.x = 1.
// Without a box the defaults of CarBody stand.
CarBody VehiclePlayerManager::BodyOf(const GameObject& car) {
    CarBody b;
    if (const auto* box = car.GetComponent<BoxCollider>()) {
        b.centre = box->center;
        b.half = box->size * 0.5f;
    }
    return b;
}

glm::vec3 VehiclePlayerManager::DoorPoint(float feetHeight) const {
    const CarBody b = BodyOf(*gameObject());
    const glm::vec3 seat =
        seatedPassenger ? transform().InverseTransformPoint(seatedPassenger->transform.position()) : b.centre;
    // A seat exactly on the middle line counts as the right side, and so does a car with no seated
    // passenger set.
    const float side = seat.x >= b.centre.x ? 1.0f : -1.0f;
    // The floor of zero keeps the clamp's lower bound from passing its upper one on a body shorter
    // than 0.6 m, where std::clamp would be undefined.
    const float reach = std::max(b.half.z - kDoorInset, 0.0f);
    const float along = std::clamp(seat.z, b.centre.z - reach, b.centre.z + reach);
    return {b.centre.x + side * (b.half.x + kDoorStandOff), feetHeight, along};
}

// Moves one end of the walker's track in place, so it has to run before the cutscene is switched
// on. The other end of the walk stays where the scene put it.
void VehiclePlayerManager::FitWalkToDoor(Cutscene& cutscene, bool drop) {
    GameObject* walker = (drop ? dropWalker : pickUpWalker).get();
    if (!walker) return;
    // The pick-up's walk ends at the door with the move that ends last; the drop's starts there with the
    // move that starts first, and she stands there until it does.
    CutsceneTrack* walk = nullptr;
    // The move is chosen by its times, not by its place in the list; of two with equal times the
    // first found is kept.
    for (CutsceneTrack& t : cutscene.tracks) {
        if (t.kind != CutsceneTrack::Kind::Move || t.target.get() != walker) continue;
        if (!walk || (drop ? t.start < walk->start : t.end > walk->end)) walk = &t;
    }
    if (!walk) {
        Log::Warning("VehiclePlayerManager on " + gameObject()->Path() + ": the " +
                     (drop ? "drop" : "pick-up") + " cutscene does not walk " + walker->Path() +
                     "; the walk is left as it is");
        return;
    }
    // Track positions are the walker's local ones; her feet keep the height the scene gave them.
    const Transform* parent = walker->transform.parent();
    // Goes from the walker's parent space through the world into the car's space; without a parent
    // the local position already is the world one. fromCar is the same way back.
    auto toCar = [&](glm::vec3 p) {
        return transform().InverseTransformPoint(parent ? parent->TransformPoint(p) : p);
    };
    auto fromCar = [&](glm::vec3 p) {
        const glm::vec3 world = transform().TransformPoint(p);
        return parent ? parent->InverseTransformPoint(world) : world;
    };
    glm::vec3& end = drop ? walk->fromPosition : walk->toPosition;
    // Only the height of the old end survives: x and z are replaced by the door's.
    end = fromCar(DoorPoint(toCar(end).y));
    if (drop) walker->transform.localPosition = end;
}

// The child count is checked first because only the first child is looked at; a cutscene further
// down the list is not found.
Cutscene* VehiclePlayerManager::CutsceneOf(const GameObject* holder) {
    if (!holder || holder->transform.childCount() == 0) return nullptr;
    return holder->transform.GetChild(0)->gameObject()->GetComponent<Cutscene>();
}

bool VehiclePlayerManager::IsOpenWorld(const std::string& mode) {
    return mode == "open world" || mode == "open world mode";
}

void VehiclePlayerManager::OnCreate() {
    rigidbody = Ref<Rigidbody>(GetComponent<Rigidbody>());
}

void VehiclePlayerManager::OnStart() {
    carController = Ref<CarController>(GetComponent<CarController>());
    if (!GetComponent<CarAudio>()) gameObject()->AddComponent<CarAudio>();
    // The seated passenger wears what the waiting figures of this run wear.
    if (GameplaySceneManager* gsm = GameplaySceneManager::instance.get()) {
        GameplaySceneManager::Dress(femaleBottomSkinnedMeshRenderer, gsm->currentFemaleBottomMaterial);
        GameplaySceneManager::Dress(femaleTopSkinnedMeshRenderer, gsm->currentFemaleTopMaterial);
    }
    if (body) body->transform.localPosition = normalPos;
}

void VehiclePlayerManager::SoundHorn() {
    if (auto* audio = GetComponent<CarAudio>()) audio->Horn();
}

// While the parked flag is set, further spots are ignored, so an overlapping bay cannot pull the
// car out of the one it stands in.
void VehiclePlayerManager::OnTriggerEnter(Collider& other) {
    GameObject* spot = other.gameObject();
    if (!spot->CompareTag("ParkingSpot") || is_inParkingSlot) return;
    ParkIn(*spot);
}

// Driving out without using the door takes the offer back and lets the next spot park the car
// again.
void VehiclePlayerManager::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->CompareTag("ParkingSpot") || !is_inParkingSlot) return;
    is_inParkingSlot = false;
    OfferDoor();
}

// The parked flag is set before OfferDoor reads it; the spot is remembered so that the door press
// can remove it.
void VehiclePlayerManager::ParkIn(GameObject& spot) {
    is_inParkingSlot = true;
    StopVehicle();
    if (carController) carController->KillEngine();
    const glm::vec3 at = spot.transform.position();
    // The car keeps its own height, so a spot placed above or below the road neither lifts nor
    // sinks it.
    transform().SetPosition({at.x, transform().position().y, at.z});
    transform().localRotation = spot.transform.localRotation;
    OfferDoor();
    if (gameManager) gameManager->can_startLevelTimer = false;
    tempTrigger = Ref<GameObject>(&spot);
}

// Works the button out afresh from the current state, so it can be called at any time and as often
// as needed. Without a game manager or its UI it does nothing.
void VehiclePlayerManager::OfferDoor() {
    if (!gameManager || !gameManager->uiManager) return;
    const bool shown = is_inParkingSlot && is_driverAboard && !IsRideCutscenePlaying();
    if (Button* door = gameManager->uiManager->gameplaySceneUi.doorOpenBtn.get())
        door->gameObject()->SetActive(shown);
}

void VehiclePlayerManager::SetDriverAboard(bool aboard) {
    is_driverAboard = aboard;
    OfferDoor();
}

// The waiting StopCutscene call is itself the record that a cutscene plays; there is no separate
// flag to keep in step. The string must match the one given to Invoke.
bool VehiclePlayerManager::IsRideCutscenePlaying() const {
    return IsInvoking("StopCutscene");
}

// Calls made while the car is still braking are ignored: they neither lengthen the two seconds nor
// queue a second release.
void VehiclePlayerManager::StopVehicle() {
    if (is_vehicleStopped) return;
    SetDragForce();
    Invoke("RemoveDragForce", kBrakingSeconds);
    is_vehicleStopped = true;
}

void VehiclePlayerManager::SetDragForce() {
    if (rigidbody) rigidbody->linearDamping = kBrakingDrag;
}

// Clearing the flag here is what lets StopVehicle brake again.
void VehiclePlayerManager::RemoveDragForce() {
    if (rigidbody) rigidbody->linearDamping = kRollingDrag;
    is_vehicleStopped = false;
}

void VehiclePlayerManager::inParkingSlot(bool _condition) {
    is_inParkingSlot = _condition;
}

void VehiclePlayerManager::PlayPassengerPickDropCutscene() {
    // The door is for a driver in a bay, once a stop: a press that reaches here otherwise changes nothing.
    if (!is_driverAboard || IsRideCutscenePlaying()) {
        Log::Warning("VehiclePlayerManager on " + gameObject()->Path() + ": " +
                     (is_driverAboard ? "the passenger is already on the way" : "nobody is driving the car") +
                     "; the door stays shut");
        return;
    }
    // A booked ride has its passenger aboard, so this press lets her out. Two stops run pending,
    // pick-up, booked, then booked, drop, pending.
    const bool drop = rideStatus == RideStatus::booked;
    GameObject* holder = (drop ? passengerDroppingCutscene : passengerPickUpCutscene).get();
    Cutscene* cutscene = CutsceneOf(holder);
    // Checked before anything changes, so the player keeps the door and the game as they were.
    if (!cutscene) {
        Log::Error("VehiclePlayerManager on " + gameObject()->Path() + ": the " +
                   (drop ? "drop" : "pick-up") + " cutscene holder " +
                   (holder ? holder->Path() : std::string("(not set)")) +
                   " has no first child carrying a cutscene; the ride does not go on");
        return;
    }
    FitWalkToDoor(*cutscene, drop);
    if (gameManager && gameManager->uiManager)
        SetPanel(gameManager->uiManager->gameplaySceneUi.busyLoadingPanel, true);
    if (levelManager) levelManager->RemoveDestinations();
    // A parking spot serves one stop only.
    if (tempTrigger) Destroy(tempTrigger.get());
    currentCutscene = Ref<GameObject>(holder);
    // The status turns over when the cutscene starts, not when it ends, so StopCutscene finds
    // booked after a pick-up and pending after a drop.
    rideStatus = drop ? RideStatus::pending : RideStatus::booked;
    holder->SetActive(true);
    if (drop) LevelManager::StopCountdown();
    // Has to come before OfferDoor, which hides the button because this call is waiting.
    Invoke("StopCutscene", cutscene->Duration());
    OfferDoor();
}

// Clears the parked flag itself instead of counting on a trigger exit, since the door press has
// destroyed the spot. The engine starts before the ride is told, in both outcomes.
void VehiclePlayerManager::StopCutscene() {
    is_inParkingSlot = false;
    OfferDoor();
    // The car goes on only with its driver aboard; left empty, it stays parked with its engine off.
    if (carController && is_driverAboard) carController->StartEngine();
    if (currentCutscene) currentCutscene->SetActive(false);
    // Booked here means the pick-up has just played. Without a drop point the ride is not told
    // that she is aboard, and no destination is set.
    if (rideStatus == RideStatus::booked) {
        GameplaySceneManager* gsm = GameplaySceneManager::instance.get();
        GameObject* finish = gsm ? gsm->ride.dropPoint.get() : nullptr;
        if (!finish) {
            Log::Warning("VehiclePlayerManager on " + gameObject()->Path() +
                         ": no finish trigger to drive to");
            return;
        }
        finish->SetActive(true);
        if (levelManager) levelManager->SetDestination(finish);
        gsm->ride.Aboard();
        return;
    }
    // What the drop-off pays is the booking plan's: the story passes its level, the open world pays the fare.
    if (GameplaySceneManager* gsm = GameplaySceneManager::instance.get()) gsm->ride.Drop();
}

// "StopCutscene" and "RemoveDragForce" are also the strings this class hands to Invoke and
// IsInvoking, so a renamed method has to change in each of those places.
void VehiclePlayerManager::Describe(TypeInfo<VehiclePlayerManager>& t) {
    t.Field("levelManager", &VehiclePlayerManager::levelManager);
    t.Field("gameManager", &VehiclePlayerManager::gameManager);
    t.Field("carController", &VehiclePlayerManager::carController);
    t.Field("rideStatus", &VehiclePlayerManager::rideStatus);
    t.Field("passengerPickUpCutscene", &VehiclePlayerManager::passengerPickUpCutscene);
    t.Field("passengerDroppingCutscene", &VehiclePlayerManager::passengerDroppingCutscene);
    t.Field("currentCutscene", &VehiclePlayerManager::currentCutscene);
    t.Field("rigidbody", &VehiclePlayerManager::rigidbody);
    t.Field("is_inParkingSlot", &VehiclePlayerManager::is_inParkingSlot);
    t.Field("is_vehicleStopped", &VehiclePlayerManager::is_vehicleStopped);
    t.Field("tempTrigger", &VehiclePlayerManager::tempTrigger);
    t.Field("body", &VehiclePlayerManager::body);
    t.Field("normalPos", &VehiclePlayerManager::normalPos);
    t.Field("femaleBottomSkinnedMeshRenderer", &VehiclePlayerManager::femaleBottomSkinnedMeshRenderer);
    t.Field("femaleTopSkinnedMeshRenderer", &VehiclePlayerManager::femaleTopSkinnedMeshRenderer);
    t.Field("is_driverAboard", &VehiclePlayerManager::is_driverAboard);
    t.Field("seatedPassenger", &VehiclePlayerManager::seatedPassenger);
    t.Field("pickUpWalker", &VehiclePlayerManager::pickUpWalker);
    t.Field("dropWalker", &VehiclePlayerManager::dropWalker);

    t.Method("SoundHorn", &VehiclePlayerManager::SoundHorn);
    t.Method("PlayPassengerPickDropCutscene", &VehiclePlayerManager::PlayPassengerPickDropCutscene);
    t.Method("StopVehicle", &VehiclePlayerManager::StopVehicle);
    t.Method("SetDragForce", &VehiclePlayerManager::SetDragForce);
    t.Method("RemoveDragForce", &VehiclePlayerManager::RemoveDragForce);
    t.Method("inParkingSlot", &VehiclePlayerManager::inParkingSlot);
    t.Method("StopCutscene", &VehiclePlayerManager::StopCutscene);
}

DP_COMPONENT(VehiclePlayerManager);

} // namespace dp
