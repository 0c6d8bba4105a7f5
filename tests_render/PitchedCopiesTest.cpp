// The desktop backend's resampled copies: a clip played at hundreds of pitches keeps a bounded store of them,
// and a copy that sounds is never dropped from under its voice.
#include <cstdlib>
#include <gtest/gtest.h>
#include "platform/audio/AudioClip.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace dp::test {
namespace {

TEST(PitchedCopies, HundredsOfPitchesKeepABoundedStoreAndASoundingCopyStays) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1); // no sound card needed, and none heard
    Engine::Get().Reset();
    Engine::Get().SetContentRoot(DP_CONTENT_DIR);
    Log::SetConsoleOutput(false);
    const AudioClipInfo* track = FindAudioClip("music/loading_calm");
    ASSERT_NE(track, nullptr);
    {
        SdlMixerBackend backend;
        ASSERT_TRUE(backend.IsOpen());
        // A slow loop sounds throughout; its copy is twice the clip, so the slowest copy is five times it.
        backend.Play(1, *track, {1.0f, 0.5f, true});
        const size_t loop = backend.PitchedBytes();
        ASSERT_GT(loop, 0u);
        const size_t bound = SdlMixerBackend::kMaxPitchedBytes + loop + 5 * loop;
        size_t most = 0;
        for (int hundredths = 10; hundredths <= 400; ++hundredths) {
            backend.Play(2, *track, {1.0f, hundredths / 100.0f, false});
            most = std::max(most, backend.PitchedBytes());
        }
        EXPECT_LE(most, bound) << "391 pitches of one track";
        EXPECT_LT(backend.PitchedCopies(), 391u / 4);
        EXPECT_TRUE(backend.IsSounding(1)) << "the loop's copy was kept under it";
        const size_t before = backend.PitchedBytes();
        backend.Play(3, *track, {1.0f, 0.5f, false});
        EXPECT_EQ(backend.PitchedBytes(), before) << "the sounding copy serves another voice at its pitch";
        EXPECT_TRUE(backend.IsSounding(1));
        EXPECT_TRUE(backend.IsSounding(3));
    }
    Engine::Get().Reset();
    Log::SetConsoleOutput(true);
}

} // namespace
} // namespace dp::test
