#include "platform/engine/Prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <sqlite3.h>

#include "platform/engine/DeviceClock.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveFile.h"

using dp::Prefs;

namespace {

// Opens of the files that `fails` picks fail with `error`, stood in below SQLite's file layer so that it
// holds for root as well; every other open goes through.
class FailingOpens {
public:
    using Picks = bool (*)(const std::string& name, int flags);
    FailingOpens(const char* vfsName, int error, Picks fails)
        : real(sqlite3_vfs_find(nullptr)), error(error), fails(fails) {
        // Starts as a copy of the default layer, so everything but the name and the open call
        // still goes to the real functions.
        vfs = *real;
        vfs.zName = vfsName;
        vfs.xOpen = &Open;
        // The 1 makes it the default layer, so a connection that names no layer goes through it.
        // Connections opened earlier keep the one they have.
        sqlite3_vfs_register(&vfs, 1);
    }
    // An open connection still points to this layer, so the store has to be closed before the
    // object goes out of scope.
    ~FailingOpens() { sqlite3_vfs_unregister(&vfs); }
    // SQLite keeps the address of the member it was given. A copy would have an address that was
    // never registered, and would unregister that one when it is destroyed.
    FailingOpens(const FailingOpens&) = delete;
    FailingOpens& operator=(const FailingOpens&) = delete;

private:
    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        // SQLite hands back the address that was registered. In a standard-layout class the first
        // member shares the address of the whole object, so the cast is valid as long as vfs stays
        // first.
        const auto* self = reinterpret_cast<const FailingOpens*>(vfs); // its first member
        // SQLite passes no name for some temporary files; those go to the real layer without being
        // asked about.
        if (name && self->fails(name, flags)) return self->error;
        return self->real->xOpen(self->real, name, file, flags, outFlags);
    }
    sqlite3_vfs vfs{};
    sqlite3_vfs* real;
    int error;
    Picks fails;
};
static_assert(std::is_standard_layout_v<FailingOpens>, "Open finds the stand-in from its first member");

// A folder that takes no writes (read-only, or a full disk): the database's side files cannot be made there.
struct NoWritesFolder : FailingOpens {
    explicit NoWritesFolder(int error)
        : FailingOpens("dp-no-writes", error, [](const std::string&, int flags) {
              // Opens of the write-ahead log and of the rollback journal are refused. The database
              // file itself still opens, so what is stored there can be read.
              return (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
          }) {}
};

// A database that cannot be opened though nothing is wrong with it (out of reach, locked by another program).
struct UnopenableDatabase : FailingOpens {
    explicit UnopenableDatabase(int error)
        : FailingOpens("dp-unopenable", error, [](const std::string& name, int flags) {
              // Picks the main database by both its role and its name, so other databases and the
              // side files are left alone.
              return (flags & SQLITE_OPEN_MAIN_DB) && name.ends_with("/prefs.sqlite");
          }) {}
};

// Gives each test an empty folder with the store open on it, and takes both away afterwards.
class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "dp-prefs-XXXXXX").string();
        // Replaces the six X in place with a unique ending, which is why it needs a writable
        // buffer and why dir is set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ASSERT_TRUE(Prefs::Open(dir));
    }
    void TearDown() override {
        // Closed before the folder is removed, so that no connection holds files in it. The clock
        // is put back because it, too, is shared by the whole process.
        Prefs::Close();
        dp::DeviceClock::UseSystemTime();
        std::filesystem::remove_all(dir);
    }
    // Drops the connection and reads the folder afresh, so a value seen afterwards must have come
    // from the disk.
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(dir));
    }
    std::string DbPath() const { return dir + "/prefs.sqlite"; }

    std::string dir;
};

using PrefsDeathTest = PrefsTest;

} // namespace

