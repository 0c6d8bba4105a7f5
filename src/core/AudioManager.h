#pragma once
#include <string>
#include <vector>
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// One sound of the audio manager, with the player made for it when the manager starts.
struct Audio {
    std::string soundName;
    float soundVolume = 0.7f;
    float soundPitch = 1.0f;
    AudioClip soundClip;
    Ref<AudioMixerGroup> soundAudioMixerGroup;
    Ref<AudioSource> soundAudioSource;
    bool loop = false;

    void SetAudioSource(AudioSource* source);
    void Play();
    void Stop();
    void Describe(Fields& f);
};

// The one place that plays sound: named effects, a music pool per kind of scene, and the mixer's three
// volumes. Lives for the whole run, so music carries on across a scene load.
class AudioManager : public Component {
public:
    static inline Ref<AudioManager> instance;
    Ref<AudioMixer> audioMixer;
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;
    std::vector<Audio> sfx;
    std::vector<Audio> loadingSound;
    std::vector<Audio> mainMenuSound;
    std::vector<Audio> gameplaySound;
    int32_t currentLoadingSoundIndex = 0;
    int32_t currentMainMenuSoundIndex = 0;
    int32_t currentGameplaySoundIndex = 0;

    void PlaySound(const std::string& name);
    // PlaySound on the run's manager; silent before it is made.
    static void Play(const std::string& name);
    void StopSound(const std::string& name);
    void PlayLoadingSound(bool on);
    void PlayMainMenuSound(bool on);
    void PlayGameplaySound(bool on);
    // Applies the three volumes to the mixer and writes them to the game record.
    void SetVolume();
    // Takes the three volumes from the game record, then SetVolume.
    void GetVolume();
    static void Describe(TypeInfo<AudioManager>& t);

protected:
    void OnStart() override;

private:
    Audio* FindSfx(const std::string& name);
    // Picks a track of the pool into `index` and plays it; an empty pool plays nothing.
    static void PlayFromPool(std::vector<Audio>& pool, int32_t& index);
    static void StopInPool(std::vector<Audio>& pool, int32_t index);
};

} // namespace dp
