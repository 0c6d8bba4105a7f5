/*
 * Loads the player's record when the first manager is created and writes it back on pause and
 * quit. LoadGameData tells three cases apart: a missing file gives first-run values, a readable
 * one replaces the record, and a broken one is moved aside before first-run values are set. If it
 * cannot be moved, savesBlocked turns later saves into no-ops so that the file survives. Between
 * load and save, other code changes gameData in memory, and the coin and gem methods also raise
 * onBalanceChanged.
 */
#include "core/GameDataManager.h"
#include <algorithm>
#include <cstdint>
#include <limits>
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveFile.h"
#include "platform/engine/Serialize.h"
#include "platform/engine/Utf8.h"

namespace dp {

void GameDataManager::OnCreate() {
    if (instance) {
        Destroy(gameObject()); // the first manager and its record stay in charge
        return;
    }
    instance = Ref<GameDataManager>(this);
    KeepAcrossScenes(gameObject());
    // The path must be set before LoadGameData, which reads it; saves use the same path later.
    filePath = JoinPath(AppServices::Get().PersistentDataPath(), "gamedata.json");
    LoadGameData();
}

namespace {

// Ours stays under 2 KB: a file far bigger is not a save, and would take seconds to read.
constexpr size_t kMaxSaveBytes = 1 << 20;

// Sets these six members and leaves the rest as they are. On the manager's zeroed record that
// means no weapons, no completed levels and empty texts.
void SetFirstRunValues(GameData& g) {
    g.username = "Player0001";
    g.coins = 100000;
    g.gems = 0;
    g.masterVolume = 0.7f;
    g.musicVolume = 0.6f;
    g.sfxVolume = 0.6f;
}

// Pulls a loaded volume to the nearest end of the range and logs the change: 1.4 becomes 1 and
// -0.2 becomes 0. A value already in range passes silently.
void ClampVolume(const char* name, float& volume) {
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    if (clamped == volume) return;
    Log::Warning(std::string("Game data: field '") + name + "' is " + FloatText(volume) +
                 ", outside 0 to 1; it is taken as " + FloatText(clamped));
    volume = clamped;
}

// Adds in 64 bits, where two 32-bit values cannot overflow, then limits the result. For example
// 2147483600 + 100 gives 2147483700, which is stored as 2147483647 instead of wrapping to a
// negative balance.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

void GameDataManager::LoadGameData() {
    if (const int stale = RemoveStaleTempFiles(filePath))
        Log::Info("Removed " + std::to_string(stale) +
                  " unfinished game data file(s) left by a stopped save");
    const FileRead file = ReadFileUpTo(filePath, kMaxSaveBytes);
    if (file.status == FileRead::Status::Missing) {
        Log::Warning("No game data file found at " + filePath);
        initialData();
        return;
    }
    if (file.status == FileRead::Status::Read && ReadRecord(file.bytes)) return;
    // Logs only a failed read, since ReadRecord has already logged its own parse error.
    if (file.status != FileRead::Status::Read) Log::Error("Game data could not be read: " + file.error);
    KeepBrokenFileAside();
    initialData();
}

bool GameDataManager::ReadRecord(const std::string& text) {
    // A member of the wrong kind takes the value a new player starts with; a missing one reads as zero.
    GameData fresh = gameData;
    SetFirstRunValues(fresh);
    // Parsing fills a separate record, so a failed parse leaves gameData untouched.
    GameData loaded{};
    std::string error;
    std::vector<std::string> problems;
    if (!FromJsonText(text, loaded, error, &problems, &fresh)) {
        Log::Error("Game data could not be parsed: " + error);
        return false;
    }
    for (const std::string& p : problems)
        Log::Warning("Game data: " + p + "; it takes the new-player value");
    ClampVolume("masterVolume", loaded.masterVolume);
    ClampVolume("musicVolume", loaded.musicVolume);
    ClampVolume("sfxVolume", loaded.sfxVolume);
    gameData = std::move(loaded);
    Log::Info("Game data loaded. ");
    return true;
}

// A save must never land on a file that was not read: whatever progress it holds would be gone.
void GameDataManager::KeepBrokenFileAside() {
    std::string error;
    // An empty result means the move failed, with the reason in error; otherwise it is the file's
    // new name.
    const std::string aside = SetAside(filePath, error);
    if (!aside.empty()) {
        Log::Warning("The unreadable game data file was kept as " + aside);
        return;
    }
    // Nothing here clears this flag again, so it holds for the rest of this manager's life.
    savesBlocked = true;
    Log::Error("The unreadable game data file could not be kept aside (" + error +
               "); game data will not be saved this run");
}

void GameDataManager::initialData() {
    Log::Info("Setting Initial Data");
    SetFirstRunValues(gameData);
}

void GameDataManager::SaveGameData() {
    if (savesBlocked) return; // said once, when the file could not be kept aside
    std::string error;
    // A failure can arrive as a returned message or as an exception. Both end up in error, so one
    // check below handles them and a failed save does not throw a standard exception out of the
    // pause or quit handler.
    try {
        error = WriteFileAtomic(filePath, ToJsonText(gameData, 4));
    } catch (const std::exception& e) {
        error = e.what(); // nothing is kept from a failed save: the next one starts afresh
    }
    if (!error.empty()) {
        Log::Error("Game data could not be saved: " + error);
        return;
    }
    Log::Info("Game data saved.");
}

// The name passes through ValidUtf8 because the record is written out as JSON text.
void GameDataManager::SetUsername(const std::string& name) {
    gameData.username = ValidUtf8(name);
}

// A negative value takes coins away. The change stays in memory until the next save, and listeners
// are told after the new balance is in place.
void GameDataManager::AddCoins(int32_t value) {
    gameData.coins = SaturatingAdd(gameData.coins, value);
    DisplayScoreValue();
}

void GameDataManager::AddGems(int32_t value) {
    gameData.gems = SaturatingAdd(gameData.gems, value);
    DisplayScoreValue();
}

// Appends without looking for the name first, so adding a weapon twice lists it twice.
void GameDataManager::AddUnlockedWeapon(const std::string& name) {
    gameData.unlockedWeapons.push_back(ValidUtf8(name));
    Log::Info("weapons_unlocked:_ " + name);
}

void GameDataManager::DisplayScoreValue() {
    onBalanceChanged.Invoke();
}

void GameDataManager::OnAppPause(bool paused) {
    // Saves on the way to the background, since a mobile system may end a paused app without a
    // quit call. Coming back saves nothing.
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
