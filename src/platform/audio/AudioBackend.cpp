/*
 * Holds the one audio backend behind Get() and Install(), and implements the silent one as a
 * recorder: the voices sounding now, a bounded event log, and starts per clip, counted apart so
 * that trimming the log loses none.
 */
#include "platform/audio/AudioBackend.h"

namespace dp {

namespace {
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
} // namespace

AudioBackend& AudioBackend::Get() {
    auto& backend = Installed();
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    return *backend;
}

// Destroys the former backend, so a reference kept from Get() dangles. After installing null, the
// next Get() creates a fresh null backend.
void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    Installed() = std::move(backend);
}

void NullAudioBackend::Play(uint64_t voice, const AudioClipInfo& clip, const VoiceSettings& settings) {
    voices[voice] = Voice{clip.name, settings};
    ++plays[clip.name];
    Note({Event::Kind::Play, voice, clip.name, settings});
}

void NullAudioBackend::Change(uint64_t voice, const VoiceSettings& settings) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    it->second.settings = settings;
    Note({Event::Kind::Change, voice, it->second.clip, settings});
}

void NullAudioBackend::Stop(uint64_t voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    // Noted before the erase, since the event copies its clip and settings from the entry.
    Note({Event::Kind::Stop, voice, it->second.clip, it->second.settings});
    voices.erase(it);
}

void NullAudioBackend::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    Note({value ? Event::Kind::Pause : Event::Kind::Resume, 0, {}, {}});
}

void NullAudioBackend::Reset() {
    voices.clear();
    events.clear();
    plays.clear();
    paused = false;
}

int NullAudioBackend::PlayCount(const std::string& clip) const {
    const auto it = plays.find(clip);
    return it == plays.end() ? 0 : it->second;
}

void NullAudioBackend::Note(Event event) {
    // Events come one at a time, so dropping one at 4096 is enough to hold the size there.
    if (events.size() == kEventWindow) events.pop_front();
    events.push_back(std::move(event));
}

} // namespace dp
