#pragma once
#include <string>
#include <glm/glm.hpp>
#include "platform/engine/Reflect.h"

namespace dp {

// How a surface looks: a colour and a main texture (a content name, "" for none) placed by offset and scale.
// A plain value: every renderer holds its own copy, so changing one renderer's material changes no other.
struct Material {
    std::string name;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string mainTexture;
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    // How much the surface shines by itself (signs, lamps): 0 lit by the sun and the sky only, 1 its own
    // colour whatever the light or shadow.
    float emission = 0.0f;

    bool operator==(const Material&) const = default;
    void Describe(Fields& f);
};

} // namespace dp
