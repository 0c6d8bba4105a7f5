#include "platform/audio/SdlMixerBackend.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unistd.h>
#include "platform/engine/Log.h"

namespace dp {

namespace {
constexpr int kRate = 44100;

// Maps a linear gain to SDL_mixer's 0..128 scale: 0.5 gives 64, and gains above 1 stay at 128.
int Volume(float gain) {
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0) return true;
    // Balances the init above, so a failed attempt leaves the subsystem count unchanged and the
    // constructor can try again with another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}
} // namespace

// A machine with no sound card and no sound server: asking the drivers only fills the terminal with their
// complaints, so go to the dummy driver straight away.
bool NoSoundHere() {
    // A driver named in the environment is an explicit choice and is tried as it is.
    if (SDL_getenv("SDL_AUDIODRIVER")) return false;
    if (access("/dev/snd", F_OK) == 0) return false;
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    if (!runtime) return true;
    for (const char* server : {"/pulse/native", "/pipewire-0"})
        if (access((std::string(runtime) + server).c_str(), F_OK) == 0) return false;
    return true;
}

SdlMixerBackend::SdlMixerBackend() {
    std::string why = "no sound card or sound server";
    open = !NoSoundHere() && OpenDevice();
    if (!open) {
        // The check must be repeated before the next line sets the variable, because from then on
        // NoSoundHere returns false. The SDL error is also read before the second attempt can
        // replace it.
        if (!NoSoundHere()) why = SDL_GetError();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        open = OpenDevice();
        Log::Warning("No sound device (" + why + "): sound goes to SDL's silent dummy driver");
    }
    if (open) Mix_AllocateChannels(64);
}

SdlMixerBackend::~SdlMixerBackend() {
    if (!open) return;
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : clips)
        Mix_FreeChunk(chunk);
    for (auto& [key, copy] : pitched)
        Mix_FreeChunk(copy.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::Clip(const std::string& path) {
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) Log::Error("Sound " + path + " could not be loaded: " + Mix_GetError());
    return clips[path] = chunk;
}

float SdlMixerBackend::ChunkPitch(float pitch) {
    return std::clamp(std::round(pitch * 100.0f) / 100.0f, 0.1f, 4.0f);
}

Mix_Chunk* SdlMixerBackend::Chunk(const AudioClipInfo& clip, float pitch) {
    pitch = ChunkPitch(pitch);
    Mix_Chunk* base = Clip(clip.path);
    if (!base || pitch == 1.0f) return base;
    const std::string key = clip.path + "@" + std::to_string(pitch);
    if (auto it = pitched.find(key); it != pitched.end()) {
        it->second.lastUse = ++uses;
        return it->second.chunk;
    }
    // Resample the device-format (16-bit stereo) samples: a higher pitch plays faster and shorter.
    const auto* in = reinterpret_cast<const int16_t*>(base->abuf);
    const size_t inFrames = base->alen / 4;
    const size_t outFrames = static_cast<size_t>(inFrames / pitch);
    if (inFrames == 0 || outFrames == 0) return base;
    auto* out = static_cast<int16_t*>(SDL_malloc(outFrames * 4));
    if (!out) return base;
    for (size_t i = 0; i < outFrames; ++i) {
        const double src = i * static_cast<double>(pitch);
        const size_t a = std::min(static_cast<size_t>(src), inFrames - 1), b = std::min(a + 1, inFrames - 1);
        const double t = src - static_cast<double>(a);
        for (int ch = 0; ch < 2; ++ch)
            out[i * 2 + ch] = static_cast<int16_t>(in[a * 2 + ch] * (1 - t) + in[b * 2 + ch] * t);
    }
    Mix_Chunk* shifted = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(outFrames * 4));
    if (!shifted) {
        SDL_free(out);
        return base;
    }
    shifted->allocated = 1; // SDL_mixer frees the samples with the chunk
    pitched[key] = PitchedCopy{shifted, ++uses};
    pitchedBytes += shifted->alen;
    DropUnusedCopies(shifted);
    return shifted;
}

bool SdlMixerBackend::OnAChannel(const Mix_Chunk* chunk) const {
    // A paused channel still holds its chunk; freeing the chunk would halt it.
    for (int channel = 0, n = Mix_AllocateChannels(-1); channel < n; ++channel)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
    return false;
}

void SdlMixerBackend::DropUnusedCopies(const Mix_Chunk* keep) {
    while (pitchedBytes > kMaxPitchedBytes) {
        auto oldest = pitched.end();
        for (auto it = pitched.begin(); it != pitched.end(); ++it)
            if (it->second.chunk != keep &&
                (oldest == pitched.end() || it->second.lastUse < oldest->second.lastUse) &&
                !OnAChannel(it->second.chunk))
                oldest = it;
        if (oldest == pitched.end()) return; // every other copy sounds
        pitchedBytes -= oldest->second.chunk->alen;
        Mix_FreeChunk(oldest->second.chunk);
        pitched.erase(oldest);
    }
}

void SdlMixerBackend::Play(uint64_t voice, const AudioClipInfo& clip, const VoiceSettings& s) {
    if (!open) return;
    Stop(voice);
    Mix_Chunk* chunk = Chunk(clip, s.pitch);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, s.loop ? -1 : 0);
    if (channel < 0) return; // every channel busy: the sound is dropped, as a phone would
    // The channel may have belonged to a voice whose sound ended; it is this voice's now.
    std::erase_if(channels, [channel](auto& v) { return v.second.channel == channel; });
    channels[voice] = Sounding{channel, clip, ChunkPitch(s.pitch), s.loop};
    Mix_Volume(channel, Volume(s.gain));
}

void SdlMixerBackend::Change(uint64_t voice, const VoiceSettings& s) {
    auto it = channels.find(voice);
    if (!open || it == channels.end()) return;
    Sounding& now = it->second;
    // SDL_mixer cannot bend a playing chunk: a loop takes the copy at its new pitch. A clip that does not
    // loop is short, and ends at the pitch it began with; a paused channel keeps its chunk until it runs.
    if (now.loop && ChunkPitch(s.pitch) != now.pitch && Mix_Playing(now.channel) &&
        !Mix_Paused(now.channel)) {
        if (Mix_Chunk* chunk = Chunk(now.clip, s.pitch);
            chunk && Mix_PlayChannel(now.channel, chunk, -1) >= 0)
            now.pitch = ChunkPitch(s.pitch);
    }
    Mix_Volume(now.channel, Volume(s.gain));
}

void SdlMixerBackend::Stop(uint64_t voice) {
    auto it = channels.find(voice);
    if (it == channels.end()) return;
    if (open) Mix_HaltChannel(it->second.channel);
    channels.erase(it);
}

void SdlMixerBackend::SetPaused(bool paused) {
    if (!open) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

bool SdlMixerBackend::IsSounding(uint64_t voice) const {
    auto it = channels.find(voice);
    return open && it != channels.end() && Mix_Playing(it->second.channel);
}

void SdlMixerBackend::Reset() {
    if (open) Mix_HaltChannel(-1);
    // The chunks stay loaded, so the next run does not read the files again.
    channels.clear();
}

} // namespace dp
