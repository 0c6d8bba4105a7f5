#include "level/AmbientView.h"
#include <cmath>
#include <random>
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/graphics/Camera.h"
#include "platform/nav/NavMesh.h"
#include "platform/packages/CarController.h"
#include "platform/packages/OnFootCharacter.h"

namespace dp::ambient {

namespace {
std::mt19937& Engine() {
    static std::mt19937 engine(1);
    return engine;
}
} // namespace

void Seed(uint32_t seed) {
    Engine().seed(seed);
}

int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

float Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(Engine());
}

bool Focus(glm::vec3& at) {
    if (const CarController* car = CarController::Live()) return at = car->transform().position(), true;
    if (const OnFootCharacter* hero = OnFootCharacter::Live()) return at = hero->transform().position(), true;
    if (const Camera* camera = Camera::main()) return at = camera->transform().position(), true;
    return false;
}

bool InView(const glm::vec3& point, float margin, float distance) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const glm::vec3 from = camera->transform().position();
    if (glm::length(point - from) > distance + margin) return false;
    // The thing's nearest side to the picture: test the point and the corners of a box `margin` around it.
    const glm::vec2 screen = Input::ScreenSize();
    for (int corner = 0; corner < 5; ++corner) {
        glm::vec3 p = point;
        if (corner > 0)
            p += glm::vec3((corner & 1) ? margin : -margin, 1.0f, (corner & 2) ? margin : -margin);
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        if (s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= screen.x && s.y <= screen.y) return true;
    }
    return false;
}

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool OnPavement(const glm::vec3& point, float reach, glm::vec3& onPavement) {
    // The nearest point of any ground, and a path that starts there over pavements only: the path's start is
    // that point only when the ground there is pavement.
    NavMeshPath here;
    if (!NavMesh::SamplePosition(point, onPavement, reach) ||
        !NavMesh::CalculatePath(onPavement, onPavement, 1 << static_cast<int>(NavArea::Walkable), here) ||
        here.corners.empty())
        return false;
    return glm::length(here.corners.front() - onPavement) < 0.3f;
}

} // namespace dp::ambient
