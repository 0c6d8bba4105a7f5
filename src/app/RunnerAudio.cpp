// Runner commands of the audio and settings controls: moving a slider or a dropdown as a player does, and
// reading what the game plays.
#include <charconv>
#include <cmath>
#include "app/Session.h"
#include "core/AudioManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"

namespace dp {

namespace {

// The control at `path` that a player could reach: present, active and of the wanted kind.
template <class T>
T* ControlAt(const std::string& path, const char* kind, std::string& error) {
    GameObject* go = Engine::Get().FindPath(path);
    if (!go) return error = "no object at " + QuotePath(path), nullptr;
    if (!go->activeInHierarchy()) return error = QuotePath(path) + " is not active", nullptr;
    T* control = go->GetComponent<T>();
    if (!control) error = QuotePath(path) + " is not a " + kind;
    return control;
}

bool MoveSlider(Session&, const std::vector<std::string>& w, const Session::Answerer& answer,
                std::string& error) {
    if (w.size() != 3) return error = "usage: slider PATH VALUE", false;
    Slider* slider = ControlAt<Slider>(w[1], "slider", error);
    if (!slider) return false;
    double value = 0;
    auto [p, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), value);
    if (ec != std::errc() || p != w[2].data() + w[2].size() || !std::isfinite(value))
        return error = "'" + w[2] + "' is not a slider value", false;
    if (!slider->IsInteractable()) return answer("not interactable"), true;
    // A drag past either end leaves the slider at that end, as the slider itself clamps.
    EventSystem::Select(slider->gameObject());
    slider->SetValue(static_cast<float>(value));
    return true;
}

bool PickOption(Session&, const std::vector<std::string>& w, const Session::Answerer& answer,
                std::string& error) {
    if (w.size() != 3) return error = "usage: dropdown PATH INDEX", false;
    Dropdown* dropdown = ControlAt<Dropdown>(w[1], "dropdown", error);
    if (!dropdown) return false;
    int index = 0;
    auto [p, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), index);
    const int count = static_cast<int>(dropdown->options.size());
    if (ec != std::errc() || p != w[2].data() + w[2].size() || index < 0 || index >= count)
        return error = QuotePath(w[1]) + " has no option " + w[2] + " (it has " + std::to_string(count) + ")",
               false;
    if (!dropdown->IsInteractable()) return answer("not interactable"), true;
    EventSystem::Select(dropdown->gameObject());
    dropdown->SetValue(index);
    return true;
}

bool PrintAudio(Session&, const std::vector<std::string>& w, const Session::Answerer& answer,
                std::string& error) {
    if (w.size() != 2) return error = "usage: print audio", false;
    AudioMixer* mixer = AudioManager::instance ? AudioManager::instance->audioMixer.get() : nullptr;
    if (!mixer) mixer = Engine::Get().FindFirst<AudioMixer>(true);
    if (!mixer) return error = "no audio mixer in the loaded scenes", false;
    auto decibels = [&](const char* name) {
        float v = 0;
        return mixer->GetFloat(name, v) ? FloatText(v) : std::string("none");
    };
    answer("mixer " + decibels("masterVolume") + " " + decibels("musicVolume") + " " + decibels("sfxVolume") +
           " " + (AudioListener::IsPaused() ? "paused" : "running"));
    for (AudioSource* s : Engine::Get().FindAll<AudioSource>())
        if (s->isPlaying())
            answer("playing " + QuotePath(s->name()) + " " + FloatText(s->volume) + " " +
                   FloatText(s->pitch));
    return true;
}

[[maybe_unused]] const bool registered = [] {
    Session::AddCommand("slider", MoveSlider);
    Session::AddCommand("dropdown", PickOption);
    Session::AddPrint("audio", PrintAudio);
    return true;
}();

} // namespace

} // namespace dp
