#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

class CarController;
class RoadGraph;

// The driver of an ambient car: follows its lane's centre line with a look-ahead steering controller through
// the car controller's inputs, keeps its distance to whatever is ahead on its way (cars, the player, people),
// stops for red lights and turns at junctions onto a lane chosen at random. Struck, it stops, sounds its
// horn and drives on.
class TrafficCar : public Component {
public:
    int32_t lane = -1;      // the lane it drives
    float distance = 0;     // metres along it; past its end the car is crossing into `nextLane`
    int32_t nextLane = -1;  // -1 at a dead end: the car stops there and is done
    float gap = 6.0f;       // metres kept between bumpers at a standstill
    float braking = 3.5f;   // comfortable deceleration, metres per second squared
    float hornPause = 2.0f; // seconds it stands after a knock
    Hook<> onHorn;

    // Puts the car on a lane, `at` metres along it.
    void Begin(RoadGraph& graph, int lane, float at);
    // The speed it aims for now and what it keeps behind, for the runner and tests.
    float TargetSpeed() const { return targetSpeed; }
    bool IsDone() const { return done; }
    // Standing for the player's car or the hero this many seconds without a move: its spawner takes it off.
    float StuckForPlayer() const { return stuckForPlayer; }
    // Standing this many seconds though its light is green (or it has none): jammed.
    float Stuck() const { return stuck; }
    CarController* Car() const;
    // A lane the player's car stands or crawls beside (picking up, parking): traffic takes other ways.
    static bool PlayerHolds(const RoadGraph& graph, int lane);
    // Every traffic car enabled now.
    static const std::vector<TrafficCar*>& All();
    static void Describe(TypeInfo<TrafficCar>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnContactEnter(Collision& contact) override;

private:
    Ref<RoadGraph> graph;
    float targetSpeed = 0;
    float stuckForPlayer = 0;
    float stuck = 0;
    double hornUntil = -1;
    glm::vec3 lastVelocity{0.0f}; // at the start of the step
    bool done = false;
    glm::vec3 Along(float ahead) const; // the point `ahead` metres on along its way
    float ConnectorLength() const;
    void ShapeBend();
    glm::vec3 bendFrom{0.0f}, bendCorner{0.0f}, bendTo{0.0f};
    float bendLength = 0;
    mutable Ref<CarController> car;
    mutable int sweepIn = 0;
    mutable float sweepHit = -1; // where along its lane the last sweep met something; -1: nothing
    mutable bool sweepPlayer = false;
    void Advance();
    float ObstacleAhead(float range, bool& player) const;
    void ChooseNext();
    // The lanes it crosses `node` between, if it is in that junction or bound to enter it now.
    bool Crossing(int node, int& in, int& out) const;
    bool JunctionBusy() const;
    int prevLane = -1;
    bool hasRoom = false; // on the lane past the junction ahead
    bool cleared = false; // may cross the junction ahead: it has claimed it
};

} // namespace dp
