#pragma once
#include <string>
#include "core/GameData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

// Owns the saved game record for the whole run: loads "gamedata.json" at start, saves it when the app goes to
// the background or quits.
class GameDataManager : public Component {
public:
    static inline Ref<GameDataManager> instance;
    // Raised by DisplayScoreValue, so after every AddCoins and AddGems, and by whatever changes the cash the
    // bar shows: a home status bar listens while enabled and refreshes what it shows. Outside the home scene
    // nothing listens.
    static inline Event<> onBalanceChanged;
    std::string filePath;
    GameData gameData{};

    GameData& GetGameData() { return gameData; }
    // The run's record, or null before the manager is made.
    static GameData* Record() { return instance ? &instance->gameData : nullptr; }
    void SetUsername(const std::string& name);
    void AddCoins(int32_t value);
    void AddGems(int32_t value);
    void AddUnlockedWeapon(const std::string& name);
    void DisplayScoreValue();
    void SaveGameData();
    void LoadGameData();
    void initialData();
    static void Describe(TypeInfo<GameDataManager>& t);

protected:
    void OnCreate() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    bool ReadRecord(const std::string& text);
    void KeepBrokenFileAside();
    bool savesBlocked = false; // the file on disk was not read and could not be moved: it stays untouched
};

} // namespace dp
