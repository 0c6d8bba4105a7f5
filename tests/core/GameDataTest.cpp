#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "core/GameDataManager.h"
#include "core/Harness.h"
#include "platform/engine/Engine.h"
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
        Harness h(dir.path);
        ASSERT_TRUE(h.started) << h.startError;
        h.Do("frames 1");
        GameData& g = GameDataManager::instance->gameData;
        g.unlockedWeapons = {"Pistol", "Rifle"};
        g.nextRewardTime = -8584644864000000000LL;
        g.is_rewardClaimed = true;
        g.masterVolume = 0.35f;
        g.selectedMode = "open world mode";
        h.Do("app background");
        EXPECT_TRUE(h.Logged("info: Game data saved."));
    }
    auto text = ReadFile(SavePath(dir));
    ASSERT_TRUE(text);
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
    h.Do("run 3");
    h.Do("app foreground");
    h.Do("app focus-lost");
    EXPECT_FALSE(FileExists(SavePath(dir)));
    h.Do("app quit");
    EXPECT_TRUE(FileExists(SavePath(dir)));
}

TEST(GameData, MissingMembersReadAsZeroAndWrongTypedMembersAreSkipped) {
    TempFolder dir;
    WriteText(SavePath(dir),
              R"({"username": "Ana", "coins": "lots", "gems": 7, "is_rewardClaimed": 1, "extra": true})");
    Harness h(dir.path);
    h.Do("frames 1");
    EXPECT_TRUE(h.Logged("info: Game data loaded. "));
    const GameData& g = GameDataManager::instance->gameData;
    EXPECT_EQ(g.username, "Ana");
    EXPECT_EQ(g.gems, 7);
    EXPECT_EQ(g.coins, 0);
    EXPECT_FALSE(g.is_rewardClaimed);
    EXPECT_EQ(g.selectedMode, "") << "a member missing from the file is empty, not the scene value";
    EXPECT_TRUE(g.unlockedWeapons.empty());
    EXPECT_EQ(g.masterVolume, 0.0f);
    int warnings = 0;
    for (auto& l : h.lines)
        warnings += l.rfind("warning: Game data: field '", 0) == 0;
    EXPECT_EQ(warnings, 2) << "one warning each for coins and is_rewardClaimed";
}

TEST(GameData, UnparsableFileIsKeptAsideAndTheSceneRecordStays) {
    TempFolder dir;
    WriteText(SavePath(dir), "{\"username\": \"Ana\", \"coins\": 12");
    Harness h(dir.path);
    h.Do("frames 1");
    bool parseError = false;
    for (auto& l : h.lines)
        parseError |= l.rfind("error: Game data could not be parsed: ", 0) == 0;
    EXPECT_TRUE(parseError);
    EXPECT_TRUE(h.Logged("warning: The unreadable game data file was kept as " + SavePath(dir) + ".corrupt"));
    EXPECT_FALSE(h.Logged("info: Setting Initial Data")) << "first-run values are not applied";
    const GameData& g = GameDataManager::instance->gameData;
    EXPECT_EQ(g.username, "");
    EXPECT_EQ(g.coins, 0);
    EXPECT_EQ(g.selectedMode, "story mode");
    EXPECT_EQ(*ReadFile(SavePath(dir) + ".corrupt"), "{\"username\": \"Ana\", \"coins\": 12");
    h.Do("app background");
    EXPECT_EQ(*ReadFile(SavePath(dir) + ".corrupt"), "{\"username\": \"Ana\", \"coins\": 12")
        << "the save leaves it alone";
    EXPECT_NE(ReadFile(SavePath(dir))->find("\"selectedMode\": \"story mode\""), std::string::npos);
}

TEST(GameData, OperationsChangeTheRecordInPlace) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    GameDataManager& m = *GameDataManager::instance;
    m.gameData.coins = 100;
    h.Do("call GameDataManager GameDataManager AddCoins -500");
    EXPECT_EQ(m.gameData.coins, -400);
    m.AddGems(3);
    EXPECT_EQ(m.gameData.gems, 3);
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
        EXPECT_NE(after.st_ino, before.st_ino) << save << ": a new file was put in its place";
        EXPECT_NE(ReadFile(SavePath(dir))->find("\"username\": \"Bea\""), std::string::npos);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            if (entry.path().filename().string().rfind("gamedata", 0) == 0)
                names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"gamedata.json"}) << "no temporary file left";
    }
}

TEST(GameData, AFailedSaveIsReportedAndChangesNothing) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    h.Do("set GameDataManager GameDataManager filePath " + dir.path + "/missing/folder/gamedata.json");
    h.Do("app background");
    bool reported = false;
    for (auto& l : h.lines)
        reported |= l.rfind("error: Game data could not be saved: ", 0) == 0;
    EXPECT_TRUE(reported);
    EXPECT_FALSE(h.Logged("info: Game data saved."));
    EXPECT_EQ(GameDataManager::instance->gameData.coins, 100000);
}

} // namespace
} // namespace dp::test
