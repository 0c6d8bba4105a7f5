/*
 * Models the playing of clips in engine time and tells the backend only what changes. Play looks
 * up the clip's length and starts a voice, OnUpdate moves the position and detects the end, and
 * Stop ends the voice. `sent` holds the settings the backend last received, so a frame without
 * changes sends nothing.
 */
#include "platform/audio/AudioSource.h"
#include <algorithm>
#include <cmath>
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace dp {

namespace {
// Counts from 1, which leaves 0 to mean that a source has no voice yet.
uint64_t NextVoice() {
    static uint64_t next = 0;
    return ++next;
}
} // namespace

void AudioListener::SetPause(bool value) {
    paused = value;
    AudioBackend::Get().SetPaused(value);
}

void ResetAudio() {
    AudioListener::paused = false;
    AudioBackend::Get().Reset();
}

float AudioSource::Gain() const {
    const float group = outputAudioMixerGroup ? outputAudioMixerGroup->Gain() : 1.0f;
    // Only the source's own volume is clamped: 1.5 in a group at -20 dB gives 1 * 0.1 = 0.1, while
    // a group above 0 dB can lift the result over 1.
    return std::clamp(volume, 0.0f, 1.0f) * group;
}

VoiceSettings AudioSource::Current() const {
    return VoiceSettings{Gain(), pitch, loop};
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource " + gameObject()->Path() + " cannot play while it is disabled");
        return;
    }
    const AudioClipInfo* info = FindAudioClip(clip);
    if (!info) return;
    // The number is kept for the source's lifetime, so a replay reaches the backend as the same
    // voice and restarts it.
    if (!voice) voice = NextVoice();
    playing = true;
    position = 0;
    length = info->length;
    startedFrame = Time::frameCount;
    sent = Current();
    AudioBackend::Get().Play(voice, *info, sent);
}

void AudioSource::Stop() {
    if (!playing) return;
    playing = false;
    position = 0;
    AudioBackend::Get().Stop(voice);
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnUpdate() {
    if (!playing) return;
    // The frame that started the clip has not played any of it yet.
    if (Time::frameCount > startedFrame && !AudioListener::IsPaused()) {
        // A negative pitch counts as 0 and holds the position.
        position += Time::unscaledDeltaTime * std::max(0.0f, pitch);
        if (position >= length) {
            // A looping clip of zero length stops as well, since fmod by zero below would give
            // NaN.
            if (!loop || length <= 0) {
                Stop();
                return;
            }
            // Keeps the overshoot so loops stay in time: 5.0 s in a 2 s clip becomes 1.0 s.
            position = std::fmod(position, length);
        }
    }
    // Mixer and volume changes reach the voice once a frame.
    const VoiceSettings now = Current();
    if (!(now == sent)) {
        sent = now;
        AudioBackend::Get().Change(voice, sent);
    }
}

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
}

DP_COMPONENT(AudioSource);

} // namespace dp
