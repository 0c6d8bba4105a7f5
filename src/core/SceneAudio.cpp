/*
 * Starts the music pool named by the scene and forwards effect names to the audio manager, staying
 * silent when there is no manager.
 */
#include "core/SceneAudio.h"
#include "core/AudioManager.h"
#include "platform/engine/Log.h"

namespace dp {

void SceneAudio::OnStart() {
    if (music.empty() || !AudioManager::instance) return;
    AudioManager& audio = *AudioManager::instance;
    if (music == "mainMenu") {
        audio.PlayMainMenuSound(true);
    } else if (music == "gameplay") {
        audio.PlayLoadingSound(false);
        // This stop is needed because PlayGameplaySound ends only the loading pool, so menu music
        // would play on underneath.
        audio.PlayMainMenuSound(false);
        audio.PlayGameplaySound(true);
    } else if (music == "loading") {
        audio.PlayLoadingSound(true);
    } else {
        Log::Warning("SceneAudio on " + gameObject()->Path() + " names no music pool '" + music + "'");
    }
}

void SceneAudio::PlaySound(const std::string& name) {
    AudioManager::Play(name);
}

void SceneAudio::Describe(TypeInfo<SceneAudio>& t) {
    t.Field("music", &SceneAudio::music);
    t.Method("PlaySound", &SceneAudio::PlaySound);
}

DP_COMPONENT(SceneAudio);

} // namespace dp
