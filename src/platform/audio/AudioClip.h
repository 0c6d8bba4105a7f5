#pragma once
#include <cstdint>
#include <string>

namespace dp {

// A sound by its content name ("sfx/click" is content/audio/sfx/click.wav); empty is none.
using AudioClip = std::string;

// What the engine knows of a clip's file: enough to time its playing. Backends read the samples themselves.
struct AudioClipInfo {
    std::string name;
    std::string path;
    int32_t frequency = 0; // frames per second
    int32_t channels = 0;
    int32_t bitsPerSample = 0;
    int64_t frames = 0;
    double length = 0; // seconds
};

// Reads the header of a PCM WAV file. False with `error` when the file is missing or not PCM WAV.
bool ReadWavInfo(const std::string& path, AudioClipInfo& info, std::string& error);

// The clip's information, read once per file and kept for the run; null (with one warning line) when the
// content has no such sound.
const AudioClipInfo* FindAudioClip(const AudioClip& clip);

} // namespace dp
