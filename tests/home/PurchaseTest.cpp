// A purchase is one stored step: the coins, what was bought and (for a car) the record's list are kept
// together, or the purchase does not happen.
#include <cerrno>
#include <cstring>
#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include "home/HomeHarness.h"
#include "home/ItemSelection.h"
#include "home/ShopManager.h"
#include "platform/engine/SaveFile.h"

namespace dp::test {
namespace {

// One article for sale and how to reach it, so that both tests below put cars and weapons through
// the same steps. show takes a home scene from the main menu to the article's card, and action is
// the button then pressed.
struct Goods {
    const char* name; // its preference key
    const char* selectionKey;
    int price;
    bool listed; // the record's list holds it once bought
    std::function<void(AtHome&)> show;
    std::string action;
};

// Names, keys and prices must match those of the shops, since the tests look up preferences and
// work out balances from them. From the starting 100000 coins, the car leaves 95000 and the weapon
// 65000.
std::vector<Goods> Catalogue() {
    return {{"City Hatch", "selectedVehicle", 5000, true,
             [](AtHome& s) {
                 s.Click("Canvas/MainMenuPanel/GarageButton");
                 s.Click(kCars + "Next");
             },
             kCars + "Card/Action"},
            {"Shotgun", "selectedWeapon", 35000, false,
             [](AtHome& s) {
                 s.Click("Canvas/MainMenuPanel/GarageButton");
                 s.Click("Canvas/ItemSelectionPanel/p_weapon");
                 // The shop needs one frame to start before its strip can be pressed.
                 s.h.Do("frames 1");
                 s.Click(kWeapons + "Strip/Content/3");
             },
             kWeapons + "Card/Action"}};
}

bool Listed(AtHome& s, const std::string& name) {
    const auto& list = s.Record().unlockedWeapons;
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string SavePath(AtHome& s) {
    return JoinPath(s.dir.path, "gamedata.json");
}

TEST(Purchases, OneThatCannotBeStoredBuysNothingAndSaysSo) {
    // One way for the store to fail. arrange runs once the article is on show and just before the
    // press; an empty logged means there is no further line to look for.
    struct Failure {
        const char* what;
        std::function<void(AtHome&, const Goods&)> arrange;
        std::string logged;
    };
    const std::vector<Failure> failures = {
        {"a preference write fails",
         [](AtHome&, const Goods& g) {
             const std::string key = g.selectionKey; // the last write of the step
             // Failing the last write lets the earlier ones go through first, so the test shows
             // that they are taken back as well. The key is captured by value because the hook
             // outlives this local.
             Prefs::SetWriteFaultForTests(
                 [key](const std::string& k) { return k == key ? SQLITE_IOERR : 0; });
         },
         ""},
        {"the preferences are kept in memory only",
         [](AtHome& s, const Goods&) { Prefs::Open(s.dir.path + "/no/such/folder"); },
         "error: Game data: the preferences are kept in memory only this run, so what must be saved with "
         "them "
         "is refused"},
    };
    for (const Goods& g : Catalogue())
        for (const Failure& f : failures) {
            AtHome s;
            // Going to the background writes the save file, which gives the bytes to compare after
            // the failed press. ReadFile's result is dereferenced unchecked on the next line, so
            // the file must exist by then.
            s.h.Do("app background");
            const std::string saved = *ReadFile(SavePath(s));
            g.show(s);
            const std::string button = s.Text(g.action + "/Label");
            f.arrange(s, g);
            s.Click(g.action);
            // The fault is lifted before the store is looked at, and so that the retry below can
            // succeed.
            Prefs::SetWriteFaultForTests({});
            const std::string at = std::string(g.name) + ", " + f.what;
            EXPECT_TRUE(s.h.Logged("error: The purchase of " + std::string(g.name) +
                                   " could not be stored; nothing changed"))
                << at;
            if (!f.logged.empty()) {
                EXPECT_TRUE(s.h.Logged(f.logged)) << at;
            }
            EXPECT_EQ(s.Record().coins, 100000) << at;
            // Looks at the list for the car alone; for a weapon, which is not kept there, the
            // condition is false from the start.
            EXPECT_FALSE(g.listed && Listed(s, g.name)) << at;
            EXPECT_EQ(s.Text(g.action + "/Label"), button) << at << ": still for sale";
            EXPECT_EQ(*ReadFile(SavePath(s)), saved) << at;
            // Opens the real folder again, so the two answers below come from what is on disk and
            // not from the memory-only store.
            Prefs::Open(s.dir.path);
            EXPECT_EQ(s.h.Ask("print pref \"" + std::string(g.name) + "\""), "absent") << at;
            // A record left pending would be taken up at the next start and complete a purchase
            // the player was told had failed.
            EXPECT_EQ(s.h.Ask("print pref pendingGameData"), "absent") << at;
            // Once the store takes writes again, the same press buys it.
            s.Click(g.action);
            EXPECT_EQ(s.Record().coins, 100000 - g.price) << at;
            EXPECT_EQ(s.h.Ask("print pref \"" + std::string(g.name) + "\""), "1") << at;
        }
}

// The preferences take the purchase with the record it leads to; a save file that cannot be replaced then
// (or a stop at that moment) leaves the record in the store, and the next start finishes the save.
TEST(Purchases, OneWhoseSaveFileCannotBeWrittenIsFinishedAtTheNextStart) {
    for (const Goods& g : Catalogue()) {
        AtHome s;
        g.show(s);
        const std::string path = SavePath(s);
        // Fails the step that creates the temporary file, and only for paths that begin with the
        // save file's own, so other files are written as usual. rfind with position 0 is a prefix
        // test.
        SetFileFaultForTests([path](FileStep step, const std::string& at) {
            return step == FileStep::CreateTemp && at.rfind(path, 0) == 0 ? ENOSPC : 0;
        });
        s.Click(g.action);
        EXPECT_TRUE(s.h.Logged("error: Game data could not be saved: cannot create a temporary file for " +
                               path + ": " + std::strerror(ENOSPC)))
            << g.name;
        EXPECT_EQ(s.Record().coins, 100000 - g.price) << g.name << ": bought, the preferences hold it";
        EXPECT_NE(s.h.Ask("print pref pendingGameData"), "absent") << g.name;
        // The session ends while the fault is still in place, so a save on the way out fails too.
        // Lifting the fault first could let the file be written, and the next start would have
        // nothing to finish.
        s.h.session.reset(); // the app is stopped before it can save again
        SetFileFaultForTests(nullptr);
        EXPECT_FALSE(FileExists(path));

        // A second session on the same folder, which s still owns and must outlive.
        Harness next(s.dir.path);
        next.Do("frames 1");
        EXPECT_TRUE(next.Logged("info: Game data: a save stopped half-way was finished from the preferences"))
            << g.name;
        EXPECT_TRUE(next.Logged("info: Game data saved.")) << g.name;
        // Read through the manager's instance, which now belongs to the new session.
        const GameData& record = GameDataManager::instance->gameData;
        EXPECT_EQ(record.coins, 100000 - g.price) << g.name;
        // Compared with the flag and not just expected true: the car must be in the list, and the
        // weapon must not be.
        EXPECT_EQ(std::find(record.unlockedWeapons.begin(), record.unlockedWeapons.end(), g.name) !=
                      record.unlockedWeapons.end(),
                  g.listed)
            << g.name;
        EXPECT_EQ(next.Ask("print pref \"" + std::string(g.name) + "\""), "1") << g.name;
        EXPECT_EQ(next.Ask("print pref pendingGameData"), "absent") << g.name;
        // A missing file reads as empty text and fails the check instead of crashing. The comma
        // ends the number, so 95000 cannot match the start of 950001.
        EXPECT_NE(ReadFile(path).value_or("").find("\"coins\": " + std::to_string(100000 - g.price) + ","),
                  std::string::npos)
            << g.name;
    }
}

} // namespace
} // namespace dp::test