TEST_F(PrefsTest, IntsRoundTrip) {
    const std::vector<int32_t> values{
        0, 1, -1, -123456, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    for (int32_t v : values) {
        Prefs::SetInt("n", v);
        // The default 77 is not among the values, so a lost write cannot pass for a stored one,
        // not even for 0.
        EXPECT_EQ(Prefs::GetInt("n", 77), v);
    }
}

TEST_F(PrefsTest, FloatsReadBackBitIdentical) {
    const std::vector<float> values{0.1f,
                                    -0.0f,
                                    1.0f / 3.0f,
                                    -2.5e-7f,
                                    16777217.0f,
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::min(),
                                    std::numeric_limits<float>::max(),
                                    -std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity()};
    for (float v : values) {
        Prefs::SetFloat("f", v);
        // Compares bits because -0.0f == 0.0f holds, which would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(Prefs::GetFloat("f", 42.0f)), std::bit_cast<uint32_t>(v)) << v;
    }
    // A NaN is unequal to itself, so it is tested by kind. SQLite turns a NaN bound as a double
    // into NULL, so it needs a check of its own.
    Prefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("f", 1.0f)));
}

TEST_F(PrefsTest, StringsRoundTrip) {
    // The length 10 is given because a plain literal would end at the NUL after three characters.
    // The empty string is there to show that an empty value still counts as present.
    const std::vector<std::string> values{"", "plain", "\xC3\xBC\xC3\xB1\xC3\xAF \xF0\x9F\x9A\x97",
                                          std::string("nul\0inside", 10), std::string(100000, 'z')};
    for (const std::string& v : values) {
        Prefs::SetString("s", v);
        EXPECT_EQ(Prefs::GetString("s", "default"), v);
        EXPECT_TRUE(Prefs::HasKey("s"));
    }
}

