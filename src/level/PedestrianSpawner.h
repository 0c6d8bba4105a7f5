#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "level/AmbientSpawner.h"
#include "platform/engine/Reflect.h"

namespace dp {

// Keeps a steady number of people walking about the player, as the traffic spawner does for cars: placed on
// the pavements within a ring around the player out of the camera's sight, taken away far off and unseen.
class PedestrianSpawner : public AmbientSpawner {
public:
    static inline Ref<PedestrianSpawner> instance;
    int32_t peopleInView = 12;
    float viewDistance = 60.0f;
    float spawnDistanceMin = 15.0f;
    float spawnDistanceMax = 60.0f;
    float removeDistance = 80.0f;
    std::string prefab = "world/Passenger";
    std::vector<glm::vec4> tops{{0.8f, 0.3f, 0.3f, 1},  {0.2f, 0.45f, 0.75f, 1},  {0.9f, 0.85f, 0.3f, 1},
                                {0.3f, 0.6f, 0.35f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.55f, 0.3f, 0.6f, 1}};
    std::vector<glm::vec4> bottoms{
        {0.2f, 0.25f, 0.4f, 1}, {0.15f, 0.15f, 0.15f, 1}, {0.45f, 0.35f, 0.25f, 1}, {0.35f, 0.35f, 0.4f, 1}};

    // A person standing at `at` (put on the pavement), if the pavement is there and clear; null otherwise.
    GameObject* Spawn(const glm::vec3& at);
    int PeopleInView() const;
    static void Describe(TypeInfo<PedestrianSpawner>& t);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    bool Ready() const override;
    int TakeAway(const glm::vec3& focus) override;
    int Wanted() const override { return peopleInView; }
    int Tries() const override;
    bool TryPlace(const glm::vec3& focus) override;
};

} // namespace dp
