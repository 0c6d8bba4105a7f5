/*
 * Checks how the player's record is loaded, changed and saved as gamedata.json, including damaged
 * files, failing disks and values at their limits. A typical test starts a Harness on a temporary
 * folder, runs a frame so that GameDataManager loads or sets up its record, saves with `app
 * background` or `app quit`, then compares the file, the record and the logged lines. A second
 * Harness on the same folder plays the next start. Disk errors come from one global hook, so an
 * InjectedFault has to be gone before a test expects files to work again. The cash balance is
 * separate from the record and is read from Prefs.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "actors/VehiclePlayerManager.h"
#include "core/GameDataManager.h"
#include "core/Harness.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SaveFile.h"

namespace dp::test {
namespace {

std::string SavePath(const TempFolder& d) {
    return JoinPath(d.path, "gamedata.json");
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(GameData, SaveWritesAllMembersInDeclarationOrderAndReadsBack) {
    TempFolder dir;
    {
        // The inner scope ends the first session before the file is examined and a second session
        // starts on it, so the later checks see what is on disk and not what is in memory.
        Harness h(dir.path);
        ASSERT_TRUE(h.started) << h.startError;
        h.Do("frames 1");
        GameData& g = GameDataManager::instance->gameData;
        g.unlockedWeapons = {"Pistol", "Rifle"};
        // Close to the low end of the 64-bit range, about -9.22e18, so it comes back intact only
        // if no narrower integer is used on the way.
        g.nextRewardTime = -8584644864000000000LL;
        g.is_rewardClaimed = true;
        g.masterVolume = 0.35f;
        g.selectedMode = "open world mode";
        h.Do("app background");
        EXPECT_TRUE(h.Logged("info: Game data saved."));
    }
    auto text = ReadFile(SavePath(dir));
    ASSERT_TRUE(text);
    // ordered_json keeps members in file order; plain nlohmann::json would sort them by key, and
    // the comparison with the declared order would mean nothing.
    auto j = nlohmann::ordered_json::parse(*text);
    const std::vector<std::string> order = {"username",
                                            "selectedMode",
                                            "selectedChallenge",
                                            "storyMode_levelCompleted",
                                            "selectedItemIndex",
                                            "unlockedWeapons",
                                            "coins",
                                            "gems",
                                            "dailyRewardLastLogin",
                                            "dailyRewardNextReward",
                                            "dailyRewardNextRewardTime",
                                            "dailyRewardCurrentDay",
                                            "is_rewardClaimed",
                                            "nextRewardTime",
                                            "masterVolume",
                                            "musicVolume",
                                            "sfxVolume",
                                            "vibration",
                                            "renderQualityIndex",
                                            "rccControlIndex",
                                            "currentLevelIndex",
                                            "playerIndex",
                                            "tutorialPassed",
                                            "gameStoryIntroCutscenePlayed"};
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, order);
    EXPECT_NE(text->find("\n    \"username\": \"Player0001\",\n"), std::string::npos)
        << "pretty-printed, one member a line";
    // 0.35f widened to double is about 0.34999999404, so the float has to be written in its own
    // short form for this text to appear.
    EXPECT_NE(text->find("\"masterVolume\": 0.35,"), std::string::npos);

    Harness again(dir.path);
    again.Do("frames 1");
    EXPECT_TRUE(again.Logged("info: Game data loaded. "));
    GameData& g = GameDataManager::instance->gameData;
    EXPECT_EQ(g.unlockedWeapons, (std::vector<std::string>{"Pistol", "Rifle"}));
    EXPECT_EQ(g.nextRewardTime, -8584644864000000000LL);
    EXPECT_TRUE(g.is_rewardClaimed);
    EXPECT_EQ(g.masterVolume, 0.35f);
    EXPECT_EQ(g.selectedMode, "open world mode");
    // The first session did not touch this member: the value set at first start must go through
    // the file too.
    EXPECT_EQ(g.coins, 100000);
}

TEST(GameData, FirstStartAppliesInitialValuesAndWritesNothingUntilBackgroundOrQuit) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    EXPECT_TRUE(h.Logged("warning: No game data file found at " + SavePath(dir)));
    EXPECT_TRUE(h.Logged("info: Setting Initial Data"));
    const GameData& g = GameDataManager::instance->gameData;
    EXPECT_EQ(g.username, "Player0001");
    EXPECT_EQ(g.coins, 100000);
    EXPECT_EQ(g.gems, 0);
    EXPECT_EQ(g.masterVolume, 0.7f);
    EXPECT_EQ(g.musicVolume, 0.6f);
    EXPECT_EQ(g.sfxVolume, 0.6f);
    EXPECT_EQ(g.selectedMode, "story mode") << "fields the first run does not set keep their scene values";
    // Time passing, coming to the foreground and losing focus are no reasons to save; the file may
    // appear only with the quit below.
    h.Do("run 3");
    h.Do("app foreground");
    h.Do("app focus-lost");
    EXPECT_FALSE(FileExists(SavePath(dir)));
    h.Do("app quit");
    EXPECT_TRUE(FileExists(SavePath(dir)));
}

TEST(GameData, MissingMembersReadAsZeroAndWrongOnesTakeTheNewPlayerValues) {
    TempFolder dir;
    // The wrong members differ in kind: text for a number, a number for a bool, null for text, and
    // 1e39, which is above the largest float, about 3.4e38. The two other volumes are valid floats
    // outside 0 to 1, so they are clamped instead: 7 to 1 and -0.5 to 0. The record has no member
    // called `extra`.
    WriteText(SavePath(dir), R"({"username": "Ana", "coins": "lots", "gems": 7, "is_rewardClaimed": 1,
        "masterVolume": 1e39, "musicVolume": 7, "sfxVolume": -0.5, "selectedMode": null, "extra": true})");
    Harness h(dir.path);
    h.Do("frames 1");
    EXPECT_TRUE(h.Logged("info: Game data loaded. "));
    const GameData& g = GameDataManager::instance->gameData;
    EXPECT_EQ(g.username, "Ana");
    EXPECT_EQ(g.gems, 7);
    // Wrong members: the first-run values, else the scene's.
    EXPECT_EQ(g.coins, 100000);
    EXPECT_EQ(g.masterVolume, 0.7f);
    EXPECT_FALSE(g.is_rewardClaimed);
    EXPECT_EQ(g.selectedMode, "story mode");
    // Volumes out of their range are brought into it.
    EXPECT_EQ(g.musicVolume, 1.0f);
    EXPECT_EQ(g.sfxVolume, 0.0f);
    // Missing members read as zero.
    EXPECT_EQ(g.selectedChallenge, "");
    EXPECT_TRUE(g.unlockedWeapons.empty());
    EXPECT_EQ(g.renderQualityIndex, 0);
    int warnings = 0;
    // A comparison counts as 1 or 0, so this adds up the lines that start with the prefix. Missing
    // members and the unknown one must give no such warning, or the sum would go past six.
    for (auto& l : h.lines)
        warnings += l.rfind("warning: Game data: field '", 0) == 0;
    EXPECT_EQ(warnings, 6) << "coins, is_rewardClaimed, masterVolume, selectedMode, and the two clamped";
    // Wrong members borrow single first-run values; the whole first-run set-up must not run, or it
    // would reset good members such as the name.
    EXPECT_FALSE(h.Logged("info: Setting Initial Data"));
}

// Stands in for a disk that fails (or a file root could read anyway) for as long as it lives.
struct InjectedFault {
    // There is one hook, so two of these must not overlap: the first to be destroyed would clear
    // the other's fault as well.
    explicit InjectedFault(FileFault fault) { SetFileFaultForTests(std::move(fault)); }
    ~InjectedFault() { SetFileFaultForTests(nullptr); }
};

// Every `step` on the save (or its temporary files) fails with `error`.
FileFault FailOn(FileStep step, int error) {
    // A return of 0 lets the step go on. The arguments are captured by copy because the returned
    // function outlives this call. Searching for the name anywhere in the path also catches names
    // built from it, such as gamedata.json.tmp1-0.
    return [=](FileStep s, const std::string& path) {
        return s == step && path.find("/gamedata.json") != std::string::npos ? error : 0;
    };
}

TEST(GameData, ABrokenFileIsKeptAsideAndPlayStartsFromTheNewPlayerRecord) {
    struct Case {
        const char* what;
        std::string text;
        FileFault fault;
        std::string logged; // the error line starts so
    };
    // A valid record, so in the cases that use it the injected fault alone is what stops the load.
    const std::string good = R"({"username": "Ana", "coins": 12})";
    // The nested case has 100000 levels against a limit of 64. The too large one holds 1 << 20, or
    // 1048576, characters in the name alone, so with the JSON around it the file passes the limit
    // of 1048576 bytes.
    const std::vector<Case> cases = {
        {"cut short", R"({"username": "Ana", "coins": 12)", nullptr,
         "error: Game data could not be parsed: "},
        {"nested", "{\"username\": " + std::string(100000, '[') + std::string(100000, ']') + "}", nullptr,
         "error: Game data could not be parsed: arrays and objects are nested deeper than 64 levels"},
        {"not an object", "[1, 2]", nullptr, "error: Game data could not be parsed: "},
        {"too large", "{\"username\": \"" + std::string(1 << 20, 'x') + "\"}", nullptr,
         "error: Game data could not be read: "},
        {"unreadable", good, FailOn(FileStep::OpenToRead, EACCES),
         "error: Game data could not be read: cannot read "},
        {"failing disk", good, FailOn(FileStep::Read, EIO),
         "error: Game data could not be read: cannot read "},
    };
    TempFolder dir;
    Session::Options o;
    // A fixed clock makes the suffix of the kept file known in advance, since it is built from the
    // date and time.
    o.now = "2025-03-04T05:06:07";
    const std::string stamp = SavePath(dir) + ".corrupt-20250304-050607";
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        WriteText(SavePath(dir), c.text);
        // The cases share one folder and one clock time, so the names collide on purpose: the
        // first file gets the bare stamp, the second gets -2 after it, and the sixth -6.
        const std::string aside = i == 0 ? stamp : stamp + "-" + std::to_string(i + 1);
        {
            // Declared before the Harness, so it is destroyed after it and covers the whole
            // session, its end included. A null fault leaves no hook set, just as the destructor
            // does.
            InjectedFault fault(c.fault);
            Harness h(dir.path, o);
            h.Do("frames 1");
            bool reported = false;
            for (auto& l : h.lines)
                reported |= l.rfind(c.logged, 0) == 0;
            EXPECT_TRUE(reported) << c.what;
            EXPECT_TRUE(h.Logged("warning: The unreadable game data file was kept as " + aside)) << c.what;
            EXPECT_TRUE(h.Logged("info: Setting Initial Data")) << c.what;
            const GameData& g = GameDataManager::instance->gameData;
            EXPECT_EQ(g.username, "Player0001") << c.what;
            EXPECT_EQ(g.coins, 100000) << c.what;
            EXPECT_EQ(g.selectedMode, "story mode") << c.what;
            // With the broken file out of the way, saving is allowed again and creates a new
            // gamedata.json.
            h.Do("app background");
            EXPECT_TRUE(h.Logged("info: Game data saved.")) << c.what;
        }
        // The fault is lifted by now, so the test's own reads work on the real files.
        EXPECT_EQ(ReadFile(aside), c.text) << c.what << ": kept whole, and never saved over";
        EXPECT_NE(ReadFile(SavePath(dir))->find("\"Player0001\""), std::string::npos) << c.what;
    }
}

TEST(GameData, AFileThatCanBeNeitherReadNorMovedIsNeverSavedOver) {
    TempFolder dir;
    const std::string text = R"({"username": "Ana", "coins": 99999})";
    WriteText(SavePath(dir), text);
    {
        // Reading and moving aside both fail, while the writing steps get 0 and would go through.
        // If the file survives, it is because no save was tried, not because the disk refused one.
        InjectedFault fault([](FileStep s, const std::string& path) {
            if (path.find("/gamedata.json") == std::string::npos) return 0;
            return s == FileStep::OpenToRead ? EACCES : s == FileStep::MoveAside ? EROFS : 0;
        });
        Harness h(dir.path);
        h.Do("frames 1");
        // The file holds 99999 but cannot be read, so play starts from the first-run 100000. That
        // is the record which must not replace the player's own.
        EXPECT_EQ(GameDataManager::instance->gameData.coins, 100000);
        h.Do("app background");
        h.Do("app background");
        h.Do("app quit");
        EXPECT_FALSE(h.Logged("info: Game data saved."));
        // Three save requests were made, but the notice must appear once for the run.
        int said = 0;
        for (auto& l : h.lines)
            said += l.find("game data will not be saved this run") != std::string::npos;
        EXPECT_EQ(said, 1);
    }
    EXPECT_EQ(ReadFile(SavePath(dir)), text);
}

TEST(GameData, TextThatIsNotUtf8IsMadeValidAndEverySaveIsWritten) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    // C3 opens a two-byte UTF-8 character but nothing follows it, so it is replaced by EF BF BD,
    // the replacement character U+FFFD. The name is mended as it is set.
    h.Do("call GameDataManager GameDataManager SetUsername \"Bo\xC3\"");
    EXPECT_EQ(GameDataManager::instance->gameData.username, "Bo\xEF\xBF\xBD");
    GameDataManager::instance->gameData.selectedChallenge = "\xFF"; // written straight, as other code does
    // The challenge field still holds its bad byte here, so the save itself has to mend it: by
    // default nlohmann's dump throws on invalid UTF-8. The second save shows that the first left
    // the manager able to write.
    h.Do("app background");
    h.Do("app background");
    EXPECT_EQ(h.CountLogged("info: Game data saved."), 2);
    const auto j = nlohmann::json::parse(*ReadFile(SavePath(dir)));
    EXPECT_EQ(j["username"], "Bo\xEF\xBF\xBD");
    EXPECT_EQ(j["selectedChallenge"], "\xEF\xBF\xBD");
}

TEST(GameData, LeftoverTempFilesOfAStoppedSaveAreRemovedAtStart) {
    TempFolder dir;
    // The names follow the pattern of a temporary file that carries its writer's process id. One
    // past the kernel's pid_max belongs to no process, so these files cannot be taken for a save
    // still under way.
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    const std::string left = SavePath(dir) + ".tmp" + std::to_string(pidMax + 1) + "-";
    for (int i = 0; i < 3; ++i)
        WriteText(left + std::to_string(i), "{\"coi");
    Harness h(dir.path);
    h.Do("frames 1");
    EXPECT_TRUE(h.Logged("info: Removed 3 unfinished game data file(s) left by a stopped save"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(FileExists(left + std::to_string(i)));
}

TEST(GameData, OperationsChangeTheRecordInPlace) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    GameDataManager& m = *GameDataManager::instance;
    m.gameData.coins = 100;
    h.Do("call GameDataManager GameDataManager AddCoins -500");
    // 100 - 500 gives -400: the balance may go below zero and is not held there.
    EXPECT_EQ(m.gameData.coins, -400);
    m.AddGems(3);
    EXPECT_EQ(m.gameData.gems, 3);
    // The list already holds a Pistol from the first-run values, and adding it again appends a
    // second entry instead of being ignored.
    h.Do("call GameDataManager GameDataManager AddUnlockedWeapon Pistol");
    EXPECT_EQ(m.gameData.unlockedWeapons, (std::vector<std::string>{"Pistol", "Pistol"}));
    EXPECT_TRUE(h.Logged("info: weapons_unlocked:_ Pistol"));
    h.Do("call GameDataManager GameDataManager SetUsername \"Road Runner\"");
    EXPECT_EQ(h.Ask("print field GameDataManager GameDataManager gameData.username"), "Road Runner");
}

TEST(GameData, ALaterDuplicateManagerDestroysItselfAndTheRecordStays) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    Ref<GameDataManager> first = GameDataManager::instance;
    // A value that differs from the first-run 100000, so a duplicate that set up the record again
    // would show.
    first->gameData.coins = 42;
    GameObject* dup = GameObject::Create("GameDataManager (2)");
    Ref<GameDataManager> second(dup->AddComponent<GameDataManager>());
    h.Do("frames 1");
    EXPECT_FALSE(second);
    EXPECT_TRUE(GameDataManager::instance == first.get());
    EXPECT_EQ(first->gameData.coins, 42);
    EXPECT_EQ(h.CountLogged("info: Setting Initial Data"), 1);
}

TEST(GameData, BackgroundAndQuitReplaceTheRecordWholeRatherThanWritingOverIt) {
    // Each way of saving gets a folder and a session of its own, since the check needs an old file
    // that has not been replaced yet.
    for (const char* save : {"app background", "app quit"}) {
        TempFolder dir;
        const std::string old = R"({"username": "Ana", "coins": 12})";
        WriteText(SavePath(dir), old);
        // A second name for the old file: a save written into the file would show through it.
        const std::string alias = JoinPath(dir.path, "before.json");
        ASSERT_EQ(::link(SavePath(dir).c_str(), alias.c_str()), 0);
        struct stat before {};
        ASSERT_EQ(::stat(SavePath(dir).c_str(), &before), 0);

        Harness h(dir.path);
        h.Do("frames 1");
        h.Do("call GameDataManager GameDataManager SetUsername Bea");
        h.Do(save);
        ASSERT_TRUE(h.Logged("info: Game data saved.")) << save;

        EXPECT_EQ(*ReadFile(alias), old) << save << ": the old record was written over";
        struct stat after {};
        ASSERT_EQ(::stat(SavePath(dir).c_str(), &after), 0);
        // The alias keeps the old inode in use, so the file system cannot hand its number to the
        // new file, and a different number proves a replacement.
        EXPECT_NE(after.st_ino, before.st_ino) << save << ": a new file was put in its place";
        EXPECT_NE(ReadFile(SavePath(dir))->find("\"username\": \"Bea\""), std::string::npos);
        // The listing takes names that start with `gamedata`, so it would show a leftover
        // temporary or set-aside file but leaves out before.json.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            if (entry.path().filename().string().rfind("gamedata", 0) == 0)
                names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"gamedata.json"}) << "no temporary file left";
    }
}

TEST(GameData, AFailedSaveIsReportedChangesNothingAndTheNextOneTriesAgain) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    {
        // The fault lasts for one save; once the scope ends, the later save finds a working disk.
        InjectedFault full(FailOn(FileStep::CreateTemp, ENOSPC));
        h.Do("app background");
    }
    EXPECT_TRUE(h.Logged("error: Game data could not be saved: cannot create a temporary file for " +
                         SavePath(dir) + ": " + std::strerror(ENOSPC)));
    EXPECT_FALSE(h.Logged("info: Game data saved."));
    EXPECT_EQ(GameDataManager::instance->gameData.coins, 100000);
    EXPECT_FALSE(FileExists(SavePath(dir)));
    h.Do("app background");
    EXPECT_TRUE(h.Logged("info: Game data saved."));
    EXPECT_TRUE(FileExists(SavePath(dir)));
}

TEST(GameData, CoinsAndGemsStopAtTheEndsOfTheIntRange) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    GameDataManager& m = *GameDataManager::instance;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t start, add, expected;
    };
    // Coins and gems share the table. 100000 + 2147483647 does not fit in 32 bits and has to stop
    // at kMax, while kMin + kMax is -1 and 100 - 500 is -400, which fit and must come out as plain
    // sums.
    for (Case c : {Case{100000, kMax, kMax}, Case{kMax, 1, kMax}, Case{-5, kMin, kMin}, Case{kMin, -1, kMin},
                   Case{kMin, kMax, -1}, Case{100, -500, -400}}) {
        m.gameData.coins = m.gameData.gems = c.start;
        m.AddCoins(c.add);
        m.AddGems(c.add);
        EXPECT_EQ(m.gameData.coins, c.expected) << c.start << " + " << c.add;
        EXPECT_EQ(m.gameData.gems, c.expected) << c.start << " + " << c.add;
    }
}

// Every credit of the cash balance goes through the one saturating add: a balance near the top stops there
// instead of wrapping round to a debt of two billion.
TEST(GameData, EveryCashCreditStopsAtTheTopOfTheIntRange) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Credit {
        const char* what;
        const char* mode; // the gameplay scene's, or null to stay at home
        std::function<void(Harness&)> pay;
    };
    // Each entry pays through a different route in the game, and its `pay` is called twice in a
    // row in the same session.
    const std::vector<Credit> credits = {
        {"the free-cash advertisement", nullptr,
         [](Harness& h) { h.Do("call Managers HomeSceneManager GetCoins_AdReward"); }},
        {"a level pass", "story mode",
         [](Harness& h) {
             h.Do("call LevelManagers LevelManager SetLevelComplete");
             h.Do("run 2.1");
         }},
        {"the double reward", "story mode",
         [](Harness& h) { h.Do("call LevelManagers LevelManager DoubleReward_AdReward"); }},
        {"an open-world drop-off", "open world mode",
         [](Harness& h) {
             // The drop cutscene has played: its end finishes the ride.
             Engine::Get().FindPath("Car")->GetComponent<VehiclePlayerManager>()->rideStatus =
                 RideStatus::pending;
             h.Do("call Car VehiclePlayerManager StopCutscene");
         }},
    };
    for (const Credit& c : credits) {
        TempFolder dir;
        Harness h(dir.path);
        ASSERT_TRUE(h.ReachHome()) << c.what;
        // The mode and level are put into the record before the gameplay scene is loaded, so that
        // it starts in the mode this credit needs. Entries with a null mode are paid at home.
        if (c.mode) {
            h.Do(std::string("set GameDataManager GameDataManager gameData.selectedMode \"") + c.mode + "\"");
            h.Do("set GameDataManager GameDataManager gameData.currentLevelIndex 0");
            h.Do("load gameplay");
            h.Do("run 7");
            ASSERT_EQ(h.Ask("print scene"), "gameplay") << c.what;
        }
        // Ten below the top: a reward above 10 has to stop at kMax, and a route that paid nothing
        // would leave kMax - 10 and fail. The second payment starts from the top itself, where a
        // further credit must change nothing.
        Prefs::SetInt("totalCash", kMax - 10);
        c.pay(h);
        EXPECT_EQ(Prefs::GetInt("totalCash"), kMax) << c.what;
        c.pay(h);
        EXPECT_EQ(Prefs::GetInt("totalCash"), kMax) << c.what << ", twice";
    }
    // The product is formed in 64 bits: -3 * 2147483647 is -6442450941. Even from a balance of
    // kMax the sum would be -4294967294, so the result must stop at the lower end.
    EXPECT_EQ(GameDataManager::AddCash(-int64_t{kMax} * 3), std::numeric_limits<int32_t>::min());
}

TEST(GameData, NamesAndListEntriesTheRecordCannotHoldAreRefusedAndNoSaveIsTooBigToReadBack) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    GameDataManager& m = *GameDataManager::instance;
    const std::string longest(GameDataManager::kMaxTextChars, 'n');
    std::string wide;
    // With a limit of 64 characters this name is 128 bytes long, and it still has to be accepted.
    for (size_t i = 0; i < GameDataManager::kMaxTextChars; ++i)
        wide += "\xC3\xBC"; // two bytes, one character
    EXPECT_TRUE(m.SetUsername(longest));
    EXPECT_TRUE(m.SetUsername(wide)) << "characters are counted, not bytes";
    EXPECT_FALSE(m.SetUsername(longest + "n"));
    EXPECT_EQ(m.gameData.username, wide);
    EXPECT_TRUE(
        h.Logged("error: Game data: a name longer than 64 characters is refused; the name stays " + wide));
    const size_t listed = m.gameData.unlockedWeapons.size();
    EXPECT_FALSE(m.AddUnlockedWeapon(longest + "n"));
    EXPECT_EQ(m.gameData.unlockedWeapons.size(), listed);
    EXPECT_TRUE(h.Logged(
        "error: Game data: a weapon name longer than 64 characters is refused; the weapon is not added"));

    // The list may repeat names: one more that would take the record past what a start reads is refused.
    // Each entry takes a line of 76 bytes: start a few kilobytes short and add until one is refused.
    m.gameData.unlockedWeapons.assign((GameDataManager::kMaxSaveBytes - 4096) / 76, longest);
    // (1048576 - 4096) / 76 is 13743 entries, or 1044468 bytes, which leaves 4108: room for at
    // most 54 more, and fewer once the other members are counted. A line is 8 spaces, two quotes,
    // 64 letters, a comma and a newline. The cap of 200 ends the loop even if nothing is refused.
    int added = 0;
    while (added < 200 && m.AddUnlockedWeapon(longest))
        ++added;
    // More than 10 shows that the refusal did not come too early, fewer than 200 that it came at
    // all.
    EXPECT_GT(added, 10);
    EXPECT_LT(added, 200);
    EXPECT_TRUE(h.Logged("error: Game data: the record would be larger than the 1048576 bytes a start reads "
                         "back; the weapon is not added"));
    // The list is now as full as it may be, and this record must still be written and stay within
    // what a start reads.
    h.Do("app background");
    ASSERT_TRUE(h.Logged("info: Game data saved."));
    EXPECT_LE(ReadFile(SavePath(dir))->size(), GameDataManager::kMaxSaveBytes);

    // Whatever put it there, a record too big to read back is never written over the last good one.
    const std::string good = *ReadFile(SavePath(dir));
    // The `set` command and the direct push_back do not pass through SetUsername and
    // AddUnlockedWeapon, so the save has to measure the record itself. The pushed entry has
    // kMaxSaveBytes letters and is too big already with its quotes.
    h.Do("set GameDataManager GameDataManager gameData.username " + std::string(100, 'x'));
    m.gameData.unlockedWeapons.push_back(std::string(GameDataManager::kMaxSaveBytes, 'w'));
    h.Do("app background");
    EXPECT_TRUE(h.lines.back().starts_with("error: Game data could not be saved: the record takes "))
        << h.lines.back();
    EXPECT_TRUE(h.lines.back().ends_with(" bytes, more than the 1048576 a start reads back"));
    EXPECT_EQ(*ReadFile(SavePath(dir)), good);
    // The file left in place is the one filled almost to the limit, so this also shows that such a
    // record loads.
    Harness next(dir.path);
    next.Do("frames 1");
    EXPECT_TRUE(next.Logged("info: Game data loaded. "));
}

// SQLite takes paths of at most 512 bytes: a data folder deeper than that keeps the preferences as well as
// the record, so the privacy terms are asked once.
TEST(GameData, ADataFolderDeeperThanSqliteTakesKeepsThePreferencesAndTheRecord) {
    TempFolder dir;
    std::string deep = dir.path;
    // The path grows by short folder names because a single name may be at most 255 bytes on
    // Linux. It ends at 505 to 530 bytes, so `/gamedata.json`, 14 bytes more, is already past 512.
    while (deep.size() < 505)
        deep += "/a-rather-long-folder-name";
    std::filesystem::create_directories(deep);
    {
        // The first start accepts the terms, goes on past the splash and saves the record; leaving
        // the scope ends it before the second start reads both stores.
        Harness h(deep);
        h.Do("run 2.1");
        // The panel has to be up at first, or its absence at the second start would prove nothing.
        ASSERT_EQ(h.Ask("print active Canvas/PrivacyPanel"), "true");
        h.Do(kAccept);
        h.Do("run 7");
        h.Do("app background");
    }
    Harness again(deep);
    again.Do("run 2.1");
    EXPECT_EQ(again.Ask("print active Canvas/PrivacyPanel"), "false") << "accepted once";
    EXPECT_EQ(again.Ask("print pref privacyAccepted"), "1");
    EXPECT_TRUE(again.Logged("info: Game data loaded. "));
    for (const std::string& line : again.lines)
        EXPECT_FALSE(line.starts_with("warning: Prefs") || line.starts_with("error: Prefs")) << line;
    // A `.corrupt-` name would mean that a store was found unreadable and put aside.
    for (const auto& entry : std::filesystem::directory_iterator(deep))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

} // namespace
} // namespace dp::test