TEST_F(PrefsTest, MissingAndWrongTypedKeysReadAsDefault) {
    EXPECT_EQ(Prefs::GetInt("missing", -5), -5);
    EXPECT_EQ(Prefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetString("missing"), "");

    // All three hold a three in their own type, and none may be converted: reading the int as a
    // float gives the default -1 and not 3.
    Prefs::SetInt("i", 3);
    Prefs::SetFloat("f", 3.0f);
    Prefs::SetString("s", "3");
    EXPECT_EQ(Prefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetString("f", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("s", -1.0f), -1.0f);

    // A later write of another type replaces the old value and its type.
    Prefs::SetString("i", "now text");
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_F(PrefsTest, ValuesPersistAcrossReopen) {
    Prefs::SetInt("coins", -250);
    Prefs::SetFloat("volume", 0.7f);
    Prefs::SetString("name", "Courier");
    Prefs::SetInt("gone", 1);
    // Deleted before the reopening, so the check below shows that removal reaches the disk just as
    // writes do.
    Prefs::DeleteKey("gone");
    Reopen();
    EXPECT_EQ(Prefs::GetInt("coins"), -250);
    EXPECT_EQ(std::bit_cast<uint32_t>(Prefs::GetFloat("volume")), std::bit_cast<uint32_t>(0.7f));
    EXPECT_EQ(Prefs::GetString("name"), "Courier");
    EXPECT_FALSE(Prefs::HasKey("gone"));

    // Open without Close in between switches stores cleanly too.
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(Prefs::GetInt("coins"), -250);
}

TEST_F(PrefsDeathTest, WritesSurviveAProcessKilledWithoutClose) {
    Prefs::Close(); // the child must not inherit an open connection
    // The block runs in a child process. _Exit skips destructors and exit handlers, so nothing
    // closes the store, and a value is found later only if it was stored at the time of the call.
    // Code 3 shows that the child got to its end.
    EXPECT_EXIT(
        {
            Prefs::Open(dir);
            Prefs::SetInt("level", 12);
            Prefs::SetString("car", "van");
            std::_Exit(3);
        },
        testing::ExitedWithCode(3), "");
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(Prefs::GetInt("level"), 12);
    EXPECT_EQ(Prefs::GetString("car"), "van");
}

TEST_F(PrefsTest, KeysAreDataNotSql) {
    // Besides quotes and SQL, the list holds "a\0b" and "a". A key cut at its NUL would make them
    // one: "a" is written last with 7, so the other would then read 7 instead of 6.
    const std::vector<std::string> keys{
        "it's", "say \"hi\"", "x'; DROP TABLE prefs; --", "\"; DELETE FROM prefs; --",
        "?1",   "",           std::string("a\0b", 3),     "a"};
    // Statements smuggled in through a key would drop or empty the table, and this value would go
    // with it.
    Prefs::SetInt("canary", 99);
    for (size_t i = 0; i < keys.size(); ++i)
        Prefs::SetInt(keys[i], static_cast<int32_t>(i));
    Reopen();
    EXPECT_EQ(Prefs::GetInt("canary"), 99);
    // Read back only after all of them are written, so that two keys falling together would show.
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Prefs::GetInt(keys[i], -1), static_cast<int32_t>(i)) << keys[i];

    // Deleting takes the key as data too: just this one goes and the others stay.
    Prefs::DeleteKey("x'; DROP TABLE prefs; --");
    EXPECT_FALSE(Prefs::HasKey("x'; DROP TABLE prefs; --"));
    EXPECT_TRUE(Prefs::HasKey("canary"));
    EXPECT_TRUE(Prefs::HasKey("it's"));
}

TEST_F(PrefsTest, HasKeyDeleteKeyAndDeleteAll) {
    EXPECT_FALSE(Prefs::HasKey("k"));
    Prefs::SetFloat("k", 1.5f);
    Prefs::SetString("other", "x");
    EXPECT_TRUE(Prefs::HasKey("k"));
    Prefs::DeleteKey("k");
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_EQ(Prefs::GetFloat("k", -1.0f), -1.0f);
    EXPECT_TRUE(Prefs::HasKey("other"));
    Prefs::DeleteKey("never-set"); // harmless

    Prefs::SetInt("k", 1);
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_FALSE(Prefs::HasKey("other"));
    Prefs::SetInt("k", 2); // store still usable after wiping
    EXPECT_EQ(Prefs::GetInt("k"), 2);
}

TEST_F(PrefsTest, DescribeFormatsEachKind) {
    struct Case {
        std::function<void()> write;
        std::string expected;
    };
    // Floats are written with the fewest digits that read back to the same value, so a third gives
    // 0.33333334 and 3.0f just 3. A stored text "absent" looks the same as a missing key here;
    // HasKey tells them apart. The cases share one key, so the last one deletes what the one
    // before it wrote.
    const std::vector<Case> cases{
        {[] { Prefs::SetInt("k", -42); }, "-42"},
        {[] { Prefs::SetInt("k", std::numeric_limits<int32_t>::min()); }, "-2147483648"},
        {[] { Prefs::SetFloat("k", 0.1f); }, "0.1"},
        {[] { Prefs::SetFloat("k", 3.0f); }, "3"},
        {[] { Prefs::SetFloat("k", -0.0f); }, "-0"},
        {[] { Prefs::SetFloat("k", 16777216.0f); }, "16777216"},
        {[] { Prefs::SetFloat("k", 1.0f / 3.0f); }, "0.33333334"},
        {[] { Prefs::SetString("k", "Night Shift 2"); }, "Night Shift 2"},
        {[] { Prefs::SetString("k", ""); }, ""},
        {[] { Prefs::SetString("k", "absent"); }, "absent"},
        {[] { Prefs::DeleteKey("k"); }, "absent"},
    };
    for (const Case& c : cases) {
        c.write();
        EXPECT_EQ(Prefs::Describe("k"), c.expected);
    }
}

TEST_F(PrefsTest, UnopenableFolderLogsAndFallsBackToMemory) {
    const std::string missing = dir + "/no/such/folder";
    dp::LogCapture capture;
    // False says that the values are not kept on disk. The store is usable all the same, as the
    // write below shows.
    EXPECT_FALSE(Prefs::Open(missing));
    ASSERT_EQ(capture.Lines().size(), 1u);
    const dp::LogLine& line = capture.Lines()[0];
    EXPECT_EQ(line.level, dp::LogLevel::Error);
    EXPECT_NE(line.text.find(missing + "/prefs.sqlite"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("unable to open database file"), std::string::npos) << line.text;

    Prefs::SetInt("still", 5);
    EXPECT_EQ(Prefs::GetInt("still"), 5);
    // Opening must not create the missing folders on its own.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(PrefsTest, ADatabaseThatCannotBeUsedIsSetAsideAndANewOneStarted) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::string& path) { dp::WriteFileAtomic(path, std::string(4096, 'J')); }},
        {"cut short",
         [](const std::string& path) {
             // 200 values of 100 characters fill far more than 1500 bytes, so the cut leaves a
             // file that begins like a database and then breaks off.
             Prefs::Open(std::filesystem::path(path).parent_path().string());
             for (int i = 0; i < 200; ++i)
                 Prefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
             // Closed before the cut, so that no connection is using the file when it shrinks.
             Prefs::Close();
             std::filesystem::resize_file(path, 1500);
         }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    // With the clock standing still, all three cases fall in the same second and compete for one
    // name.
    dp::DeviceClock::Set({2025, 3, 4, 5, 6, 7});
    const std::string stamp = DbPath() + ".corrupt-20250304-050607";
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Prefs::Close();
        std::filesystem::remove(DbPath());
        c.make(DbPath());
        // SQLite takes a file of this name for the database's own log, so one left behind would be
        // matched with the new database.
        dp::WriteFileAtomic(DbPath() + "-wal", "stale log of the broken one");
        // A folder has no bytes to compare, so in that case nothing is kept and the comparison
        // below is skipped.
        const auto before = std::filesystem::is_directory(DbPath()) ? std::nullopt : dp::ReadFile(DbPath());
        // The first file set aside gets the plain stamp and later ones a number from 2 up: index 1
        // gives "-2" and index 2 gives "-3".
        const std::string aside = i == 0 ? stamp : stamp + "-" + std::to_string(i + 1);

        dp::LogCapture capture;
        EXPECT_TRUE(Prefs::Open(dir)) << c.what;
        ASSERT_EQ(capture.Lines().size(), 1u) << c.what;
        EXPECT_EQ(capture.Lines()[0].level, dp::LogLevel::Warning);
        EXPECT_NE(capture.Lines()[0].text.find("kept as " + aside + " and a new one started"),
                  std::string::npos)
            << capture.Lines()[0].text;
        EXPECT_TRUE(std::filesystem::exists(aside)) << c.what;
        if (before) {
            EXPECT_EQ(dp::ReadFile(aside), before) << c.what << ": kept as it was";
        }
        // The new database may well have a log of its own by now; only the old content must be
        // gone.
        EXPECT_FALSE(std::filesystem::exists(DbPath() + "-wal") &&
                     dp::ReadFile(DbPath() + "-wal") == "stale log of the broken one")
            << c.what << ": the old log goes with it";

        Prefs::SetInt("privacyAccepted", 1);
        Reopen();
        EXPECT_EQ(Prefs::GetInt("privacyAccepted"), 1) << c.what << ": the new one is on disk";
    }
}

TEST_F(PrefsTest, AFolderThatTakesNoWritesKeepsItsValuesAndChangesLastTheRun) {
    Prefs::SetInt("privacyAccepted", 1);
    Prefs::SetString("name", "Ana");
    struct Case {
        int error;
        const char* what;
    };
    for (Case c : {Case{SQLITE_CANTOPEN, "read-only folder"}, Case{SQLITE_FULL, "full disk"},
                   Case{SQLITE_IOERR, "failing disk"}}) {
        Prefs::Close();
        // Taken while the store is closed, so that the file is complete and at rest. It is
        // compared byte for byte after the run that could not write.
        const auto stored = dp::ReadFile(DbPath());
        {
            NoWritesFolder folder(c.error);
            dp::LogCapture capture;
            // The result is false although the stored values can be read, because changes will not
            // be kept.
            EXPECT_FALSE(Prefs::Open(dir)) << c.what;
            EXPECT_EQ(Prefs::GetInt("privacyAccepted"), 1) << c.what;
            EXPECT_EQ(Prefs::GetString("name"), "Ana") << c.what;
            Prefs::SetInt("totalCash", 50);
            Prefs::DeleteKey("name");
            EXPECT_EQ(Prefs::GetInt("totalCash"), 50) << c.what;
            EXPECT_FALSE(Prefs::HasKey("name")) << c.what;
            // The write and the deletion after the opening add no lines of their own.
            ASSERT_EQ(capture.Lines().size(), 1u) << c.what << ": said once";
            EXPECT_EQ(capture.Lines()[0].level, dp::LogLevel::Warning);
            EXPECT_NE(capture.Lines()[0].text.find(DbPath() + " cannot be written"), std::string::npos)
                << capture.Lines()[0].text;
            EXPECT_NE(capture.Lines()[0].text.find("changes are kept in memory only"), std::string::npos);
            Prefs::Close();
        }
        EXPECT_EQ(dp::ReadFile(DbPath()), stored) << c.what << ": nothing was written there";
        // Opened through the real layer again: the deleted name is back and the cash is gone,
        // since both changes lived in memory.
        Reopen();
        EXPECT_FALSE(Prefs::HasKey("totalCash")) << c.what;
        EXPECT_EQ(Prefs::GetString("name"), "Ana") << c.what;
    }
}

TEST_F(PrefsTest, CallsBeforeOpenUseATransientStore) {
    Prefs::Close();
    Prefs::SetInt("early", 1);
    EXPECT_EQ(Prefs::GetInt("early"), 1);
    EXPECT_EQ(Prefs::Describe("early"), "1");

    ASSERT_TRUE(Prefs::Open(dir));
    // Opening starts from what the folder holds; values set before it are not carried over.
    EXPECT_FALSE(Prefs::HasKey("early"));
}

TEST_F(PrefsTest, WritesStoredTogetherLandAllOrNone) {
    Prefs::SetInt("totalCash", 10);
    // Writes four keys in a fixed order, the third from a nested call. The faults below hit the
    // first, the nested and the last of them, so whatever was written earlier has to be undone.
    const auto pass = [] {
        Prefs::SetInt("totalCash", Prefs::GetInt("totalCash") + 5);
        Prefs::SetInt("unlocked", 1);
        // A call inside joins the one under way.
        Prefs::Together([] { Prefs::SetString("mark", "x"); });
        Prefs::SetInt("tutorialPassed", 1);
    };
    for (const char* failing : {"totalCash", "mark", "tutorialPassed"}) {
        // The hook is asked for each key and returns an SQLite result code; 0 lets that write
        // through.
        Prefs::SetWriteFaultForTests(
            [failing](const std::string& key) { return key == failing ? SQLITE_FULL : 0; });
        dp::LogCapture capture;
        EXPECT_FALSE(Prefs::Together(pass)) << failing;
        // Removed before the checks, since the hook would otherwise stay in force for the rounds
        // that follow.
        Prefs::SetWriteFaultForTests({});
        EXPECT_EQ(
            capture.Count("Prefs: saving \"" + std::string(failing) + "\" failed: database or disk is full"),
            1);
        Reopen();
        // The first write would have made it 15. It reads 10 after the reopening, so nothing of
        // the failed group reached the disk.
        EXPECT_EQ(Prefs::GetInt("totalCash"), 10) << failing;
        EXPECT_FALSE(Prefs::HasKey("unlocked") || Prefs::HasKey("mark") || Prefs::HasKey("tutorialPassed"))
            << failing << ": none of them was kept";
    }
    EXPECT_TRUE(Prefs::Together(pass));
    Reopen();
    // 10 + 5 once: the three failed attempts before it have left nothing behind.
    EXPECT_EQ(Prefs::GetInt("totalCash"), 15);
    EXPECT_EQ(Prefs::GetString("mark"), "x");
    EXPECT_EQ(Prefs::GetInt("tutorialPassed"), 1);
    // Single writes after it are their own again.
    Prefs::SetInt("after", 2);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("after"), 2);
}

TEST_F(PrefsTest, AnIntReadWithinARangeTakesTheNearestEndAndSaysSoOncePerKey) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t stored, min, max, expected;
    };
    dp::LogCapture capture;
    int key = 0;
    // Below the range gives the lower end and above it the upper: 99 in 0 to 4 reads as 4. In the
    // last case the range is empty, 0 to -1, and the lower end wins. The 3 is in range and stays
    // silent, which leaves five warnings for six keys.
    for (Case c : {Case{-1, 0, 5, 0}, Case{99, 0, 4, 4}, Case{kMin, 0, 4, 0}, Case{kMax, 0, 4, 4},
                   Case{3, 0, 4, 3}, Case{7, 0, -1, 0}}) {
        const std::string name = "k" + std::to_string(key++);
        Prefs::SetInt(name, c.stored);
        EXPECT_EQ(Prefs::GetIntWithin(name, 2, c.min, c.max), c.expected) << c.stored;
        // The second read must give the same value without warning again.
        EXPECT_EQ(Prefs::GetIntWithin(name, 2, c.min, c.max), c.expected) << c.stored;
    }
    // The default 2 lies outside 0 to 1 and is still returned unchanged: the range applies to
    // stored values.
    EXPECT_EQ(Prefs::GetIntWithin("absent", 2, 0, 1), 2) << "the default as given";
    ASSERT_EQ(capture.Lines().size(), 5u) << "one warning a key out of range, however often it is read";
    EXPECT_EQ(capture.Lines()[0].level, dp::LogLevel::Warning);
    EXPECT_EQ(capture.Lines()[0].text, "Prefs: \"k0\" holds -1, outside 0 to 5; it is read as 0");
    EXPECT_EQ(Prefs::GetInt("k0"), -1) << "the stored value stays as it is";
}

