#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace dp {

// What the ambient spawners place their cars and people around: where the player is (the car being driven,
// else the hero on foot, else the main camera) and what the main camera sees.
namespace ambient {
bool Focus(glm::vec3& at);
// On screen (with `margin` metres to spare) and nearer than `distance`: a thing there must not pop in or out.
bool InView(const glm::vec3& point, float margin, float distance);
// The ambient life's own random choices, apart from the game's: cars and people coming and going never
// change what the game itself draws (a level's music, a passenger). Seeded by each scene's spawners.
void Seed(uint32_t seed);
int Range(int min, int max);       // [min, max); min when the range is empty
float Range(float min, float max); // [min, max]
float FlatDistance(const glm::vec3& a, const glm::vec3& b);
// The walkable ground (a pavement, not a road) within `reach` of `point`: false when there is none.
bool OnPavement(const glm::vec3& point, float reach, glm::vec3& onPavement);
} // namespace ambient

} // namespace dp
