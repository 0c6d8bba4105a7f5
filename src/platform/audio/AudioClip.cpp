/*
 * Finds out how long a sound lasts from its WAV header, without decoding samples. FindAudioClip
 * turns a content name into a path, has ReadWavInfo walk the file's chunks on the first request,
 * and answers later ones from its cache. Failures are cached too, as null entries, so a missing
 * sound is looked for and warned about once per path.
 */
#include "platform/audio/AudioClip.h"
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace dp {

namespace {

// Assembles the bytes by hand, so the result does not depend on the machine's byte order: 44 AC 00
// 00 gives 0xAC44, or 44100. The top byte is widened to unsigned first, as shifting it as an int
// could reach the sign bit.
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

// On failure `info` may already hold part of the format, so callers must use it only after true.
// The name is left for the caller to fill in.
bool ReadWavInfo(const std::string& path, AudioClipInfo& info, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "no file " + path, false;
    in.seekg(0, std::ios::end);
    const int64_t fileSize = in.tellg();
    in.seekg(0);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return error = path + " is not a WAV file", false;

    bool haveFormat = false;
    int blockAlign = 0;
    while (true) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) return error = path + " has no sample data", false;
        const uint32_t size = Le32(head + 4);
        // Remembered so that the skip below counts from the chunk's start, however much of the
        // chunk was read.
        const int64_t body = in.tellg();
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                return error = path + " has a broken format chunk", false;
            const uint16_t format = Le16(fmt);
            info.channels = Le16(fmt + 2);
            info.frequency = static_cast<int32_t>(Le32(fmt + 4));
            blockAlign = Le16(fmt + 12);
            info.bitsPerSample = Le16(fmt + 14);
            // Plain PCM, or the extensible header that wraps it.
            if (format != 1 && format != 0xFFFE) return error = path + " is not PCM", false;
            const int bits = info.bitsPerSample;
            // Besides rejecting odd formats, this keeps blockAlign and frequency above zero for
            // the divisions below. 16-bit stereo must have a blockAlign of 2 * 16 / 8 = 4.
            if (info.channels <= 0 || info.frequency <= 0 ||
                (bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
                blockAlign != info.channels * bits / 8)
                return error = path + " has a format the game cannot play", false;
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) return error = path + " has its samples before its format", false;
            // A file cut short holds fewer frames than its header claims; time what is there.
            const int64_t present = std::min<int64_t>(size, fileSize - body);
            // 176400 bytes at 4 per frame are 44100 frames, or one second at 44100 Hz. An
            // incomplete last frame is dropped.
            info.frames = present / blockAlign;
            info.length = static_cast<double>(info.frames) / info.frequency;
            info.path = path;
            return true;
        }
        // A chunk of 5 bytes is followed by one pad byte, so 6 are skipped.
        in.seekg(body + size + (size & 1)); // chunks are padded to an even size
    }
}

const AudioClipInfo* FindAudioClip(const AudioClip& clip) {
    if (clip.empty()) return nullptr;
    // Keyed by file, so a test that points the engine at other content gets that content's sounds.
    static std::map<std::string, std::unique_ptr<AudioClipInfo>> cache;
    const std::string path = Engine::Get().ContentRoot() + "/audio/" + clip + ".wav";
    auto it = cache.find(path);
    if (it == cache.end()) {
        auto info = std::make_unique<AudioClipInfo>();
        std::string error;
        if (!ReadWavInfo(path, *info, error)) {
            Log::Warning("No sound " + clip + " (" + error + ")");
            info.reset();
        } else {
            info->name = clip;
        }
        it = cache.emplace(path, std::move(info)).first;
    }
    return it->second.get();
}

} // namespace dp
