#pragma once
#include <glm/glm.hpp>

namespace dp {

class Camera;
class GameObject;

// Keeps a following camera on the near side of whatever stands between it and what it watches: a sphere
// the size of the eye is swept from the watched point out to where the camera wants to be. It comes in at
// once (a wall is never seen through, not even for a frame) and eases back out once the way is clear.
struct CameraClearance {
    float radius = 0.3f;           // metres kept clear round the eye; the near plane fits inside it
    float easeOutSharpness = 3.0f; // how quickly the camera backs out again when clear
    float current = -1;            // the distance allowed last frame; below 0 until the first frame

    // How far from `pivot` along `direction` (unit length) the eye may stand this frame, wanting `wanted`.
    // `ignore` is the watched body, whose own colliders never count.
    float Allowed(const glm::vec3& pivot, const glm::vec3& direction, float wanted, const GameObject* ignore,
                  float dt);
    // How far out from `pivot` along `direction` the eye is free to stand, up to `wanted`: one sweep.
    float Free(const glm::vec3& pivot, const glm::vec3& direction, float wanted,
               const GameObject* ignore) const;
    // The point reached sweeping the eye from `from` towards `to`: `to`, or where it would first touch.
    glm::vec3 Reach(const glm::vec3& from, const glm::vec3& to, const GameObject* ignore) const;
    // Starts afresh: the next frame takes whatever distance is free.
    void Reset() { current = -1; }
    // Brings the camera's near plane inside the eye's sphere, so a wall held `radius` away never cuts it.
    void FitNearPlane(Camera& camera) const;
};

// The distance from the eye to the near plane's corners, for a near plane at `nearClip`.
float NearPlaneReach(float nearClip, float verticalFovDegrees, float aspect);

} // namespace dp
