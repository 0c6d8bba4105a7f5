#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class NavMeshAgent;

// A person out walking: from corner to corner of the pavements on the navigation mesh, across the road at
// the junctions, and aside out of the way of a car coming at them.
class Pedestrian : public Component {
public:
    float walkSpeed = 1.4f;
    float roamDistance = 25.0f; // how far off the next place on its own pavement may be
    float crossChance = 0.35f;  // of crossing at the nearest junction instead
    float carWatch = 7.0f;      // metres within which a car coming at it sends it aside
    float sideStep = 2.6f;      // metres per second it hurries aside

    // Whether it is stepping aside now, and how often it has.
    bool IsSteppingAside() const { return asideUntil > 0; }
    int StepsAside() const { return stepsAside; }
    static const std::vector<Pedestrian*>& All();
    static void Describe(TypeInfo<Pedestrian>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    std::vector<glm::vec3> plan; // the places it walks to next, in order, the second a crossing
    bool crossingNext = false;
    double asideUntil = 0;
    double nextLook = 0;
    glm::vec3 aside{0.0f};
    int stepsAside = 0;
    void NextPlace(NavMeshAgent& agent);
    bool CarComing(glm::vec3& away) const;
};

} // namespace dp
