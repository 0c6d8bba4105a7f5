#pragma once
#include "platform/engine/GameObject.h"

namespace dp {

// A copy of `source` and its children with every component and field value, made inactive under `parent`
// (the active scene's root when null) so the caller decides when it wakes. References keep their targets.
GameObject* CopyObject(const GameObject& source, Transform* parent);

} // namespace dp
