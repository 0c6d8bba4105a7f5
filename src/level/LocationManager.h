#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

class MinimapRoute;
class GameplaySceneManager;

struct LocationData {
    std::string locationName; // as the map's place button passes it
    Ref<GameObject> locationPoint;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    Hook<> destinationEvent;
    void Describe(Fields& f);
};

// Free play: the player picks a named place on the map and is routed to it by the minimap and the arrow.
class LocationManager : public Component {
public:
    Ref<MinimapRoute> minimapRoutes;
    Ref<GameplaySceneManager> gameplaySceneManager;
    std::vector<LocationData> locations;
    LocationData currentLocation;

    void SetLocationFromMap(const std::string& name);
    void SetDestination(GameObject* point);
    void RemoveDestinations();
    static void Describe(TypeInfo<LocationManager>& t);
};

} // namespace dp
