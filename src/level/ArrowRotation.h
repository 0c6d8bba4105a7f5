#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// The direction arrow: turns its object toward the target each frame and is shown only while it has one.
class ArrowRotation : public Component {
public:
    static inline Ref<ArrowRotation> instance;
    Ref<GameObject> target;
    Ref<GameObject> arrowContent;

    void SetTarget(GameObject* point) { target = Ref<GameObject>(point); }
    void RemoveTarget() { target = nullptr; }
    static void Describe(TypeInfo<ArrowRotation>& t);

protected:
    void OnStart() override;
    void OnUpdate() override;
};

} // namespace dp
