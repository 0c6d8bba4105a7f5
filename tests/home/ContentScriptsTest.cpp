// The pictures, the portraits, the sounds, every scene, the levels and the garage cars' prefabs are written
// by scripts: each run again into a scratch folder writes exactly the files that are checked in, so a hand
// edit or a script change left unrun is caught.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include "core/Harness.h"

namespace dp::test {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ContentScripts, EachScriptWritesTheFilesCheckedIn) {
    const fs::path root = fs::path(DP_TEST_DIR) / "..";
    for (const char* script :
         {"make_pictures.py", "make_portraits.py", "make_sounds.py", "make_home_scene.py",
          "make_gameplay_scene.py", "make_splash_scene.py", "make_car_prefabs.py", "make_levels.py"}) {
        TempFolder out;
        const std::string command =
            "python3 \"" + (root / "scripts" / script).string() + "\" \"" + out.path + "\" > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(out.path)) {
            if (!entry.is_regular_file()) continue;
            ++files;
            const fs::path relative = fs::relative(entry.path(), out.path);
            const fs::path checkedIn = root / "content" / relative;
            ASSERT_TRUE(fs::exists(checkedIn))
                << script << " writes " << relative << ", which is not checked in";
            EXPECT_TRUE(Bytes(entry.path()) == Bytes(checkedIn))
                << "content/" << relative.string() << " is not what " << script << " writes: run it again";
        }
        EXPECT_GT(files, 0) << script << " wrote nothing";
    }
}

} // namespace
} // namespace dp::test
