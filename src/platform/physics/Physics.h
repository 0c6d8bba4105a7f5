#pragma once
#include <limits>
#include <glm/glm.hpp>

namespace dp {

class Camera;
class Collider;
class GameObject;
class Rigidbody;
struct Ray;

constexpr int kAllLayers = -1;
constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// The first thing a ray or sweep met. Its pointers are good for the frame it was asked in.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
    GameObject* gameObject() const;
};

// A solid contact as one of its two objects sees it: the other collider, its object and body, where they
// touch and how fast they met.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other body, if any
    GameObject* gameObject = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};           // from the other object towards this one
    glm::vec3 relativeVelocity{0.0f}; // of the other object relative to this one
    int contactCount = 0;
};

// World queries. Trigger volumes are never hit; `layerMask` selects object layers by bit.
class Physics {
public:
    static inline glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kUnbounded, int layerMask = kAllLayers,
                        const GameObject* ignore = nullptr);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kUnbounded,
                        int layerMask = kAllLayers);
    // From the camera through a screen pixel (origin bottom left), unbounded.
    static bool RaycastFromCamera(const Camera& camera, const glm::vec2& screenPoint, RaycastHit& hit,
                                  int layerMask = kAllLayers);
    // Sweeps a sphere or a capsule (between the centres of its two caps) along `direction`. `ignore` skips
    // the colliders of that object and its children.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           float maxDistance, RaycastHit& hit, const GameObject* ignore = nullptr);
    static bool CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                            const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                            const GameObject* ignore = nullptr);
};

} // namespace dp
