#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class CarController;
class ClothingRenderer;
class Cutscene;
class GameplaySceneManager;
class LevelManager;
class Rigidbody;

enum class RideStatus : int32_t { pending = 0, booked = 1 };

// A car's body as a box in the car's own space (+x its right, +z its front).
struct CarBody {
    glm::vec3 centre{0.0f, 0.3f, 0.0f};
    glm::vec3 half{0.9f, 0.35f, 2.1f};
};

// The taxi's side of a ride, on the car body itself: parks the car in a spot it drives into, offers the
// door, plays the pick-up and drop cutscenes and reports the outcome to the level manager.
class VehiclePlayerManager : public Component {
public:
    Ref<LevelManager> levelManager;
    Ref<GameplaySceneManager> gameManager;
    Ref<CarController> carController;
    RideStatus rideStatus = RideStatus::pending;
    Ref<GameObject> passengerPickUpCutscene;
    Ref<GameObject> passengerDroppingCutscene;
    Ref<GameObject> currentCutscene;
    Ref<Rigidbody> rigidbody;
    bool is_inParkingSlot = false;
    bool is_vehicleStopped = false;
    Ref<GameObject> tempTrigger;
    Ref<GameObject> body;
    glm::vec3 normalPos{0.0f};
    Ref<ClothingRenderer> femaleBottomSkinnedMeshRenderer;
    Ref<ClothingRenderer> femaleTopSkinnedMeshRenderer;
    // Someone is at the wheel: the switch controller says so on every switch. The door is offered, and a
    // ride's cutscene hands the car back with its engine running, only to a driver.
    bool is_driverAboard = false;
    // The passenger in her seat, and the figures that walk her in and out in the cutscenes. Each walk is
    // fitted to this car's door when the door opens, so she never walks through a body of another size.
    Ref<GameObject> seatedPassenger;
    Ref<GameObject> pickUpWalker;
    Ref<GameObject> dropWalker;

    void PlayPassengerPickDropCutscene();
    void StopVehicle();
    void SetDragForce();
    void RemoveDragForce();
    void inParkingSlot(bool _condition);
    void StopCutscene();
    void SetDriverAboard(bool aboard);
    // The horn button: the car's horn sounds while it is driven.
    void SoundHorn();
    // The passenger is getting in or out: from the door press until the cutscene's length has passed.
    bool IsRideCutscenePlaying() const;

    // Where a passenger stands to get in, in the car's own space: her feet at `feetHeight`, just clear of the
    // body's side on her seat's side, level with the seat.
    glm::vec3 DoorPoint(float feetHeight) const;

    // The body of a car from its box collider (which the chosen car's body sets); a car without one counts
    // as an ordinary saloon.
    static CarBody BodyOf(const GameObject& car);
    // The cutscene a holder plays: the one on its first child. Null when there is none.
    static Cutscene* CutsceneOf(const GameObject* holder);
    // Both stored names of the open world count: the home scene stores "open world mode".
    static bool IsOpenWorld(const std::string& mode);
    static void Describe(TypeInfo<VehiclePlayerManager>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void ParkIn(GameObject& spot);
    // The door button shows while a driver has the car standing in a bay and no ride cutscene plays.
    void OfferDoor();
    // Ends the pick-up's walk, or starts the drop's, at the door of the body the car has now.
    void FitWalkToDoor(Cutscene& cutscene, bool drop);
};

} // namespace dp
