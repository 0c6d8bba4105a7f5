/*
 * Keeps a shared list of the enabled cameras and converts between world space and the screen.
 * Cameras join the list when enabled and leave it when disabled, and lookups walk it in that
 * order. Rays, screen points and matrices are worked out on each call from the transform, the
 * fields and the screen size, so nothing needs refreshing after a change.
 */
#include "platform/graphics/Camera.h"
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include "platform/engine/Input.h"

namespace dp {

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::AllEnabled() {
    return Enabled();
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}
void Camera::OnDisable() {
    // Erasing keeps the others in order, which `main()` relies on. The list holds plain pointers,
    // so a destroyed camera left in it would dangle.
    std::erase(Enabled(), this);
}

float Camera::Aspect() const {
    const glm::vec2 s = Input::ScreenSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    const glm::vec2 screen = Input::ScreenSize();
    // Maps pixels to -1..1 on both axes: on a 1920 x 1080 screen (1440, 540) gives (0.5, 0). The
    // lower limit of 1 keeps a zero-sized screen from dividing by zero.
    const glm::vec2 ndc = screenPoint / glm::max(screen, glm::vec2(1.0f)) * 2.0f - 1.0f;
    const glm::quat rot = transform().rotation();
    const glm::vec3 pos = transform().position();
    Ray ray;
    if (orthographic) {
        // Orthographic rays are parallel, so the pixel shifts the origin across the camera's plane
        // instead of turning the direction.
        ray.origin =
            pos + rot * glm::vec3(ndc.x * orthographicSize * Aspect(), ndc.y * orthographicSize, 0.0f);
        ray.direction = rot * glm::vec3(0, 0, 1);
    } else {
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        ray.origin = pos;
        ray.direction = glm::normalize(rot * glm::vec3(ndc.x * t * Aspect(), ndc.y * t, 1.0f));
    }
    return ray;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const glm::vec2 screen = Input::ScreenSize();
    glm::vec2 ndc;
    if (orthographic) {
        ndc = glm::vec2(local.x / (orthographicSize * Aspect()), local.y / orthographicSize);
    } else {
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        // Keeps the division finite for a point in the camera's own plane. Behind the camera z
        // stays negative, which mirrors x and y, so check the returned z before using them.
        const float z = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
        ndc = glm::vec2(local.x / (z * t * Aspect()), local.y / (z * t));
    }
    return glm::vec3((ndc + 1.0f) * 0.5f * screen, local.z);
}

glm::mat4 Camera::ViewMatrix() const {
    // Scale is left out, so scaling the camera's object doesn't stretch the view.
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

void Camera::Describe(TypeInfo<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("clearColor", &Camera::clearColor);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("depth", &Camera::depth);
}

void Light::Describe(TypeInfo<Light>& t) {
    t.Field("lightType", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("shadows", &Light::shadows);
}

DP_COMPONENT(Camera);
DP_COMPONENT(Light);

} // namespace dp
