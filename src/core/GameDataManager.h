#pragma once
#include <cstddef>
#include <functional>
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

    // The most characters a name, or an entry of the weapon list, may have: the record stays far below the
    // size a start reads back.
    static constexpr size_t kMaxTextChars = 64;
    // The largest save file a start reads; no save writes a larger one.
    static constexpr size_t kMaxSaveBytes = 1 << 20;

    GameData& GetGameData() { return gameData; }
    // The run's record, or null before the manager is made.
    static GameData* Record() { return instance ? &instance->gameData : nullptr; }
    // A name longer than kMaxTextChars is refused with an error line, and the record keeps its name.
    bool SetUsername(const std::string& name);
    void AddCoins(int32_t value);
    void AddGems(int32_t value);
    // Refused, with an error line, for a name longer than kMaxTextChars or one that would make the record
    // larger than a start reads back.
    bool AddUnlockedWeapon(const std::string& name);
    // The one credit of the cash balance (the "totalCash" preference), which stops at the ends of the int
    // range; a status bar that listens shows the new balance. Returns it.
    static int32_t AddCash(int64_t value);
    void DisplayScoreValue();
    void SaveGameData();
    // Saves the record now, and with it `prefWrites` (preference writes that belong with the record, such as
    // what a purchase bought): they and the new record are stored in one preference transaction before the
    // file is replaced, so a stop in between is finished at the next start. False when neither could be
    // stored.
    bool SaveWith(const std::function<void()>& prefWrites);
    // One step that changes the record and the preferences together (a purchase): `change` alters the record
    // (false to give up), then both are stored as SaveWith does. When either fails the record is put back as
    // it was, an error line names `what`, and false is returned.
    bool Commit(const std::function<bool()>& change, const std::function<void()>& prefWrites,
                const std::string& what);
    void LoadGameData();
    void initialData();
    static void Describe(TypeInfo<GameDataManager>& t);

protected:
    void OnCreate() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    bool ReadRecord(const std::string& text, GameData& into);
    void KeepBrokenFileAside();
    void FinishStoppedSave();
    bool savesBlocked = false; // the file on disk was not read and could not be moved: it stays untouched
    bool pendingLeft = false;  // the preference store holds a record newer than the file
};

} // namespace dp
