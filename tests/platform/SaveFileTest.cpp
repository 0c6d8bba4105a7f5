/*
 * Checks the save file layer: atomic writes, reads with a size limit, moving a bad file aside and
 * clearing leftover temp files. Each fixture test works in a fresh folder of its own, and several
 * end by listing it, so a stray temp file shows up as an extra name. Disk failures are injected
 * through a fault callback and the time comes from a clock that tests can set. Both live outside
 * the fixture, which is why it resets them after each test.
 */
#include "platform/engine/SaveFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/DeviceClock.h"

namespace fs = std::filesystem;

namespace {

class SaveFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string, and
        // after the call it holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "dp-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // A test that stops half way leaves its fault or fixed time behind. Without these resets
        // the next test in the process would inherit them.
        dp::SetFileFaultForTests(nullptr);
        dp::DeviceClock::UseSystemTime();
        fs::remove_all(dir);
    }
    // Every `step` on `path` fails with `error`, as a locked file or a failing disk would make it.
    static void Fail(dp::FileStep step, const std::string& path, int error) {
        // The match is on a prefix: a fault for ".../save.json" also hits names that start with
        // it, such as ".../save.json.tmp12-0". Returning 0 means no fault. The captures are copies
        // because the callback outlives this call.
        dp::SetFileFaultForTests([=](dp::FileStep s, const std::string& p) {
            return s == step && p.rfind(path, 0) == 0 ? error : 0;
        });
    }
    // A directory is listed in no fixed order, so the names go into a set before they are
    // compared.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }
    // The reason is looked up as the system's own text for the errno value, so a message that
    // gives just the number fails.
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

    // The length is spelled out because the literal starts with a zero byte: without it the string
    // would end there and be empty.
    const std::string binary("\0\x01\xFF\n\r", 5);
    ASSERT_EQ(dp::WriteFileAtomic(path, binary), "");
    EXPECT_EQ(dp::ReadFile(path), binary);

    // An empty file still counts as a file: reading it gives an empty string, not nullopt as for a
    // missing one.
    ASSERT_EQ(dp::WriteFileAtomic(path, ""), "");
    EXPECT_EQ(dp::ReadFile(path), "");

    EXPECT_EQ(Entries(), std::set<std::string>{"save.json"});
}

TEST_F(SaveFileTest, LargeContentArrivesWhole) {
    // 5 MiB plus 7 bytes is no multiple of a usual buffer size, so a copy made in chunks ends with
    // a partial one.
    std::string big(5 * 1024 * 1024 + 7, '\0');
    // The values repeat every 251 bytes, which no power of two is a multiple of. A lost or doubled
    // 4096-byte block would shift the pattern by 80 and be noticed.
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
    // The write must not create the missing parent folder on its way to failing.
    EXPECT_FALSE(fs::exists(dir + "/nope"));
}

