#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A view into the world from its object's transform, looking along the object's forward (+z) with +y up and
// +x to the right of the picture. It covers the whole screen.
class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 clearColor{0.53f, 0.71f, 0.88f, 1.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in metres, when orthographic
    int32_t depth = 0;             // draw order among cameras: higher draws later

    // The camera players look through: the first enabled camera tagged "MainCamera", in the order they were
    // enabled; null when there is none.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& AllEnabled();

    float Aspect() const; // of the screen
    // A ray from the camera through a screen pixel (origin bottom left).
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    // Screen pixel of a world point; z is the distance in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::mat4 ViewMatrix() const;
    // Left-handed, depth -1..1: +z goes into the screen.
    glm::mat4 ProjectionMatrix() const;
    static void Describe(TypeInfo<Camera>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Light of the scene: the sun (a directional light shining along its object's forward) or the ambient fill.
class Light : public Component {
public:
    enum class Type : int32_t { Directional, Ambient };
    Type type = Type::Directional; // "lightType" in scene files, whose "type" names the component
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;

    glm::vec3 Direction() const { return transform().forward(); }
    static void Describe(TypeInfo<Light>& t);
};

} // namespace dp
