#pragma once
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/packages/CameraClearance.h"

namespace dp {

class CarController;

// A chase view behind and above a car, swinging round after it as it turns, pulled in (and eased back out)
// when a building, wall or tree comes between it and the car. Put it on the object that carries the car's
// Camera.
class CarCamera : public Component {
public:
    Ref<CarController> target;
    float distance = 6.5f;
    float height = 2.4f;
    float lookAtHeight = 1.0f;
    float followSharpness = 8.0f;   // how quickly the camera closes on its place behind the car
    float rotationSharpness = 3.5f; // how quickly it swings round after the car's heading
    float eyeRadius = 0.35f;        // kept clear round the eye; the camera's near plane fits inside it
    float easeOutSharpness = 2.5f;  // how quickly it backs out again once nothing is in the way

    // Follows a new car (none for null), jumping straight to its place behind it.
    void SetTarget(CarController* car);
    // The same for a scene hook, which names the car by its object.
    void SetTargetObject(GameObject* car);
    // Shakes the view by an impact's strength (metres per second), dying away; the followed car's hits and
    // scrapes shake it.
    void Shake(float strength);
    float shakePerSpeed = 0.02f; // metres of shake for each metre per second of a hit
    float maxShake = 0.45f;      // metres
    float shakeDecay = 6.0f;     // per second
    float Shaking() const { return shake; }
    static void Describe(TypeInfo<CarCamera>& t);

protected:
    void OnEnable() override { snap = true; }
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void HearTarget(); // listens to the impacts of the car followed now, and no other
    void ApplyShake(float dt);
    Ref<CarController> heard;
    int heardId = 0;
    float shake = 0, shakeClock = 0;
    glm::vec3 shaken{0.0f}; // the offset put on the view last frame
    // The eye brought in front of anything between it and the point looked at.
    glm::vec3 PullIn(const glm::vec3& lookAt, const glm::vec3& eye, float dt);
    bool snap = true;
    CameraClearance clearance;
    glm::vec3 chase{0.0f};   // where the chase has the camera, before any pull-in
    glm::vec3 drawnAt{0.0f}; // where it put the camera last
    float yaw = 0;           // radians, of the view's heading
};

} // namespace dp
