#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <glm/vec3.hpp>
#include "level/Ride.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class DestinationManager;
class LevelManager;
class LocationManager;

// The open world's rides, one after another from named places of the city: each ride puts a waiting
// passenger's spot at a pick-up place and a drop point at another, books the scene's ride to the drop point,
// routes the taxi to the pick-up through the map places and, once the passenger is aboard, to the drop point.
// Bound to the open-world levels' start hooks, so every paid drop-off (which starts the level again) brings
// the next ride.
class OpenWorldRides : public Component {
public:
    Ref<LocationManager> locationManager;
    Ref<LevelManager> levelManager;
    Ref<DestinationManager> destinationManager; // on the taxi: told where this ride ends
    std::vector<std::string> pickUpPlaces;      // place names of the location manager, taken in turn
    std::vector<std::string> dropPlaces;
    std::string spotPrefab = "world/PickUpSpot";
    std::string dropPrefab = "world/DropSpot";
    std::string hailText = "Taxi! Over here!"; // the waiting passenger's call, in the banner
    std::string welcomeText;                   // in the instruction panel before the first ride
    int32_t fareBase = 0;                      // what every fare pays
    float farePerMetre = 0;                    // and what it adds a metre of the way, along the road grid
    int32_t rideIndex = 0;                     // rides started in this run
    Ref<GameObject> currentSpot;
    Ref<GameObject> currentDrop;
    std::string currentPickUp;
    std::string currentDropOff;
    bool is_dropAnnounced = false;
    int32_t currentFare = 0; // what the ride under way pays at its drop-off

    void StartNextRide();
    // The fare from a pick-up to a drop-off: the base and the metres between them along the grid's roads
    // (east-west plus north-south), rounded to a whole coin.
    static int32_t Fare(int32_t base, float perMetre, glm::vec3 from, glm::vec3 to);
    static void Describe(TypeInfo<OpenWorldRides>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GameObject* PlacePoint(const std::string& name) const;
    bool SetUpRide(const GameObject& from, const GameObject& to);
    GameObject* Spawn(const std::string& prefab, const GameObject& place, const char* name);
    void RouteToPickUp(const GameObject& place);
    void WireHail(GameObject& spot);
    void Book();
    Ride::Booking booking;
};

} // namespace dp
