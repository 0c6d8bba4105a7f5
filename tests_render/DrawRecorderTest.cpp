// The plain GL yardstick replays what the game recorded: its picture must be the game's own, or the benchmark
// would be timing other work.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "DrawnFixture.h"
#include "platform/engine/AppServices.h"
#include "platform/render/DrawRecorder.h"

namespace dp::test {
namespace {

class DrawRecorderTest : public DrawnGameTest, public ::testing::WithParamInterface<int> {};

// Every pixel the replay shows against the game's frame: how many differ by more than a rounding step.
TEST_P(DrawRecorderTest, TheReplayedFramesDrawTheGamesPicture) {
    constexpr int kW = 320, kH = 180;
    ASSERT_NO_FATAL_FAILURE(Open(kW, kH));
    ToGameplay();
    AppServices::Get().qualityLevel = GetParam();
    h->Do("call Players PlayerSwitchController GetIn_Car");
    h->Do("frames 30");
    const std::string recording = dir.path + "/draws.bin", picture = dir.path + "/replay.rgba";
    std::string error;
    ASSERT_TRUE(DrawRecorder::Start(recording, 4, kW, kH, error)) << error;
    h->Do("frames 4");
    ASSERT_TRUE(DrawRecorder::Done(error)) << error;

    const std::string command = std::string(DP_PLAIN_GL) + " --replay " + recording + " 1 " + picture;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(picture, std::ios::binary);
    const std::vector<unsigned char> replayed{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(replayed.size(), size_t(kW) * kH * 4);
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::u8vec4 game = window.ReadPixel(x, y);
            const unsigned char* p = &replayed[(size_t(y) * kW + x) * 4];
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(game[c]) - int(p[c])) > 2) {
                    ++differ;
                    break;
                }
        }
    if (differ) {
        SaveShot(window, "recorded_q" + std::to_string(GetParam()));
        std::filesystem::copy_file(
            picture, std::string(DP_SCREENSHOT_DIR) + "/replayed_q" + std::to_string(GetParam()) + ".rgba",
            std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(differ, 0) << "of " << kW * kH << " pixels at quality " << GetParam();
}

// The lowest quality draws the world at a smaller scale and stretches it: the blit is recorded too.
INSTANTIATE_TEST_SUITE_P(Qualities, DrawRecorderTest, ::testing::Values(0, 2));

} // namespace
} // namespace dp::test
