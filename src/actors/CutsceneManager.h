#pragma once
#include <cstdint>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

class Cutscene;

enum class CutscenePlayMethod : int32_t { onStart = 0, onTrigger = 1 };

// Starts one cutscene of the sequencer when the scene starts or when the player walks into its volume, and
// announces its start, its end and a moment after its end through hooks the scene wires. One due while
// another cutscene has the screen (a passenger getting in) follows it instead of cutting into it.
class CutsceneManager : public Component {
public:
    Ref<Cutscene> cutscene;
    CutscenePlayMethod cutscenePlayMethod = CutscenePlayMethod::onStart;
    Hook<> onCutsceneStartEvent;
    Hook<> onCutsceneEndEvent;
    Hook<> onCutsceneAfterEvent;
    float cutsceneStartDelay = 0.0f; // seconds of game time
    float cutsceneDuration = 0.0f;   // read from the cutscene when it starts
    bool is_startTriggered = false;

    void StartCutscene();
    void EndCutscene();
    void AfterCutscene();
    static void Describe(TypeInfo<CutsceneManager>& t);

protected:
    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Routine StartWhenScreenIsFree();
    bool waitingForScreen = false;
};

} // namespace dp
