#pragma once
#include <string>
#include <glm/glm.hpp>
#include "platform/nav/NavMesh.h"

namespace dp {

// Walks the hero on foot towards a point with the move input, taken from the camera's view as a player's
// stick is.
class BotWalker {
public:
    // Forgets the last walk's headway; call when a walk begins.
    void Begin(double now);
    // This frame's move input towards `target`; false with `why` when the hero gets no nearer.
    // Straight, the way is known to be clear (the way the hero came).
    bool Toward(const glm::vec3& target, double now, glm::vec2& move, std::string& why,
                bool straight = false);
    // Seconds since the hero last got half a metre nearer.
    double HeldFor(double now) const { return now - lastProgress; }
    // Where the hero is; false when nobody is on foot.
    static bool Where(glm::vec3& at);

private:
    double lastProgress = 0;
    float best = 1e9f;
    NavMeshPath way;
    double nextWay = 0;
    glm::vec3 wayTo{1e9f};   // where `way` leads
    glm::vec3 headFor{1e9f}; // where `best` is counted to
};

} // namespace dp
