#pragma once
#include <map>
#include <memory>
#include <string>
#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace dp {

// Sound on the desktop through SDL_mixer: one mixer channel per sounding voice. SDL_mixer has no pitch
// control, so a clip played at another pitch is resampled, and the copy kept while it sounds or is among the
// latest few: a game that plays hundreds of pitches keeps a bounded store of them. A looping voice whose
// pitch changes (an engine following its revs) goes on at the new pitch from the top of its loop.
class SdlMixerBackend : public AudioBackend {
public:
    // Resampled copies beyond those sounding are dropped, the longest unused first, past this many bytes.
    static constexpr size_t kMaxPitchedBytes = 16u << 20;

    // Opens the sound device; with none, SDL's silent dummy driver (said once in the log).
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    bool IsOpen() const { return open; }

    void Play(uint64_t voice, const AudioClipInfo& clip, const VoiceSettings& settings) override;
    void Change(uint64_t voice, const VoiceSettings& settings) override;
    void Stop(uint64_t voice) override;
    void SetPaused(bool paused) override;
    void Reset() override;

    bool IsSounding(uint64_t voice) const;
    // The resampled copies kept now, and their samples' bytes.
    size_t PitchedCopies() const { return pitched.size(); }
    size_t PitchedBytes() const { return pitchedBytes; }

private:
    struct PitchedCopy {
        Mix_Chunk* chunk = nullptr;
        uint64_t lastUse = 0;
    };
    Mix_Chunk* Chunk(const AudioClipInfo& clip, float pitch);
    Mix_Chunk* Clip(const std::string& path);
    bool OnAChannel(const Mix_Chunk* chunk) const;
    void DropUnusedCopies(const Mix_Chunk* keep);

    bool open = false;
    std::map<std::string, Mix_Chunk*> clips;    // each clip as loaded, by path (null when it could not be)
    std::map<std::string, PitchedCopy> pitched; // resampled copies, by path and pitch
    size_t pitchedBytes = 0;
    uint64_t uses = 0;
    struct Sounding {
        int channel = -1;
        AudioClipInfo clip;
        float pitch = 1.0f; // as the chunk on the channel was made
        bool loop = false;
    };
    static float ChunkPitch(float pitch);
    std::map<uint64_t, Sounding> channels; // voice -> what it plays on which mixer channel
};

} // namespace dp