// SQLite takes paths of at most 512 bytes; a folder deeper than that keeps its preferences all the same.
TEST_F(PrefsTest, AFolderPathLongerThanSqliteTakesKeepsItsValues) {
    std::string deep = dir;
    // Grows the path past 512 bytes before the name of the database is even added.
    while (deep.size() < 520)
        deep += "/a-rather-long-folder-name";
    std::filesystem::create_directories(deep);
    Prefs::Close();
    // Starts before the opening, so that any message about the long path fails the test.
    dp::LogCapture capture;
    ASSERT_TRUE(Prefs::Open(deep));
    Prefs::SetInt("privacyAccepted", 1);
    EXPECT_TRUE(Prefs::Together([] { Prefs::SetString("name", "Ana"); }));
    // Opened again, so that the values read next come from the disk and not from the first
    // connection.
    ASSERT_TRUE(Prefs::Open(deep));
    EXPECT_EQ(Prefs::GetInt("privacyAccepted"), 1);
    EXPECT_EQ(Prefs::GetString("name"), "Ana");
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0].text;
    Prefs::Close();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(deep))
        names.push_back(entry.path().filename().string());
    // After closing, the database is the only file: no side files remain, and nothing was mistaken
    // for a broken database.
    EXPECT_EQ(names, std::vector<std::string>{"prefs.sqlite"}) << "nothing set aside";
}

