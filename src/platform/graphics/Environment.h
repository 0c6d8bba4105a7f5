#pragma once
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// The open air of a scene: the sky drawn behind the world (a gradient from the horizon up to the zenith, with
// a glow round the sun), the distance fog that melts far geometry into the horizon, and how far and how
// finely the sun's shadows are drawn. A scene without one is drawn against its camera's flat clear colour.
class Environment : public Component {
public:
    glm::vec4 zenithColor{0.28f, 0.5f, 0.86f, 1.0f};
    glm::vec4 horizonColor{0.76f, 0.85f, 0.94f, 1.0f};
    float sunGlow = 1.0f; // how bright the glow round the sun is; 0 for none
    // Far geometry fades into this colour (the horizon's, so the city's edge melts into the sky) from
    // fogStart to fogEnd metres; the camera's draw distance ends it sooner when shorter.
    glm::vec4 fogColor{0.76f, 0.85f, 0.94f, 1.0f};
    float fogStart = 90.0f;
    float fogEnd = 380.0f;
    // The sun's shadows cover this many metres in front of the camera, in a square map this many texels a
    // side (a power of two, 256 to 4096); the quality setting may draw it smaller.
    float shadowDistance = 70.0f;
    int32_t shadowResolution = 1024;

    // The settings as drawn: the map's side a power of two in range, fog ending after it starts.
    int ShadowResolution() const;
    float FogEnd() const { return glm::max(fogEnd, fogStart + 1.0f); }
    static void Describe(TypeInfo<Environment>& t);

protected:
    void OnCreate() override;
};

} // namespace dp
