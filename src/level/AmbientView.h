#pragma once
#include <glm/glm.hpp>

namespace dp {

// What the ambient spawners place their cars and people around: where the player is (the car being driven,
// else the hero on foot, else the main camera) and what the main camera sees.
namespace ambient {
bool Focus(glm::vec3& at);
// On screen (with `margin` metres to spare) and nearer than `distance`: a thing there must not pop in or out.
bool InView(const glm::vec3& point, float margin, float distance);
float FlatDistance(const glm::vec3& a, const glm::vec3& b);
} // namespace ambient

} // namespace dp