TEST_F(PrefsTest, ADatabaseThatCannotBeOpenedForAnotherReasonIsLeftAsItIsAndTheRunGoesOnInMemory) {
    Prefs::SetInt("privacyAccepted", 1);
    // None of these codes says that the content is damaged, so the file must be neither renamed
    // nor replaced, unlike a broken one.
    for (int error : {SQLITE_CANTOPEN, SQLITE_IOERR, SQLITE_BUSY}) {
        Prefs::Close();
        const auto stored = dp::ReadFile(DbPath());
        {
            UnopenableDatabase unopenable(error);
            dp::LogCapture capture;
            EXPECT_FALSE(Prefs::Open(dir)) << error;
            EXPECT_FALSE(Prefs::KeptOnDisk());
            ASSERT_EQ(capture.Lines().size(), 1u) << error << ": said once";
            // An error and not a warning, as the stored values cannot be read at all in this run.
            EXPECT_EQ(capture.Lines()[0].level, dp::LogLevel::Error);
            EXPECT_NE(capture.Lines()[0].text.find(DbPath() + " cannot be opened ("), std::string::npos)
                << capture.Lines()[0].text;
            EXPECT_NE(capture.Lines()[0].text.find("it is left as it is"), std::string::npos);
            Prefs::SetInt("totalCash", 50);
            EXPECT_EQ(Prefs::GetInt("totalCash"), 50) << "changes last the run";
            Prefs::Close();
        }
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"prefs.sqlite"}) << error << ": nothing set aside";
        // The file is the same byte for byte, so the values set during the run went nowhere near
        // it.
        EXPECT_EQ(dp::ReadFile(DbPath()), stored) << error;
        Reopen();
        // Once the cause is gone, the next opening uses the file as before and finds the old
        // value.
        EXPECT_TRUE(Prefs::KeptOnDisk());
        EXPECT_EQ(Prefs::GetInt("privacyAccepted"), 1) << error;
        EXPECT_FALSE(Prefs::HasKey("totalCash")) << error;
    }
}
