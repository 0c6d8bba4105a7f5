// A looping voice on the desktop backend follows its pitch as it changes, sweeping a range of pitches
// without piling up copies or falling silent.
#include <cstdlib>
#include <gtest/gtest.h>
#include "platform/audio/AudioClip.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace dp::test {
namespace {

TEST(LoopPitch, ALoopFollowsItsPitchAndKeepsSounding) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Get().Reset();
    Engine::Get().SetContentRoot(DP_CONTENT_DIR);
    Log::SetConsoleOutput(false);
    const AudioClipInfo* engine = FindAudioClip("sfx/engine");
    ASSERT_NE(engine, nullptr);
    {
        SdlMixerBackend backend;
        ASSERT_TRUE(backend.IsOpen());
        backend.Play(1, *engine, {1.0f, 0.8f, true});
        const size_t idle = backend.PitchedCopies();
        ASSERT_EQ(idle, 1u);
        // Up through the revs and back, in the steps the car sends, several times over.
        for (int lap = 0; lap < 4; ++lap)
            for (int step = 0; step <= 44; ++step) {
                const int s = step <= 22 ? step : 44 - step;
                backend.Change(1, {0.8f, 0.8f + 0.05f * s, true});
                ASSERT_TRUE(backend.IsSounding(1)) << "at step " << s;
            }
        EXPECT_LE(backend.PitchedCopies(), 23u) << "one copy a step, reused on each lap";
        EXPECT_GT(backend.PitchedCopies(), idle) << "the pitch was followed";
        // The same pitch again changes the volume only: no new copy.
        const size_t copies = backend.PitchedCopies();
        backend.Change(1, {0.3f, 0.8f, true});
        EXPECT_EQ(backend.PitchedCopies(), copies);
        EXPECT_TRUE(backend.IsSounding(1));
        backend.Stop(1);
        EXPECT_FALSE(backend.IsSounding(1));
    }
    Engine::Get().Reset();
    Log::SetConsoleOutput(true);
}

} // namespace
} // namespace dp::test
