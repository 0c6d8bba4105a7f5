#pragma once
#include <cstdint>
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// A fresh run: the listener runs and the backend forgets every voice.
void ResetAudio();

// The one listener of the game's sound. Pausing it holds every player where it is in its clip; resuming lets
// them go on from there.
class AudioListener {
public:
    static void SetPause(bool paused);
    static bool IsPaused() { return paused; }

private:
    static inline bool paused = false;
    friend void ResetAudio();
};

// An audio player: plays its clip through its mixer group. Playing runs in real time, so a clip goes on while
// game time is stopped; a clip that does not loop stops at its end.
class AudioSource : public Component {
public:
    AudioClip clip;
    Ref<AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1.0f; // linear, 0..1
    float pitch = 1.0f;  // playing speed: 2 plays twice as fast
    bool loop = false;
    bool playOnAwake = true; // plays by itself whenever it is enabled

    // From the beginning of the clip, also when it already plays (a replay restarts it).
    void Play();
    void Stop();
    bool isPlaying() const { return playing; }
    // Seconds into the clip.
    double time() const { return position; }
    // The linear factor it is heard at: its volume through its mixer groups.
    float Gain() const;
    static void Describe(TypeInfo<AudioSource>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    VoiceSettings Current() const;
    uint64_t voice = 0;
    bool playing = false;
    double position = 0;
    double length = 0;
    int64_t startedFrame = -1;
    VoiceSettings sent;
};

} // namespace dp
