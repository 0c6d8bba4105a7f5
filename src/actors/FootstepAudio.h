#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class OnFootCharacter;

// The hero's footsteps, on the hero: a step each stride while he walks on the ground, the stride longer and
// the step louder the faster he goes; left and right feet a little apart in pitch.
class FootstepAudio : public Component {
public:
    float minSpeed = 0.4f;    // metres per second: slower is standing
    float walkStride = 0.75f; // metres per step at walking pace, growing to runStride at a run
    float runStride = 1.2f;

    // Metres from one step to the next at this speed.
    float StrideAt(float speed) const;
    static void Describe(TypeInfo<FootstepAudio>& t);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    Ref<OnFootCharacter> character;
    Ref<AudioSource> step;
    float travelled = 0;
    bool leftFoot = false;
};

} // namespace dp
