#include "platform/packages/CarCamera.h"
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/packages/CarController.h"

namespace dp {

namespace {
// Zero along +z and growing towards +x, matching the sine and cosine that turn `yaw` back into a
// direction.
float Heading(const glm::vec3& forward) {
    return std::atan2(forward.x, forward.z);
}
// Brings a difference into -pi to pi, so the view swings the short way: from 170 to -170 degrees
// is +20, not -340.
float WrapAngle(float a) {
    return std::remainder(a, glm::two_pi<float>());
}
} // namespace

void CarCamera::SetTarget(CarController* car) {
    target = Ref<CarController>(car);
    shake = 0;
    snap = true;
    OnLateUpdate();
}

void CarCamera::SetTargetObject(GameObject* car) {
    SetTarget(car ? car->GetComponent<CarController>() : nullptr);
}

void CarCamera::OnLateUpdate() {
    HearTarget();
    if (!target) return;
    Transform& self = transform();
    self.SetPosition(self.position() - shaken); // followed from where the camera would be unshaken
    shaken = glm::vec3(0.0f);
    const Transform& car = target->transform();
    const glm::vec3 carPos = car.position();
    const float carYaw = Heading(car.forward());
    const float dt = Time::deltaTime;
    if (snap)
        yaw = carYaw;
    else
        yaw += WrapAngle(carYaw - yaw) * (1.0f - std::exp(-rotationSharpness * dt));
    const glm::vec3 behind(std::sin(yaw), 0.0f, std::cos(yaw));
    const glm::vec3 wanted = carPos - behind * distance + glm::vec3(0, height, 0);
    // The chase eases on its own; pulled in or not, the camera is drawn where the chase is unless something
    // stands in the way.
    // Moved meanwhile by something else (a cutscene's shot), it eases back from there.
    if (glm::distance(self.position(), drawnAt) > 1e-3f) chase = self.position();
    chase = snap ? wanted : glm::mix(chase, wanted, 1.0f - std::exp(-followSharpness * dt));
    const glm::vec3 lookAt = carPos + glm::vec3(0, lookAtHeight, 0);
    drawnAt = PullIn(lookAt, chase, dt);
    self.SetPosition(drawnAt);
    self.LookAt(lookAt);
    snap = false;
    ApplyShake(dt);
}

void CarCamera::OnDestroy() {
    if (heard) heard->RemoveImpactListener(heardId);
}

void CarCamera::HearTarget() {
    if (heard.get() == target.get()) return;
    if (heard) heard->RemoveImpactListener(heardId);
    heard = target;
    if (!heard) return;
    // Guarded: a camera destroyed before its car is never called.
    heardId = heard->AddImpactListener(
        [self = Ref<CarCamera>(this)](CarController&, const CarController::Impact& impact) {
            // A scrape rumbles; a hit jolts.
            if (self)
                self->Shake(impact.kind == CarController::Impact::Kind::Hit ? impact.strength
                                                                            : impact.strength * 0.25f);
        });
}

void CarCamera::Shake(float strength) {
    if (!(strength > 0)) return;
    shake = std::min(maxShake, std::max(shake, strength * shakePerSpeed));
}

// A jolt of the camera's place, out of step on its three axes so it never reads as a swing.
void CarCamera::ApplyShake(float dt) {
    if (shake <= 0) return;
    shakeClock += dt;
    const float t = shakeClock;
    shaken =
        shake * glm::vec3(std::sin(t * 47.0f), 0.7f * std::sin(t * 39.0f + 1.3f), std::sin(t * 31.0f + 2.1f));
    transform().SetPosition(transform().position() + shaken);
    shake *= std::exp(-shakeDecay * dt);
    if (shake < 0.002f) shake = 0;
}

glm::vec3 CarCamera::PullIn(const glm::vec3& lookAt, const glm::vec3& eye, float dt) {
    const glm::vec3 way = eye - lookAt;
    const float length = glm::length(way);
    if (length < 1e-4f) return eye;
    clearance.radius = eyeRadius;
    clearance.easeOutSharpness = easeOutSharpness;
    if (snap) clearance.Reset();
    const float allowed = clearance.Allowed(lookAt, way / length, length, target->gameObject(), dt);
    if (Camera* camera = GetComponent<Camera>()) clearance.FitNearPlane(*camera);
    return lookAt + way / length * allowed;
}

void CarCamera::Describe(TypeInfo<CarCamera>& t) {
    t.Field("target", &CarCamera::target);
    t.Field("distance", &CarCamera::distance);
    t.Field("height", &CarCamera::height);
    t.Field("lookAtHeight", &CarCamera::lookAtHeight);
    t.Field("followSharpness", &CarCamera::followSharpness);
    t.Field("rotationSharpness", &CarCamera::rotationSharpness);
    t.Field("shakePerSpeed", &CarCamera::shakePerSpeed);
    t.Field("maxShake", &CarCamera::maxShake);
    t.Field("shakeDecay", &CarCamera::shakeDecay);
    t.Field("eyeRadius", &CarCamera::eyeRadius);
    t.Field("easeOutSharpness", &CarCamera::easeOutSharpness);
    t.Method("SetTarget", &CarCamera::SetTargetObject);
    t.Method("Shake", &CarCamera::Shake);
}

DP_COMPONENT(CarCamera);

} // namespace dp
