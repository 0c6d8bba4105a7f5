/*
 * Routes the player to a place chosen by name. SetLocationFromMap copies the matching entry into
 * currentLocation and hands its point to SetDestination, which gives the same object to the
 * minimap route and the arrow; RemoveDestinations clears both. The minimap, the scene manager and
 * the arrow are each optional and skipped when absent.
 */
#include "level/LocationManager.h"
#include "level/ArrowRotation.h"
#include "level/GameplaySceneManager.h"
#include "platform/packages/Minimap.h"

namespace dp {

void LocationData::Describe(Fields& f) {
    f("locationName", locationName);
    f("locationPoint", locationPoint);
    f("position", position);
    f("rotation", rotation);
    f("destinationEvent", destinationEvent);
}

void LocationManager::SetLocationFromMap(const std::string& name) {
    // The loop does not stop at a match, so of two entries with the same name the later one wins.
    for (const LocationData& location : locations)
        if (location.locationName == name) currentLocation = location;
    // Nothing picked yet and no match: there is nowhere to route to.
    if (!currentLocation.locationPoint) return;
    SetDestination(currentLocation.locationPoint.get());
    if (gameplaySceneManager) gameplaySceneManager->ShowInstructionBanner("Location Setted to " + name);
}

void LocationManager::SetDestination(GameObject* point) {
    // A null point changes nothing; an existing route is cleared through RemoveDestinations.
    if (!point) return;
    if (!point->activeSelf()) point->SetActive(true);
    if (minimapRoutes) {
        minimapRoutes->SetDestinationPoint(point);
        minimapRoutes->StartRoute();
    }
    if (ArrowRotation::instance) ArrowRotation::instance->target = Ref<GameObject>(point);
}

// Clears only the two guides: currentLocation and the active state of the old point stay as they
// are.
void LocationManager::RemoveDestinations() {
    if (minimapRoutes) {
        minimapRoutes->SetDestinationPoint(nullptr);
        minimapRoutes->StopRoute();
    }
    if (ArrowRotation::instance) ArrowRotation::instance->target = nullptr;
}

void LocationManager::Describe(TypeInfo<LocationManager>& t) {
    t.Field("minimapRoutes", &LocationManager::minimapRoutes);
    t.Field("gameplaySceneManager", &LocationManager::gameplaySceneManager);
    t.Field("locations", &LocationManager::locations);
    t.Field("currentLocation", &LocationManager::currentLocation);
    t.Method("SetLocationFromMap", &LocationManager::SetLocationFromMap);
    t.Method("SetDestination", &LocationManager::SetDestination);
    t.Method("RemoveDestinations", &LocationManager::RemoveDestinations);
}

DP_COMPONENT(LocationManager);

} // namespace dp
