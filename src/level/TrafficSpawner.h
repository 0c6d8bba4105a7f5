#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "level/AmbientSpawner.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

class RoadGraph;
class TrafficCar;

// Keeps a steady number of ambient cars about the player: places new ones on lanes within a ring around the
// player, out of the camera's sight and clear of every car and person, and takes away those that are far
// off and out of sight, done at a dead end, long stood in the player's way, or jammed out of sight.
class TrafficSpawner : public AmbientSpawner {
public:
    static inline Ref<TrafficSpawner> instance;
    Ref<RoadGraph> roadGraph; // the scene's graph when unset
    int32_t carsInView = 8;
    int32_t seed = 1; // of the ambient life's own choices, so a scene's traffic comes the same way each time
    float viewDistance = 80.0f;     // a car nearer than this counts as in view
    float spawnDistanceMin = 25.0f; // the ring new cars are placed in
    float spawnDistanceMax = 90.0f;
    float removeDistance = 110.0f;
    float spacing = 14.0f; // metres from any other car a new one keeps
    float playerClearance = 20.0f;
    float yieldTime = 3.0f; // seconds a car stands in the player's way before it is taken away
    float jamTime = 8.0f;   // seconds a car out of sight stands in a jam before it is taken away
    float carMaxSpeed = 16.0f;
    std::vector<std::string> bodies{"world/CarCityHatch", "world/CarSportCoupe", "world/CarPoliceCruiser",
                                    "world/CarArmoredVan"};
    std::vector<glm::vec4> colours{{0.75f, 0.12f, 0.1f, 1},  {0.1f, 0.3f, 0.7f, 1},   {0.9f, 0.9f, 0.88f, 1},
                                   {0.12f, 0.12f, 0.14f, 1}, {0.2f, 0.55f, 0.25f, 1}, {0.55f, 0.55f, 0.6f, 1},
                                   {0.95f, 0.55f, 0.1f, 1},  {0.45f, 0.2f, 0.5f, 1}};
    Hook<> onHorn; // any of its cars sounded its horn

    // A car on `lane`, `at` metres along it, if the spot is clear; null otherwise.
    GameObject* Spawn(int lane, float at);
    int CarCount() const;
    int CarsInView() const;
    static void Describe(TypeInfo<TrafficSpawner>& t);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    bool Ready() const override { return Graph() != nullptr; }
    int TakeAway(const glm::vec3& focus) override;
    int Wanted() const override { return carsInView; }
    int Tries() const override;
    bool TryPlace(const glm::vec3& focus) override;

private:
    RoadGraph* Graph() const;
    bool IsClear(const glm::vec3& at, const glm::vec3& along) const;
};

} // namespace dp
