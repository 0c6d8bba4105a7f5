/*
 * Adds speed times the game-time delta to the offset on each late update, before the renderer
 * check, and writes the sum to the material only while an enabled renderer is found.
 */
#include "ui_effects/TextureAnimation.h"
#include "platform/engine/Time.h"

namespace dp {

void TextureAnimation::OnLateUpdate() {
    uvOffset += Animationspeed * Time::deltaTime;
    if (!renderer) renderer = Ref<MeshRenderer>(GetComponent<MeshRenderer>());
    if (renderer && renderer->enabled()) renderer->material.mainTextureOffset = uvOffset;
}

void TextureAnimation::Describe(TypeInfo<TextureAnimation>& t) {
    t.Field("Animationspeed", &TextureAnimation::Animationspeed);
    t.Field("uvOffset", &TextureAnimation::uvOffset);
}

DP_COMPONENT(TextureAnimation);

} // namespace dp
