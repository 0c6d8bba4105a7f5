#pragma once
#include <map>
#include <memory>
#include <string>
#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace dp {

// Sound on the desktop through SDL_mixer: one mixer channel per sounding voice. SDL_mixer has no pitch
// control, so a clip played at another pitch is resampled once and kept.
class SdlMixerBackend : public AudioBackend {
public:
    // Opens the sound device; with none, SDL's silent dummy driver (said once in the log).
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    bool IsOpen() const { return open; }

    void Play(uint64_t voice, const AudioClipInfo& clip, const VoiceSettings& settings) override;
    void Change(uint64_t voice, const VoiceSettings& settings) override;
    void Stop(uint64_t voice) override;
    void SetPaused(bool paused) override;
    void Reset() override;

private:
    Mix_Chunk* Chunk(const AudioClipInfo& clip, float pitch);
    bool open = false;
    std::map<std::string, Mix_Chunk*> chunks; // by path and pitch
    std::map<uint64_t, int> channels;         // voice -> mixer channel
};

} // namespace dp
