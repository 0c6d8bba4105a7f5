#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <glm/glm.hpp>
#include "platform/nav/NavMesh.h"

namespace dp {

class CarController;
class MinimapRoute;

// Drives the car being driven along the minimap's route with its own pedal and wheel: it steers for the
// route's next corner, slows into turns and for the route's end, and backs up once when it makes no headway.
// A car that still cannot get on is stuck: the bot does not go round what blocks it, it says what it is.
class BotDriver {
public:
    struct Controls {
        float throttle = 0; // -1..1; below 0 brakes a car rolling forwards
        float steer = 0;
    };
    // Forgets the last drive's headway; call when a drive begins.
    void Begin(double now);
    // This frame's controls toward the route's end; false with `why` when the car cannot get there. Toward
    // the kerb, the drive ends where the roads come nearest an end off them (a keypad on the pavement).
    bool Steer(double now, Controls& controls, std::string& why, bool toKerb = false);
    // Controls that bring the car to a standstill; true once it stands.
    static bool Stop(Controls& controls);
    // What the driver did of note since asked last ("backing up at X Z"), empty when nothing.
    std::string TakeNote() { return std::exchange(note, {}); }
    // The route's corners left to drive, as metres; negative without a route.
    static float RouteLeft();
    // The way along the traffic's lanes from `at`, heading `heading`, to `end`; false without lanes there.
    static bool LaneWay(const glm::vec3& at, const glm::vec3& heading, const glm::vec3& end,
                        NavMeshPath& way);

private:
    Controls Toward(const CarController& car, const glm::vec3& target, const glm::vec3* after,
                    bool last) const;
    bool Headway(const CarController& car, double now, float left, Controls& controls, std::string& why);
    static std::string WhatBlocks(const CarController& car);
    bool TurnRound(const CarController& car, const glm::vec3& target, double now, Controls& controls);
    static bool Blocked(const CarController& car, float way);
    const NavMeshPath& Way(const MinimapRoute& route, const glm::vec3& at, double now, bool toKerb);
    // The speed the ambient cars ahead leave: the bot keeps behind them and waits for one across its way.
    static float TrafficAllows(const CarController& car);

    NavMeshPath roads; // the way over the roads to the route's end
    double nextWay = 0;

    double lastProgress = 0; // when the route left last shrank by a metre
    float bestLeft = 1e9f;
    double backingUntil = -1;
    float backingSteer = 0;
    int backUps = 0;
    float backedAt = 0;       // the route left at the last back-up
    glm::vec3 lastGoal{1e9f}; // the route's end the headway is counted to
    std::string note;
    int turning = 0; // a turn in the road: 1 going forward, 2 backing
    float shy = 0;   // the steer away from walls last felt
    int64_t feltAt = -1000;
    double turnBegan = 0, phaseBegan = 0;
};

} // namespace dp
