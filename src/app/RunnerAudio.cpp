// Runner commands of the audio and settings controls: moving a slider or a dropdown as a player does, and
// reading what the game plays.
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "core/AudioManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"

namespace dp {

namespace {

bool MoveSlider(RunnerArgs& a) {
    Slider* slider = a.Control<Slider>(0, "slider");
    if (!slider) return false;
    double value = 0;
    // The number is checked before the control's state, so a malformed value fails the line even
    // when the slider is not interactable.
    if (!a.Real(1, value)) return a.NotA(1, "a slider value");
    // A control the player cannot use is an answer, not a failure: the line succeeds, and neither
    // selection nor value changes.
    if (!slider->IsInteractable()) return a.Answer("not interactable"), true;
    // A drag past either end leaves the slider at that end, as the slider itself clamps.
    EventSystem::Select(slider->gameObject());
    slider->SetValue(static_cast<float>(value));
    return true;
}

bool PickOption(RunnerArgs& a) {
    Dropdown* dropdown = a.Control<Dropdown>(0, "dropdown");
    if (!dropdown) return false;
    const int count = static_cast<int>(dropdown->options.size());
    int64_t index = 0;
    // The upper bound is the last index: three options accept 0 to 2. With no options the range is
    // 0 to -1, so each index is refused.
    if (!a.Integer(1, index, 0, count - 1))
        return a.Fail(a.Quoted(0) + " has no option " + a[1] + " (it has " + std::to_string(count) + ")");
    if (!dropdown->IsInteractable()) return a.Answer("not interactable"), true;
    // Selection comes before the value change, as in MoveSlider, so anything that reacts to the
    // new value already finds this control selected.
    EventSystem::Select(dropdown->gameObject());
    dropdown->SetValue(static_cast<int>(index));
    return true;
}

bool PrintAudio(RunnerArgs& a) {
    // The mixer held by the audio manager takes precedence. The search below is used when there is
    // no manager or it has no mixer.
    AudioMixer* mixer = AudioManager::instance ? AudioManager::instance->audioMixer.get() : nullptr;
    if (!mixer) mixer = Engine::Get().FindFirst<AudioMixer>(true);
    if (!mixer) return a.Fail("no audio mixer in the loaded scenes");
    auto decibels = [&](const char* name) {
        float v = 0;
        // A parameter the mixer does not know gives "none", which keeps the three places of the
        // answer line in order.
        return mixer->GetFloat(name, v) ? FloatText(v) : std::string("none");
    };
    a.Answer("mixer " + decibels("masterVolume") + " " + decibels("musicVolume") + " " +
             decibels("sfxVolume") + " " + (AudioListener::IsPaused() ? "paused" : "running"));
    // Sources that are not playing give no line, so silence leaves just the mixer line. Sounds are
    // identified by name, not by path, so two sources may give equal lines.
    for (AudioSource* s : Engine::Get().FindAll<AudioSource>())
        if (s->isPlaying())
            a.Answer("playing " + QuotePath(s->name()) + " " + FloatText(s->volume) + " " +
                     FloatText(s->pitch));
    return true;
}

// Choosing by index in "dropdown" starts at 0, as PickOption passes the number straight to
// SetValue.
[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"slider", "PATH VALUE", "move a slider as a player would", MoveSlider},
    {"dropdown", "PATH INDEX", "pick a dropdown option as a player would", PickOption},
    {"print audio", "",
     "`= mixer MASTER_DB MUSIC_DB SFX_DB paused|running`, then `= playing NAME VOLUME PITCH` per sound",
     PrintAudio},
});

} // namespace

} // namespace dp
