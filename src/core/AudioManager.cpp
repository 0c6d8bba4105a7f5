/*
 * Plays named effects and three pools of music, and keeps the mixer's volumes in step with the
 * game record. At start the surviving manager loads the volumes, then gives each Audio entry a
 * child object with its own AudioSource. Effects are looked up by name, while a music pool plays
 * one randomly picked track and remembers its index so that the same track can be stopped later.
 * GameDataManager must have its instance before this manager starts, because the volumes come from
 * its record.
 */
#include "core/AudioManager.h"
#include <cmath>
#include "core/GameDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace dp {

// A null source clears the stored reference, after which Play and Stop do nothing. Clip, mixer
// group and loop are copied here once, so later changes to those fields need another call to reach
// the player.
void Audio::SetAudioSource(AudioSource* source) {
    soundAudioSource = Ref<AudioSource>(source);
    if (!source) return;
    source->clip = soundClip;
    source->outputAudioMixerGroup = soundAudioMixerGroup;
    source->loop = loop;
    source->playOnAwake = false;
}

void Audio::Play() {
    if (!soundAudioSource) return;
    // Volume and pitch are copied at every play, so a change to either field is heard from the
    // next Play on.
    soundAudioSource->volume = soundVolume;
    soundAudioSource->pitch = soundPitch;
    soundAudioSource->Play();
}

void Audio::Stop() {
    if (soundAudioSource) soundAudioSource->Stop();
}

void Audio::Describe(Fields& f) {
    f("soundName", soundName);
    f("soundVolume", soundVolume);
    f("soundPitch", soundPitch);
    f("soundClip", soundClip);
    f("soundAudioMixerGroup", soundAudioMixerGroup);
    f("soundAudioSource", soundAudioSource);
    f("loop", loop);
}

void AudioManager::OnStart() {
    if (instance) {
        Destroy(gameObject()); // the first manager keeps playing
        return;
    }
    instance = Ref<AudioManager>(this);
    KeepAcrossScenes(gameObject());
    GetVolume();
    // Entries are taken by reference, so the new source is stored in the manager's own lists and
    // not in a copy.
    for (std::vector<Audio>* list : {&sfx, &loadingSound, &mainMenuSound, &gameplaySound})
        for (Audio& a : *list) {
            GameObject* child = GameObject::Create(a.soundName, gameObject()->scene());
            child->transform.SetParent(&transform(), false);
            a.SetAudioSource(child->AddComponent<AudioSource>());
        }
}

// The first entry with the name wins, and the music pools are not searched. The pointer leads into
// the vector, so it must not be kept across a change to sfx.
Audio* AudioManager::FindSfx(const std::string& name) {
    for (Audio& a : sfx)
        if (a.soundName == name) return &a;
    return nullptr;
}

void AudioManager::Play(const std::string& name) {
    if (instance) instance->PlaySound(name);
}

void AudioManager::PlaySound(const std::string& name) {
    if (Audio* a = FindSfx(name)) a->Play();
}

void AudioManager::StopSound(const std::string& name) {
    if (Audio* a = FindSfx(name)) a->Stop();
}

void AudioManager::PlayFromPool(std::vector<Audio>& pool, int32_t& index) {
    // A pool started again while its track plays switches tracks rather than layering two of them.
    StopInPool(pool, index);
    // The old track has to be stopped before this line, because index is the one record of which
    // track was playing. With an empty pool no index passes the check below, so nothing plays.
    index = Random::Range(0, static_cast<int>(pool.size()));
    if (index < static_cast<int32_t>(pool.size())) pool[index].Play();
}

void AudioManager::StopInPool(std::vector<Audio>& pool, int32_t index) {
    // The index is a public field: one set out of range stops nothing.
    if (index >= 0 && index < static_cast<int32_t>(pool.size())) pool[index].Stop();
}

void AudioManager::PlayLoadingSound(bool on) {
    if (!on) return StopInPool(loadingSound, currentLoadingSoundIndex);
    // Loading music silences both other pools first. These calls pass false and return at once, so
    // the methods do not call each other endlessly.
    PlayMainMenuSound(false);
    PlayGameplaySound(false);
    PlayFromPool(loadingSound, currentLoadingSoundIndex);
}

void AudioManager::PlayMainMenuSound(bool on) {
    if (!on) return StopInPool(mainMenuSound, currentMainMenuSoundIndex);
    PlayFromPool(mainMenuSound, currentMainMenuSoundIndex);
    PlayLoadingSound(false);
}

// Starting gameplay music stops the loading pool but not the menu pool; a caller coming from the
// menu stops that itself, as SceneAudio does.
void AudioManager::PlayGameplaySound(bool on) {
    if (!on) return StopInPool(gameplaySound, currentGameplaySoundIndex);
    PlayFromPool(gameplaySound, currentGameplaySoundIndex);
    PlayLoadingSound(false);
}

void AudioManager::SetVolume() {
    GameData& data = GameDataManager::instance->gameData;
    // Converts a linear volume to decibels: 1.0 gives 0 dB and 0.1 gives -20 dB.
    audioMixer->SetFloat("masterVolume", 20.0f * std::log10(masterVolume));
    data.masterVolume = masterVolume;
    audioMixer->SetFloat("musicVolume", 20.0f * std::log10(musicVolume));
    data.musicVolume = musicVolume;
    audioMixer->SetFloat("sfxVolume", 20.0f * std::log10(sfxVolume));
    data.sfxVolume = sfxVolume;
}

void AudioManager::GetVolume() {
    const GameData& data = GameDataManager::instance->gameData;
    masterVolume = data.masterVolume;
    musicVolume = data.musicVolume;
    sfxVolume = data.sfxVolume;
    // Comes after all three copies, because SetVolume writes all three volumes back and would
    // otherwise overwrite saved values not yet read.
    SetVolume();
}

void AudioManager::Describe(TypeInfo<AudioManager>& t) {
    t.Field("audioMixer", &AudioManager::audioMixer);
    t.Field("masterVolume", &AudioManager::masterVolume);
    t.Field("musicVolume", &AudioManager::musicVolume);
    t.Field("sfxVolume", &AudioManager::sfxVolume);
    t.Field("sfx", &AudioManager::sfx);
    t.Field("loadingSound", &AudioManager::loadingSound);
    t.Field("mainMenuSound", &AudioManager::mainMenuSound);
    t.Field("gameplaySound", &AudioManager::gameplaySound);
    t.Field("currentLoadingSoundIndex", &AudioManager::currentLoadingSoundIndex);
    t.Field("currentMainMenuSoundIndex", &AudioManager::currentMainMenuSoundIndex);
    t.Field("currentGameplaySoundIndex", &AudioManager::currentGameplaySoundIndex);
    t.Method("PlaySound", &AudioManager::PlaySound);
    t.Method("StopSound", &AudioManager::StopSound);
    t.Method("PlayLoadingSound", &AudioManager::PlayLoadingSound);
    t.Method("PlayMainMenuSound", &AudioManager::PlayMainMenuSound);
    t.Method("PlayGameplaySound", &AudioManager::PlayGameplaySound);
    t.Method("SetVolume", &AudioManager::SetVolume);
    t.Method("GetVolume", &AudioManager::GetVolume);
}

DP_COMPONENT(AudioManager);

} // namespace dp
