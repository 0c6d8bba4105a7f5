#pragma once
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/graphics/Renderers.h"

namespace dp {

// Scrolls its renderer's main texture as a function of the game time since the start, so every such
// scroller with the same settings moves in step, and stops with the time scale.
class TextureAnimator : public Component {
public:
    glm::vec2 scrollDirection{0.0f};
    float textureScrollSpeed = 0.5f;
    float scrollvalue = 0;
    Ref<MeshRenderer> rend;
    static void Describe(TypeInfo<TextureAnimator>& t);

protected:
    void OnStart() override;
    void OnPhysicsStep() override;
};

} // namespace dp
