// Its own static copy of the decoder: the renderer links another.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <cstdlib>
#include <memory>
#include <gtest/gtest.h>
#include "app/Program.h"
#include "core/Harness.h"

namespace dp::test {
namespace {

struct Png {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> rgb{nullptr, stbi_image_free};
    // The pixels in [x0, x1) x [y0, y1) (origin top left, as the file stores rows) that pass `test`.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = rgb.get() + (static_cast<size_t>(y) * width + x) * 3;
                n += test(p[0], p[1], p[2]);
            }
        return n;
    }
};

// The real program, drawn on SDL's offscreen driver, writes the privacy terms as the player sees them.
TEST(Screenshot, TheProgramWritesTheFrameThePlayerSeesAsAPng) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    TempFolder dir;
    const std::string file = dir.path + "/privacy.png";
    // Without a banner, which would lower the panel below it.
    const std::string scenario =
        WriteScenario(dir.path, "ads fill all off\nrun 2.1\nscreenshot " + file + "\n");
    const ProgramRun run =
        RunProgram("--scenario " + scenario + " --data-dir " + dir.path + "/data", dir.path);
    ASSERT_EQ(run.status, 0) << run.err;

    Png png;
    int channels = 0;
    png.rgb.reset(stbi_load(file.c_str(), &png.width, &png.height, &channels, 3));
    ASSERT_TRUE(png.rgb) << "no PNG at " << file << ": " << stbi_failure_reason();
    EXPECT_EQ(png.width, 1280);
    EXPECT_EQ(png.height, 720);
    auto green = [](int r, int g, int b) { return g > 150 && g > r + 60 && g > b + 40; };
    auto orange = [](int r, int g, int b) { return r > 200 && g > 100 && g < 180 && b < 80; };
    auto black = [](int r, int g, int b) { return r + g + b < 30; };
    // The accept button sits low on the right, the orange title high in the middle, the margins stay black:
    // upright, not mirrored, and no blank frame.
    const int button = png.Count(680, 520, 900, 590, green);
    EXPECT_GT(button, 220 * 70 / 2);
    EXPECT_LT(png.Count(680, 720 - 590, 900, 720 - 520, green), button / 10) << "upside down";
    EXPECT_GT(png.Count(400, 120, 880, 170, orange), 500);
    EXPECT_EQ(png.Count(0, 0, 150, 720, black), 150 * 720);
}

} // namespace
} // namespace dp::test
