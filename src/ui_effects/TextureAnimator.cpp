/*
 * Recomputes the offset at each physics step from total game time instead of adding up steps: at 4
 * s and speed 0.5 scrollvalue is 2, which then scales the direction.
 */
#include "ui_effects/TextureAnimator.h"
#include "platform/engine/Time.h"

namespace dp {

void TextureAnimator::OnStart() {
    rend = Ref<MeshRenderer>(GetComponent<MeshRenderer>());
}

void TextureAnimator::OnPhysicsStep() {
    scrollvalue = static_cast<float>(Time::time) * textureScrollSpeed;
    if (rend) rend->material.mainTextureOffset = scrollDirection * scrollvalue;
}

void TextureAnimator::Describe(TypeInfo<TextureAnimator>& t) {
    t.Field("scrollDirection", &TextureAnimator::scrollDirection);
    t.Field("textureScrollSpeed", &TextureAnimator::textureScrollSpeed);
    t.Field("scrollvalue", &TextureAnimator::scrollvalue);
}

DP_COMPONENT(TextureAnimator);

} // namespace dp
