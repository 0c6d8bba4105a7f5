#pragma once
#include <string>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class Animator;
class Image;

// The cross-promotion tile's transition: while the tile's animator plays its slide state, the next app's
// picture wipes in over the shown one from the left; otherwise it is hidden.
class CPSlide : public Component {
public:
    Ref<Animator> animator;
    Ref<Image> image;
    std::string slideState = "Slide";
    float wipeSeconds = 0.6f; // of the animator's time

    static void Describe(TypeInfo<CPSlide>& t);

protected:
    void OnLateUpdate() override;
};

} // namespace dp
