#include "platform/engine/SaveFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SaveFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dp-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }
    static void ExpectNamesPathAndReason(const std::string& message, const std::string& path, int error) {
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(std::strerror(error)), std::string::npos) << message;
    }

    std::string dir;
};

} // namespace

TEST_F(SaveFileTest, WritesAndReplacesWithoutLeavingTempFiles) {
    const std::string path = dir + "/save.json";
    ASSERT_EQ(dp::WriteFileAtomic(path, "first version, quite long"), "");
    EXPECT_EQ(dp::ReadFile(path), "first version, quite long");

    // Shorter content must not keep a tail of the old bytes.
    ASSERT_EQ(dp::WriteFileAtomic(path, "v2"), "");
    EXPECT_EQ(dp::ReadFile(path), "v2");

    const std::string binary("\0\x01\xFF\n\r", 5);
    ASSERT_EQ(dp::WriteFileAtomic(path, binary), "");
    EXPECT_EQ(dp::ReadFile(path), binary);

    ASSERT_EQ(dp::WriteFileAtomic(path, ""), "");
    EXPECT_EQ(dp::ReadFile(path), "");

    EXPECT_EQ(Entries(), std::set<std::string>{"save.json"});
}

TEST_F(SaveFileTest, LargeContentArrivesWhole) {
    std::string big(5 * 1024 * 1024 + 7, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 % 251);
    const std::string path = dir + "/big.bin";
    ASSERT_EQ(dp::WriteFileAtomic(path, big), "");
    EXPECT_EQ(dp::ReadFile(path), big);
}

TEST_F(SaveFileTest, MissingFolderFailsWithMessage) {
    const std::string path = dir + "/nope/save.json";
    const std::string message = dp::WriteFileAtomic(path, "data");
    ASSERT_FALSE(message.empty());
    ExpectNamesPathAndReason(message, path, ENOENT);
    EXPECT_FALSE(fs::exists(dir + "/nope"));
}

TEST_F(SaveFileTest, ReadOnlyFolderFailsAndKeepsOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    const std::string path = dir + "/save.json";
    ASSERT_EQ(dp::WriteFileAtomic(path, "old"), "");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);

    const std::string message = dp::WriteFileAtomic(path, "new");
    ASSERT_FALSE(message.empty());
    ExpectNamesPathAndReason(message, path, EACCES);
    EXPECT_EQ(dp::ReadFile(path), "old");
    EXPECT_EQ(Entries(), std::set<std::string>{"save.json"});
}

TEST_F(SaveFileTest, FailedReplaceRemovesTempAndKeepsTarget) {
    // A folder where the file should go: the temp file is written, then the rename fails.
    const std::string path = dir + "/slot";
    fs::create_directory(path);
    ASSERT_EQ(dp::WriteFileAtomic(path + "/inside", "keep"), "");

    const std::string message = dp::WriteFileAtomic(path, "data");
    ASSERT_FALSE(message.empty());
    ExpectNamesPathAndReason(message, path, EISDIR);
    EXPECT_EQ(Entries(), std::set<std::string>{"slot"});
    EXPECT_EQ(dp::ReadFile(path + "/inside"), "keep");
}

TEST_F(SaveFileTest, ReadFileAndFileExistsOnMissingAndFolders) {
    EXPECT_EQ(dp::ReadFile(dir + "/missing"), std::nullopt);
    EXPECT_FALSE(dp::FileExists(dir + "/missing"));
    EXPECT_EQ(dp::ReadFile(dir), std::nullopt);
    EXPECT_FALSE(dp::FileExists(dir));

    ASSERT_EQ(dp::WriteFileAtomic(dir + "/here", "x"), "");
    EXPECT_TRUE(dp::FileExists(dir + "/here"));
}

TEST_F(SaveFileTest, UnreadableFileReadsAsNullopt) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    const std::string path = dir + "/locked";
    ASSERT_EQ(dp::WriteFileAtomic(path, "secret"), "");
    fs::permissions(path, fs::perms::none);
    EXPECT_EQ(dp::ReadFile(path), std::nullopt);
}

TEST(SaveFileJoinPathTest, JoinsWithExactlyOneSeparator) {
    struct Case {
        const char* folder;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"data", "prefs.sqlite", "data/prefs.sqlite"},
        {"data/", "prefs.sqlite", "data/prefs.sqlite"},
        {"data", "/prefs.sqlite", "data/prefs.sqlite"},
        {"data/", "/prefs.sqlite", "data/prefs.sqlite"},
        {"/", "x", "/x"},
        {"", "x", "x"},
        {"a/b", "", "a/b"},
        {"a", "b/c", "a/b/c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dp::JoinPath(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
}
