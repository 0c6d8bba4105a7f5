#include "core/GameDataManager.h"
#include <cstdio>
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveFile.h"
#include "platform/engine/Serialize.h"

namespace dp {

void GameDataManager::OnCreate() {
    if (instance) {
        Destroy(gameObject()); // the first manager and its record stay in charge
        return;
    }
    instance = Ref<GameDataManager>(this);
    KeepAcrossScenes(gameObject());
    filePath = JoinPath(AppServices::Get().PersistentDataPath(), "gamedata.json");
    LoadGameData();
}

void GameDataManager::LoadGameData() {
    if (!FileExists(filePath)) {
        Log::Warning("No game data file found at " + filePath);
        initialData();
        return;
    }
    auto text = ReadFile(filePath);
    if (!text) {
        Log::Error("Game data could not be read from " + filePath);
        return;
    }
    // Members missing from the file read as zero values, so parse into a fresh record.
    GameData loaded{};
    std::string error;
    std::vector<std::string> problems;
    if (!FromJsonText(*text, loaded, error, &problems)) {
        Log::Error("Game data could not be parsed: " + error);
        // Keep the broken file aside: the next save would otherwise overwrite whatever is left of the
        // progress.
        const std::string aside = filePath + ".corrupt";
        if (std::rename(filePath.c_str(), aside.c_str()) == 0)
            Log::Warning("The unreadable game data file was kept as " + aside);
        else
            Log::Error("The unreadable game data file could not be kept as " + aside);
        return;
    }
    for (const std::string& p : problems)
        Log::Warning("Game data: " + p + "; it keeps its zero value");
    gameData = std::move(loaded);
    Log::Info("Game data loaded. ");
}

void GameDataManager::initialData() {
    Log::Info("Setting Initial Data");
    gameData.username = "Player0001";
    gameData.coins = 100000;
    gameData.gems = 0;
    gameData.masterVolume = 0.7f;
    gameData.musicVolume = 0.6f;
    gameData.sfxVolume = 0.6f;
}

void GameDataManager::SaveGameData() {
    const std::string error = WriteFileAtomic(filePath, ToJsonText(gameData, 4));
    if (!error.empty()) {
        Log::Error("Game data could not be saved: " + error);
        return;
    }
    Log::Info("Game data saved.");
}

void GameDataManager::SetUsername(const std::string& name) {
    gameData.username = name;
}

void GameDataManager::AddCoins(int32_t value) {
    gameData.coins += value;
    DisplayScoreValue();
}

void GameDataManager::AddGems(int32_t value) {
    gameData.gems += value;
    DisplayScoreValue();
}

void GameDataManager::AddUnlockedWeapon(const std::string& name) {
    gameData.unlockedWeapons.push_back(name);
    Log::Info("weapons_unlocked:_ " + name);
}

void GameDataManager::DisplayScoreValue() {
    onBalanceChanged.Invoke();
}

void GameDataManager::OnAppPause(bool paused) {
    if (paused) SaveGameData();
}

void GameDataManager::OnAppQuit() {
    SaveGameData();
}

void GameDataManager::Describe(TypeInfo<GameDataManager>& t) {
    t.Field("filePath", &GameDataManager::filePath);
    t.Field("gameData", &GameDataManager::gameData);
    t.Method("SetUsername", &GameDataManager::SetUsername);
    t.Method("AddCoins", &GameDataManager::AddCoins);
    t.Method("AddGems", &GameDataManager::AddGems);
    t.Method("AddUnlockedWeapon", &GameDataManager::AddUnlockedWeapon);
    t.Method("DisplayScoreValue", &GameDataManager::DisplayScoreValue);
    t.Method("SaveGameData", &GameDataManager::SaveGameData);
    t.Method("LoadGameData", &GameDataManager::LoadGameData);
    t.Method("initialData", &GameDataManager::initialData);
}

DP_COMPONENT(GameDataManager);

} // namespace dp