TEST_F(SaveFileTest, ReadOnlyFolderFailsAndKeepsOldFile) {
    const std::string path = dir + "/save.json";
    ASSERT_EQ(dp::WriteFileAtomic(path, "old"), "");
    // An injected EACCES works for any user, while real permission bits would not stop a test run
    // as root.
    Fail(dp::FileStep::CreateTemp, path, EACCES);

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
    // The file inside lets the last check show that the folder's contents survive the failed
    // rename.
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

TEST_F(SaveFileTest, UnreadableFileIsToldFromAMissingOne) {
    const std::string path = dir + "/locked";
    ASSERT_EQ(dp::WriteFileAtomic(path, "secret"), "");
    struct Case {
        dp::FileStep step;
        int error; // no read permission, then a disk that fails part way
    };
    // The two faults hit different steps: EACCES stops the open, EIO comes once the file is open.
    // Both must give Unreadable and no partial bytes. The limit of 1 MiB is far above the six
    // bytes stored, so size plays no part.
    for (Case c : {Case{dp::FileStep::OpenToRead, EACCES}, Case{dp::FileStep::Read, EIO}}) {
        Fail(c.step, path, c.error);
        const dp::FileRead read = dp::ReadFileUpTo(path, 1 << 20);
        EXPECT_EQ(read.status, dp::FileRead::Status::Unreadable) << std::strerror(c.error);
        ExpectNamesPathAndReason(read.error, path, c.error);
        EXPECT_EQ(read.bytes, "");
        // ReadFile gives nullopt here just as for a missing file. A caller that must tell the two
        // apart needs the status from ReadFileUpTo.
        EXPECT_EQ(dp::ReadFile(path), std::nullopt);
    }
    dp::SetFileFaultForTests(nullptr);
    EXPECT_EQ(dp::ReadFileUpTo(path, 1 << 20).bytes, "secret");

    EXPECT_EQ(dp::ReadFileUpTo(dir + "/missing", 10).status, dp::FileRead::Status::Missing);
    // A folder where the file should be cannot be read, nor saved over: it is not simply absent.
    EXPECT_EQ(dp::ReadFileUpTo(dir, 10).status, dp::FileRead::Status::Unreadable);
}

TEST_F(SaveFileTest, FilesOverTheLimitAreNotReadIn) {
    const std::string path = dir + "/save.json";
    ASSERT_EQ(dp::WriteFileAtomic(path, std::string(1000, 'x')), "");
    // The limit is inclusive: 1000 bytes pass a limit of 1000 and fail one of 999, where no bytes
    // are handed back instead of the first 999.
    EXPECT_EQ(dp::ReadFileUpTo(path, 1000).bytes, std::string(1000, 'x'));
    const dp::FileRead over = dp::ReadFileUpTo(path, 999);
    EXPECT_EQ(over.status, dp::FileRead::Status::TooLarge);
    EXPECT_NE(over.error.find(path), std::string::npos) << over.error;
    EXPECT_EQ(over.bytes, "");
    // A file that tells no size (or grows while read) is stopped at the limit too.
    EXPECT_EQ(dp::ReadFileUpTo("/dev/zero", 4096).status, dp::FileRead::Status::TooLarge);
}

TEST_F(SaveFileTest, SetAsideNamesCopiesByTheTimeAndNeverReplacesOne) {
    // The fixed time gives the suffix 20250304-050607 on each call, which forces the name clashes
    // below.
    dp::DeviceClock::Set({2025, 3, 4, 5, 6, 7});
    const std::string path = dir + "/gamedata.json";
    const std::string base = path + ".corrupt-20250304-050607";
    std::string error;
    // The order matters, since each pass relies on the names taken before it: the first copy gets
    // the plain name, the second finds it in use and gets "-2", the third "-3".
    for (const std::string& expected : {base, base + "-2", base + "-3"}) {
        ASSERT_EQ(dp::WriteFileAtomic(path, "copy for " + expected), "");
        EXPECT_EQ(dp::SetAside(path, error), expected) << error;
        EXPECT_FALSE(dp::FileExists(path));
    }
    for (const std::string& kept : {base, base + "-2", base + "-3"})
        EXPECT_EQ(dp::ReadFile(kept), "copy for " + kept);

    EXPECT_EQ(dp::SetAside(path, error), "") << "nothing there to move";
    ExpectNamesPathAndReason(error, path, ENOENT);
    ASSERT_EQ(dp::WriteFileAtomic(path, "stuck"), "");
    // When the move itself fails, the original must stay where it was with its contents.
    Fail(dp::FileStep::MoveAside, path, EROFS);
    EXPECT_EQ(dp::SetAside(path, error), "");
    ExpectNamesPathAndReason(error, path, EROFS);
    EXPECT_EQ(dp::ReadFile(path), "stuck");
}

TEST_F(SaveFileTest, StaleTempFilesOfEndedProcessesAreRemoved) {
    long pidMax = 0;
    // Linux hands out process ids below pid_max, so one above it belongs to nobody. If the file
    // cannot be read, the value stays 0 and the assertion below stops the test.
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    ASSERT_GT(pidMax, 0);
    const std::string path = dir + "/gamedata.json";
    const std::string ended = std::to_string(pidMax + 1); // no process can have it
    for (const std::string& name : {"gamedata.json.tmp" + ended + "-0", "gamedata.json.tmp" + ended + "-7"})
        std::ofstream(dir + "/" + name) << "{\"coi";
    // The parent process is running during the test and is not this process, so its temp file must
    // be taken as still in use.
    const std::string running = "gamedata.json.tmp" + std::to_string(getppid()) + "-0";
    std::ofstream(dir + "/" + running) << "{";
    // These are near misses that must survive: the save itself, a temp file of another save and a
    // copy set aside earlier.
    for (const char* other : {"gamedata.json", "other.json.tmp1-0", "gamedata.json.corrupt-20250304-050607"})
        std::ofstream(dir + "/" + other) << "keep";

    EXPECT_EQ(dp::RemoveStaleTempFiles(path), 2);
    EXPECT_EQ(Entries(), (std::set<std::string>{running, "gamedata.json", "other.json.tmp1-0",
                                                "gamedata.json.corrupt-20250304-050607"}));
    EXPECT_EQ(dp::RemoveStaleTempFiles(path), 0);
}

TEST(SaveFileJoinPathTest, JoinsWithExactlyOneSeparator) {
    struct Case {
        const char* folder;
        const char* name;
        const char* expected;
    };
    // An empty side adds no separator, a doubled one shrinks to one, a lone "/" stays the root,
    // and separators inside a part are kept.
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
