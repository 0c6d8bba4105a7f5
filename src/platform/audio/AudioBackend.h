#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/audio/AudioClip.h"

namespace dp {

// How one voice is to sound now.
struct VoiceSettings {
    float gain = 1.0f; // linear: the player's volume through its mixer groups
    float pitch = 1.0f;
    bool loop = false;
    bool operator==(const VoiceSettings&) const = default;
};

// Makes the audio model heard. The engine keeps the model itself (which players play, where they are in their
// clips, when a clip that does not loop has ended, the listener pause), so every backend behaves alike and
// headless runs are exact; a backend only turns voices on and off and follows their settings. One voice per
// audio player.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the voice at the beginning of the clip; a voice that already sounds starts over.
    virtual void Play(uint64_t voice, const AudioClipInfo& clip, const VoiceSettings& settings) = 0;
    virtual void Change(uint64_t voice, const VoiceSettings& settings) = 0;
    virtual void Stop(uint64_t voice) = 0;
    // The global listener pause: every voice holds where it is, and goes on when resumed.
    virtual void SetPaused(bool paused) = 0;
    // A fresh run: forget every voice and any state kept from before.
    virtual void Reset() = 0;

    // The installed backend; the null backend until another is installed.
    static AudioBackend& Get();
    static void Install(std::unique_ptr<AudioBackend> backend);
};

// Plays nothing and records everything: the backend of tests and headless runs.
class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        VoiceSettings settings;
    };
    struct Event {
        enum class Kind { Play, Change, Stop, Pause, Resume } kind;
        uint64_t voice = 0;
        std::string clip;
        VoiceSettings settings;
    };

    void Play(uint64_t voice, const AudioClipInfo& clip, const VoiceSettings& settings) override;
    void Change(uint64_t voice, const VoiceSettings& settings) override;
    void Stop(uint64_t voice) override;
    void SetPaused(bool value) override;
    void Reset() override;

    // How many times a clip was started since the last reset (however long ago).
    int PlayCount(const std::string& clip) const;

    // A headless run plays for as long as it is left to: only the latest events are kept.
    static constexpr size_t kEventWindow = 4096;

    std::map<uint64_t, Voice> voices; // sounding now
    std::deque<Event> events;         // the latest kEventWindow asked since the last reset, oldest first
    bool paused = false;

private:
    void Note(Event event);
    std::map<std::string, int> plays; // starts by clip since the last reset
};

} // namespace dp
