/*
 * Builds audio sources under a shared child object and plays the city's ambience, chime and fare
 * sounds through them. OnStart creates the three sources and listens to the scene's ride for the
 * last two, while OnUpdate keeps the ambience going and silences all three when time stands still.
 */
#include "actors/StreetSounds.h"
#include "core/AudioManager.h"
#include "level/GameplaySceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace dp {

namespace {
// Null when there is no audio manager, mixer or matching group; the source is then made without
// one.
AudioMixerGroup* EffectsGroup() {
    if (!AudioManager::instance || !AudioManager::instance->audioMixer) return nullptr;
    const auto groups = AudioManager::instance->audioMixer->FindMatchingGroups("SFX");
    return groups.empty() ? nullptr : groups.front();
}

void Start(AudioSource* s, float volume) {
    if (!s) return;
    s->volume = volume;
    s->Play();
}
} // namespace

AudioSource* MakeStreetPlayer(GameObject& owner, const std::string& name, const AudioClip& clip, bool loop) {
    GameObject* holder = nullptr;
    // An existing holder is reused, so further players for the same owner gather under one object.
    for (Transform* t : owner.transform.children())
        if (t->gameObject()->name == "Sounds") holder = t->gameObject();
    if (!holder) {
        holder = GameObject::Create("Sounds", owner.scene());
        holder->transform.SetParent(&owner.transform, false);
    }
    GameObject* object = GameObject::Create(name, owner.scene());
    object->transform.SetParent(&holder->transform, false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = loop;
    source->playOnAwake = false;
    source->outputAudioMixerGroup = Ref<AudioMixerGroup>(EffectsGroup());
    return source;
}

bool StreetSoundsHeld() {
    return Time::timeScale == 0 || AudioListener::IsPaused();
}

void CitySounds::OnStart() {
    ambience = Ref<AudioSource>(MakeStreetPlayer(*gameObject(), "CityAmbience", "sfx/city_ambience", true));
    chime = Ref<AudioSource>(MakeStreetPlayer(*gameObject(), "PickUpChime", "sfx/pickup_chime", false));
    fare = Ref<AudioSource>(MakeStreetPlayer(*gameObject(), "Fare", "sfx/fare", false));
    GameplaySceneManager* scene = GameplaySceneManager::instance.get();
    // Without a scene manager the ambience still plays, but nothing sets off the chime or the fare
    // sound.
    if (!scene) return;
    aboardListener = scene->ride.onPassengerAboard.AddListener([this] { Start(chime.get(), chimeVolume); });
    droppedListener = scene->ride.onDropped.AddListener([this] { Start(fare.get(), fareVolume); });
    listening = true;
}

void CitySounds::OnUpdate() {
    // Stopping leaves the ambience not playing, so the check below restarts it once time runs
    // again. A chime or fare sound cut off here does not resume.
    if (StreetSoundsHeld()) {
        for (AudioSource* s : {ambience.get(), chime.get(), fare.get()})
            if (s) s->Stop();
        return;
    }
    if (ambience && !ambience->isPlaying()) Start(ambience.get(), ambienceVolume);
}

void CitySounds::OnDisable() {
    for (AudioSource* s : {ambience.get(), chime.get(), fare.get()})
        if (s) s->Stop();
}

void CitySounds::OnDestroy() {
    // The ride outlives no scene, but its manager may be this scene's and already going.
    GameplaySceneManager* scene = GameplaySceneManager::instance.get();
    // The listener ids start at 0, so the flag prevents removal by an id that was never handed
    // out. Removal matters because both callbacks hold a plain pointer to this component.
    if (!listening || !scene) return;
    scene->ride.onPassengerAboard.RemoveListener(aboardListener);
    scene->ride.onDropped.RemoveListener(droppedListener);
}

void CitySounds::Describe(TypeInfo<CitySounds>& t) {
    t.Field("ambienceVolume", &CitySounds::ambienceVolume);
    t.Field("chimeVolume", &CitySounds::chimeVolume);
    t.Field("fareVolume", &CitySounds::fareVolume);
}

DP_COMPONENT(CitySounds);

} // namespace dp
