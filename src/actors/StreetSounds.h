#pragma once
#include <string>
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class GameObject;

// A player for one of the street's sounds, on its own object under `owner`'s "Sounds" child (so the audio
// record names it), routed to the audio manager's SFX group: the settings' volumes and mute apply. It goes
// with the owner's scene.
AudioSource* MakeStreetPlayer(GameObject& owner, const std::string& name, const AudioClip& clip, bool loop);

// Game time stands still (the pause panel, the level's end panels): the street falls silent until it runs.
bool StreetSoundsHeld();

// The city heard wherever the player is: a quiet ambience loop while the level runs, a chime when a passenger
// is aboard and the till when she is dropped (from the scene's ride).
class CitySounds : public Component {
public:
    float ambienceVolume = 0.3f;
    float chimeVolume = 0.8f;
    float fareVolume = 0.9f;
    static void Describe(TypeInfo<CitySounds>& t);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Ref<AudioSource> ambience, chime, fare;
    int aboardListener = 0, droppedListener = 0;
    bool listening = false;
};

} // namespace dp
