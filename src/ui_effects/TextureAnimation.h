#pragma once
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/graphics/Renderers.h"

namespace dp {

// Scrolls the main texture of its object's renderer by a speed per second of game time, after every frame's
// updates. The offset keeps growing, also while the renderer is off.
class TextureAnimation : public Component {
public:
    glm::vec2 Animationspeed{-0.5f, 0.0f};
    glm::vec2 uvOffset{0.0f};
    static void Describe(TypeInfo<TextureAnimation>& t);

protected:
    void OnLateUpdate() override;

private:
    Ref<MeshRenderer> renderer; // looked up again once it is gone
};

} // namespace dp
