#include "core/GameDataManager.h"
#include "core/Settings.h"
#include <algorithm>
#include <cstdint>
#include <limits>
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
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
    filePath = JoinPath(AppServices::Get().PersistentDataPath(), "gamedata.json");
    LoadGameData();
    Settings::ApplySavedQuality(gameData);
}

namespace {

// A purchase's record waits here, stored with what it bought, until the file holds it too.
constexpr const char* kPendingRecordKey = "pendingGameData";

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

// `b` is clamped first so that even a wild amount cannot overflow the 64-bit sum.
int32_t SaturatingAdd(int32_t a, int64_t b) {
    const int64_t sum = int64_t(a) + std::clamp<int64_t>(b, -(int64_t(1) << 40), int64_t(1) << 40);
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Empty when the text fits kMaxTextChars, else why it is refused.
std::string TooLong(const char* what, const std::string& text) {
    if (Utf8PrefixLength(text, GameDataManager::kMaxTextChars) == text.size()) return "";
    return std::string(what) + " longer than " + std::to_string(GameDataManager::kMaxTextChars) +
           " characters is refused";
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
    } else if (file.status == FileRead::Status::Read && ReadRecord(file.bytes, gameData)) {
        Log::Info("Game data loaded. ");
    } else {
        if (file.status != FileRead::Status::Read) Log::Error("Game data could not be read: " + file.error);
        KeepBrokenFileAside();
        initialData();
    }
    FinishStoppedSave();
}

// A stop between a purchase's preference transaction and the file left the newer record in the store: it is
// the one the purchase paid with, so it is taken, and written where it belongs.
void GameDataManager::FinishStoppedSave() {
    if (!Prefs::HasKey(kPendingRecordKey)) return;
    pendingLeft = true;
    if (!ReadRecord(Prefs::GetString(kPendingRecordKey), gameData)) {
        Log::Warning("Game data: the record a stopped save left in the preferences cannot be read; it is "
                     "dropped");
        Prefs::DeleteKey(kPendingRecordKey);
        pendingLeft = Prefs::HasKey(kPendingRecordKey);
        return;
    }
    Log::Info("Game data: a save stopped half-way was finished from the preferences");
    SaveGameData();
}

bool GameDataManager::ReadRecord(const std::string& text, GameData& into) {
    // A member of the wrong kind takes the value a new player starts with; a missing one reads as zero.
    GameData fresh = gameData;
    SetFirstRunValues(fresh);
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
    into = std::move(loaded);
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
    SaveWith({});
}

bool GameDataManager::SaveWith(const std::function<void()>& prefWrites) {
    if (savesBlocked) {
        // Said once, when the file could not be kept aside; a step that needs the save is refused.
        if (prefWrites)
            Log::Error("Game data is not saved this run, so nothing that must be saved with it is");
        return false;
    }
    std::string text;
    try {
        text = ToJsonText(gameData, 4);
    } catch (const std::exception& e) {
        Log::Error(std::string("Game data could not be saved: ") + e.what());
        return false;
    }
    // The next start would refuse it, and take the player back to a new record.
    if (text.size() > kMaxSaveBytes) {
        Log::Error("Game data could not be saved: the record takes " + std::to_string(text.size()) +
                   " bytes, more than the " + std::to_string(kMaxSaveBytes) + " a start reads back");
        return false;
    }
    // While the store holds a record, every save goes through it too: an older one there would otherwise be
    // taken over this file at the next start.
    const bool throughPrefs = prefWrites || pendingLeft;
    if (throughPrefs) {
        if (prefWrites && !Prefs::KeptOnDisk()) {
            Log::Error("Game data: the preferences are kept in memory only this run, so what must be saved "
                       "with them is refused");
            return false;
        }
        if (!Prefs::Together([&] {
                if (prefWrites) prefWrites();
                Prefs::SetString(kPendingRecordKey, text);
            })) {
            Log::Error("Game data could not be saved: the preferences took none of it");
            return false;
        }
        pendingLeft = true;
    }
    const std::string error = WriteFileAtomic(filePath, text);
    if (!error.empty()) {
        // With the preferences holding the record, the next start finishes the save.
        Log::Error("Game data could not be saved: " + error);
        return throughPrefs;
    }
    Log::Info("Game data saved.");
    if (throughPrefs) {
        Prefs::DeleteKey(kPendingRecordKey);
        pendingLeft = Prefs::HasKey(kPendingRecordKey);
    }
    return true;
}

bool GameDataManager::Commit(const std::function<bool()>& change, const std::function<void()>& prefWrites,
                             const std::string& what) {
    const GameData before = gameData;
    if (change() && SaveWith(prefWrites)) return true;
    gameData = before;
    DisplayScoreValue();
    Log::Error(what + " could not be stored; nothing changed");
    return false;
}

bool GameDataManager::SetUsername(const std::string& name) {
    const std::string valid = ValidUtf8(name);
    if (const std::string why = TooLong("a name", valid); !why.empty()) {
        Log::Error("Game data: " + why + "; the name stays " + gameData.username);
        return false;
    }
    gameData.username = valid;
    return true;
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

bool GameDataManager::AddUnlockedWeapon(const std::string& name) {
    const std::string valid = ValidUtf8(name);
    std::string why = TooLong("a weapon name", valid);
    if (why.empty()) {
        gameData.unlockedWeapons.push_back(valid);
        // The list may hold repeats, so only the whole record's size tells whether it still fits.
        if (ToJsonText(gameData, 4).size() > kMaxSaveBytes) {
            gameData.unlockedWeapons.pop_back();
            why = "the record would be larger than the " + std::to_string(kMaxSaveBytes) +
                  " bytes a start reads back";
        }
    }
    if (!why.empty()) {
        Log::Error("Game data: " + why + "; the weapon is not added");
        return false;
    }
    Log::Info("weapons_unlocked:_ " + name);
    return true;
}

int32_t GameDataManager::AddCash(int64_t value) {
    const int32_t cash = SaturatingAdd(Prefs::GetInt("totalCash", 0), value);
    Prefs::SetInt("totalCash", cash);
    onBalanceChanged.Invoke();
    return cash;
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
