/*
 * Runs an endless round of passenger rides between named places of the open world. StartNextRide
 * picks a pick-up and a drop place by the ride counter, SetUpRide spawns both stops, sets the fare
 * and books the scene's shared ride, and the map and the level's first destination are then
 * pointed at the pick-up. The booking's two callbacks carry the ride on: boarding turns the map to
 * the drop place, and the drop-off pays the fare and asks the level manager for what comes next.
 * OnDisable gives the booking up and OnEnable takes it back if it is still this ride's.
 */
#include "actors/OpenWorldRides.h"
#include <cmath>
#include "actors/TriggerManager.h"
#include "level/DestinationManager.h"
#include "level/GameplaySceneManager.h"
#include "level/LevelManager.h"
#include "level/LocationManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"

namespace dp {

// The loop runs to the end, so the last of several places with the same name wins. A place whose
// point is empty is reported like an unknown name. The caller must have checked locationManager,
// as StartNextRide does.
GameObject* OpenWorldRides::PlacePoint(const std::string& name) const {
    GameObject* point = nullptr;
    for (const LocationData& location : locationManager->locations)
        if (location.locationName == name) point = location.locationPoint.get();
    if (!point) Log::Error("OpenWorldRides on " + gameObject()->Path() + ": no place named '" + name + "'");
    return point;
}

void OpenWorldRides::StartNextRide() {
    if (!locationManager || pickUpPlaces.empty() || dropPlaces.empty()) {
        Log::Error("OpenWorldRides on " + gameObject()->Path() + " has no places to give rides between");
        return;
    }
    const size_t k = static_cast<size_t>(rideIndex);
    // Both lists wrap round separately. With 3 pick-ups and 2 drops, ride index 4 goes from
    // pick-up 1 to drop 0.
    const std::string pickUp = pickUpPlaces[k % pickUpPlaces.size()];
    std::string dropOff = dropPlaces[k % dropPlaces.size()];
    // A ride needs two different places, so a clash takes the next drop in the list; this relies
    // on neighbouring entries having different names.
    if (dropOff == pickUp) dropOff = dropPlaces[(k + 1) % dropPlaces.size()];
    GameObject* from = PlacePoint(pickUp);
    GameObject* to = PlacePoint(dropOff);
    // Both places are looked up before this test, so two bad names are both logged. Leaving here
    // keeps rideIndex as it was, and the next call tries the same pair again.
    if (!from || !to || !SetUpRide(*from, *to)) return;
    currentPickUp = pickUp;
    currentDropOff = dropOff;
    // Cleared for the new ride, or its boarding would not turn the map to the drop place.
    is_dropAnnounced = false;
    // Has to come before the increment below, which ends the first ride's index of 0. The log line
    // after it therefore counts rides from 1.
    if (rideIndex == 0 && !welcomeText.empty() && GameplaySceneManager::instance)
        GameplaySceneManager::instance->ShowInstructionPanel(welcomeText);
    ++rideIndex;
    Log::Info("Open world ride " + std::to_string(rideIndex) + ": " + pickUp + " to " + dropOff);
    locationManager->SetLocationFromMap(pickUp);
    RouteToPickUp(*from);
}

// A waiting passenger's bay at one place and a drop point, hidden until the pick-up, at the other.
bool OpenWorldRides::SetUpRide(const GameObject& from, const GameObject& to) {
    // Whatever is left of an earlier ride goes: each bay serves one stop.
    if (currentSpot) Destroy(currentSpot.get());
    if (currentDrop) Destroy(currentDrop.get());
    currentSpot = Ref<GameObject>(Spawn(spotPrefab, from, "PickUp"));
    currentDrop = Ref<GameObject>(Spawn(dropPrefab, to, "DropOff"));
    // If just one of the two was made, it stays referenced and the next SetUpRide destroys it.
    if (!currentSpot || !currentDrop) return false;
    currentDrop->SetActive(false);
    currentFare = Fare(fareBase, farePerMetre, from.transform.position(), to.transform.position());
    WireHail(*currentSpot);
    // Book hands over currentDrop, so the drop point must have been spawned by now.
    Book();
    if (destinationManager) {
        // The list is replaced, not added to, so the new drop point is its one entry and index 0
        // is the right one.
        destinationManager->destinations = {to.transform.position()};
        destinationManager->currentDestinationIndex = 0;
        destinationManager->SetEnabled(true);
    }
    return true;
}

GameObject* OpenWorldRides::Spawn(const std::string& prefab, const GameObject& place, const char* name) {
    std::string error;
    // The new object goes into this component's own scene; a failure is logged here, so callers
    // need only test for null.
    GameObject* go = InstantiatePrefab(prefab, gameObject()->scene(), error);
    if (!go) {
        Log::Error("OpenWorldRides on " + gameObject()->Path() + ": " + error);
        return nullptr;
    }
    go->name = name;
    go->transform.SetPosition(place.transform.position());
    go->transform.SetRotation(place.transform.rotation());
    return go;
}

// A prefab made at run time cannot name the scene's objects, so the passenger's hail is wired here.
void OpenWorldRides::WireHail(GameObject& spot) {
    auto* hail = spot.GetComponentInChildren<TriggerManager>(true);
    if (!hail || hailText.empty()) return;
    // The listener carries its own copy of the text and looks the scene manager up when it fires,
    // so it depends on neither this component nor a manager that has since gone.
    hail->onEnterEvent.AddListener([text = hailText] {
        if (GameplaySceneManager::instance) GameplaySceneManager::instance->ShowInstructionBanner(text);
    });
}

// The level's first destination follows the ride, so its marker and route stand at the pick-up.
void OpenWorldRides::RouteToPickUp(const GameObject& place) {
    if (!levelManager || levelManager->currentDestinations.empty()) return;
    // A reference, so the level's own entry is changed. It must be written before the calls below,
    // which set the level going to it.
    DestinationData& first = levelManager->currentDestinations[0];
    first.position = place.transform.position();
    first.rotation = glm::vec3(0.0f);
    // A negative index means no destination is selected yet, so one is selected; otherwise the one
    // in play is refreshed in place.
    if (levelManager->currentDestinationIndex < 0)
        levelManager->SelectNextDestination();
    else
        levelManager->SetPatientPoint();
}

void OpenWorldRides::OnEnable() {
    // Switched back on mid-ride, it hears of its ride again.
    GameplaySceneManager* gsm = GameplaySceneManager::instance.get();
    // All three must hold: a drop point exists, the scene's ride still carries this booking's
    // number, and no listener is in place. If another booking has been made in between, the
    // numbers differ and this component keeps out.
    if (currentDrop && gsm && gsm->ride.booking == booking.number && !booking.aboardListener) Book();
}

void OpenWorldRides::OnDisable() {
    if (GameplaySceneManager::instance) GameplaySceneManager::instance->ride.Release(booking);
}

// The scene's ride goes to this ride's drop point: once the passenger is aboard the map and the arrow lead
// there, and the drop-off pays the fare and brings the next ride.
void OpenWorldRides::Book() {
    GameplaySceneManager* gsm = GameplaySceneManager::instance.get();
    if (!gsm) return;
    // Released before `booking` is overwritten, since the old record is what Release needs to find
    // the earlier listeners.
    gsm->ride.Release(booking);
    booking = gsm->ride.BookFor(
        currentDrop.get(),
        [self = Ref<OpenWorldRides>(this)] {
            // The flag limits the map change to once a ride, even when OnEnable has booked the
            // same ride again.
            if (!self || self->is_dropAnnounced || !self->locationManager) return;
            self->is_dropAnnounced = true;
            self->locationManager->SetLocationFromMap(self->currentDropOff);
        },
        [self = Ref<OpenWorldRides>(this)] {
            if (!self || !self->levelManager) return;
            // Paid first, because setting up another ride overwrites currentFare.
            self->levelManager->PayFareOf(self->currentFare);
            self->levelManager->SelectRandomLevel();
        });
}

int32_t OpenWorldRides::Fare(int32_t base, float perMetre, glm::vec3 from, glm::vec3 to) {
    // Distance along the two ground axes added up, as along a street grid; height does not count.
    // From (0, 0, 0) to (30, 5, -40) is 70 metres, so a base of 50 at 0.5 per metre gives 50 + 35
    // = 85.
    const float metres = std::abs(to.x - from.x) + std::abs(to.z - from.z);
    // Only the distance part is rounded, to the nearest whole number with halves away from zero:
    // 2.5 becomes 3.
    return base + static_cast<int32_t>(std::lround(perMetre * metres));
}

// The booking is not listed among the fields; Book fills it at run time.
void OpenWorldRides::Describe(TypeInfo<OpenWorldRides>& t) {
    t.Field("locationManager", &OpenWorldRides::locationManager);
    t.Field("levelManager", &OpenWorldRides::levelManager);
    t.Field("destinationManager", &OpenWorldRides::destinationManager);
    t.Field("pickUpPlaces", &OpenWorldRides::pickUpPlaces);
    t.Field("dropPlaces", &OpenWorldRides::dropPlaces);
    t.Field("spotPrefab", &OpenWorldRides::spotPrefab);
    t.Field("dropPrefab", &OpenWorldRides::dropPrefab);
    t.Field("hailText", &OpenWorldRides::hailText);
    t.Field("welcomeText", &OpenWorldRides::welcomeText);
    t.Field("fareBase", &OpenWorldRides::fareBase);
    t.Field("farePerMetre", &OpenWorldRides::farePerMetre);
    t.Field("rideIndex", &OpenWorldRides::rideIndex);
    t.Field("currentSpot", &OpenWorldRides::currentSpot);
    t.Field("currentDrop", &OpenWorldRides::currentDrop);
    t.Field("currentPickUp", &OpenWorldRides::currentPickUp);
    t.Field("currentFare", &OpenWorldRides::currentFare);
    t.Field("currentDropOff", &OpenWorldRides::currentDropOff);
    t.Field("is_dropAnnounced", &OpenWorldRides::is_dropAnnounced);
    t.Method("StartNextRide", &OpenWorldRides::StartNextRide);
}

DP_COMPONENT(OpenWorldRides);

} // namespace dp
