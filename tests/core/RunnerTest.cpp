/*
 * Drives the scenario runner through its text commands and checks what comes back: exact refusal
 * messages for bad lines, answers to print and click, and the effect of a touch. The tests that
 * play the game put a Harness on a TempFolder of their own, act with Do and read with Ask, so no
 * saved state passes between them. The last two tests need no running game: they take
 * RunnerTable::Commands() as the reference and hold the README table and the help text against it.
 */
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include "app/RunnerTable.h"
#include "core/Harness.h"
#include "platform/engine/Engine.h"

namespace dp::test {
namespace {

// The expected texts are matched to whole scenarios, and the line number in them counts blank and
// comment lines too: in "# comment\n\nrun soon\n" the bad line is the third. Where a line has two
// faults the message shows which check comes first: "move Nowhere 1 2 x" is refused for its
// missing object, not for the x.
TEST(Runner, BadLinesStopWithTheirLineNumberAndReason) {
    const Refused cases[] = {
        {"frames 1\nfly away\n", "scenario:2: unknown command 'fly'"},
        {"# comment\n\nrun soon\n", "scenario:3: 'soon' is not a number of seconds"},
        {"click Canvas/NoSuchButton\n", "scenario:1: no object at Canvas/NoSuchButton"},
        {"click Canvas/PrivacyPanel/Window/AcceptButton\n",
         "scenario:1: Canvas/PrivacyPanel/Window/AcceptButton is not active"},
        {"print field Managers SplashManager noSuchField\n",
         "scenario:1: no field 'noSuchField' on SplashManager"},
        {"print text \"Canvas/Privacy Panel\n", "scenario:1: unclosed double quote"},
        {"print file ../prefs.sqlite\n",
         "scenario:1: '../prefs.sqlite' is not a file name in the data folder"},
        {"call Managers SplashManager AcceptPrivacy now\n",
         "scenario:1: SplashManager.AcceptPrivacy takes no argument"},
        {"set Managers SplashManager comapanyScreenTime soon\n",
         "scenario:1: 'soon' is not a 32-bit integer"},
        {"clock 2026-02-30T10:00:00\n",
         "scenario:1: '2026-02-30T10:00:00' is not a date and time YYYY-MM-DDTHH:MM:SS"},
        // The shape of each command decides its word count; a trailing [ARG] is optional.
        {"frames\n", "scenario:1: usage: frames N"},
        {"call Managers SplashManager\n", "scenario:1: usage: call PATH COMPONENT METHOD [ARG]"},
        {"print tree Canvas Managers\n", "scenario:1: usage: print tree [PATH]"},
        {"print scene now\n", "scenario:1: usage: print scene"},
        {"print\n", "scenario:1: usage: print WHAT ..."},
        {"print nothing\n", "scenario:1: unknown print 'nothing'"},
        // Alternatives in the shape are the only words taken there.
        {"online maybe\n", "scenario:1: usage: online on|off"},
        {"app sleep\n", "scenario:1: usage: app background|foreground|focus-lost|focus-gained|quit"},
        {"activate Managers maybe\n", "scenario:1: usage: activate PATH true|false"},
        {"activate Nowhere true\n", "scenario:1: no object at Nowhere"},
        // Numbers: finite, whole where counted, in range where the command has one.
        {"frames 1.5\n", "scenario:1: '1.5' is not a number of frames"},
        {"frames -1\n", "scenario:1: '-1' is not a number of frames"},
        {"run nan\n", "scenario:1: 'nan' is not a number of seconds"},
        {"timescale -0.5\n", "scenario:1: '-0.5' is not a time scale"},
        // Figures that would run for ever, or never, are refused rather than taken.
        {"run 1e300\n", "scenario:1: run takes at most 3600 seconds a line"},
        {"frames 99999999999\n", "scenario:1: frames takes at most 216000 frames a line"},
        {"timescale 1e300\n", "scenario:1: the time scale goes from 0 to 100"},
        // Scenes are loaded by name, never by a path out of the content folder.
        {"load ../../x\n", "scenario:1: '../../x' is not a scene name (letters, digits, '_' and '-' only)"},
        {"load home/../gameplay\n",
         "scenario:1: 'home/../gameplay' is not a scene name (letters, digits, '_' and '-' only)"},
        {"load nowhere\n", "scenario:1: no scene named nowhere"},
        {"touch 10 ten\n", "scenario:1: touch wants two pixel coordinates"},
        {"move Managers 1 2 inf\n", "scenario:1: move wants three coordinates"},
        {"move Nowhere 1 2 x\n", "scenario:1: no object at Nowhere"},
        {"drive 1.5 0\n", "scenario:1: drive wants a throttle and a steer, each from -1 to 1"},
        {"walk 0 1e39\n", "scenario:1: walk wants X and Z, each from -1 to 1"},
        {"call Managers NoSuchType Start\n", "scenario:1: unknown component NoSuchType"},
        {"print field Managers Button interactable\n", "scenario:1: Managers has no Button"},
        {"screenshot shot.png\n", "scenario:1: screenshot needs the game drawn: run without --headless"},
    };
    ExpectEachRefused(cases);
}

// A path with a space has to be quoted in a command, and the answers quote it the same way, so an
// answer can be put back into a later line as it stands. Paths without spaces come back bare.
TEST(Runner, AnswersNameObjectsAsTheRunnerReadsThem) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    GameObject* odd = GameObject::Create("Spare Panel");
    // The commands find objects by path, so the new panel must hang under Canvas before
    // "Canvas/Spare Panel" means anything.
    odd->transform.SetParent(&Engine::Get().FindPath("Canvas")->transform, false);
    h.Do("set Managers UI splashUi.dummyLoadingPanel \"Canvas/Spare Panel\"");
    EXPECT_EQ(h.Ask("print field Managers UI splashUi.dummyLoadingPanel"), "\"Canvas/Spare Panel\"");
    EXPECT_EQ(h.Ask("print active \"Canvas/Spare Panel\""), "true");
    EXPECT_EQ(h.Ask("print field Managers UI splashUi.companyPanel"), "Canvas/CompanyPanel");
    // A field that refers to no object reads as none, while a preference never stored reads as
    // absent, so the two cases can be told apart from a real value.
    EXPECT_EQ(h.Ask("print field Managers UI gameplaySceneUi.pausePanel"), "none");
    // A tree line holds the path, the word inactive where it applies, then the component names.
    EXPECT_EQ(h.Ask("print tree Canvas/SplashPanel/Title"),
              "Canvas/SplashPanel/Title inactive RectLayout Label");
    EXPECT_EQ(h.Ask("print find SplashManager"), "Managers");
    EXPECT_EQ(h.Ask("print pref nothingHere"), "absent");
    EXPECT_EQ(h.Ask("print timescale"), "1");
}

TEST(Runner, ANonInteractableButtonSaysSoAndDoesNothing) {
    TempFolder dir;
    Harness h(dir.path);
    // The accept button is not active at the start, and a click on it then would be refused; by
    // 2.1 seconds the privacy panel is up.
    h.Do("run 2.1");
    h.Do("set Canvas/PrivacyPanel/Window/AcceptButton Button interactable false");
    // Unlike a missing or inactive object, a button that is not interactable doesn't stop the
    // scenario: the click gives an answer. The preference below shows that the button's action did
    // not run.
    EXPECT_EQ(h.Ask("click Canvas/PrivacyPanel/Window/AcceptButton"), "not interactable");
    EXPECT_EQ(h.Ask("print pref privacyAccepted"), "absent");
}

TEST(Runner, ATouchOnTheAcceptButtonPressesIt) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("run 2.1");
    // The accept button sits right of centre, below the text: (960 + 220, 540 - 290) on the 1920x1080 screen.
    h.Do("touch 1180 250");
    // The touch is played out over the following frames, so the preference is read only after
    // them.
    h.Do("frames 2");
    EXPECT_EQ(h.Ask("print pref privacyAccepted"), "1");
    h.Do("touch 10 10");
    h.Do("frames 2");
}

// The README's runner table, as usage -> meaning, with the table's escaped bars read back.
std::map<std::string, std::string> ReadmeCommands() {
    // DP_TEST_DIR is set by the build. If the README can't be opened the loop never runs and the
    // map is empty, which the caller then reports as commands lacking from it.
    std::ifstream in(std::string(DP_TEST_DIR) + "/../README.md");
    std::map<std::string, std::string> rows;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "| command | meaning |") inTable = true;
        // Lines ahead of the header, the header itself and the rule under it are passed over;
        // after that the first line that doesn't open with a bar and a backtick ends the table.
        if (!inTable || line == "| command | meaning |" || line == "|---|---|") continue;
        if (!line.starts_with("| `")) break;
        std::vector<std::string> cells{""};
        // Starts after the opening bar and stops before the closing one, so a proper row gives two
        // cells and no empty ones at the ends. An escaped bar stays in its cell: `online on\|off`
        // is read as online on|off, the form Usage() has.
        for (size_t i = 1; i + 1 < line.size(); ++i) {
            if (line[i] == '\\' && line[i + 1] == '|')
                cells.back() += line[++i];
            else if (line[i] == '|')
                cells.emplace_back();
            else
                cells.back() += line[i];
        }
        EXPECT_EQ(cells.size(), 2u) << line;
        // Two characters go from either end, a space and a backtick: " `print scene` " has 15, and
        // the 11 from the third on are the usage.
        std::string usage = cells[0].substr(2, cells[0].size() - 4); // " `USAGE` "
        // A usage already in the map is not replaced; emplace returns false and the row is
        // reported. The size is tested again because the EXPECT_EQ above doesn't stop a row with a
        // single cell from getting here.
        EXPECT_TRUE(
            rows.emplace(usage, cells.size() > 1 ? cells[1].substr(1, cells[1].size() - 2) : "").second)
            << "listed twice: " << usage;
    }
    return rows;
}

TEST(Runner, TheReadmeTableListsEveryCommandOfTheTable) {
    std::map<std::string, std::string> table;
    std::set<std::string> names;
    for (const RunnerTable::Command& c : RunnerTable::Commands()) {
        table[c.Usage()] = c.help;
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        // The README gives a command one table row and the help gives it one line, so a line break
        // in its text would break both.
        EXPECT_EQ(c.help.find('\n'), std::string::npos) << c.name;
    }
    const std::map<std::string, std::string> readme = ReadmeCommands();
    for (const auto& [usage, help] : table) {
        auto row = readme.find(usage);
        if (row == readme.end())
            ADD_FAILURE() << "the README's runner table lacks `" << usage << "`";
        else
            EXPECT_EQ(row->second, help) << usage;
    }
    // The loop above finds commands the README lacks or words differently; this one finds rows
    // left over from commands that are gone.
    for (const auto& [usage, help] : readme)
        EXPECT_TRUE(table.count(usage))
            << "the README lists `" << usage << "`, which the runner does not have";
    // Two empty maps would agree with each other, so the table must also have a fair number of
    // entries.
    EXPECT_GT(table.size(), 20u);
}

TEST(Runner, TheHelpHasOneLinePerCommandInNameOrder) {
    std::istringstream help(RunnerTable::Help());
    std::vector<std::string> lines;
    for (std::string line; std::getline(help, line);)
        lines.push_back(line);
    // With the counts equal and a line found below for every command, the help has no room for
    // stray lines.
    ASSERT_EQ(lines.size(), RunnerTable::Commands().size());
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    for (const RunnerTable::Command& c : RunnerTable::Commands()) {
        // The space closes the usage, so a longer usage that merely begins with this one doesn't
        // match. The padding between usage and help text is left free.
        const std::string line = c.Usage() + " ";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.starts_with(line) && l.ends_with(c.help);
        })) << c.Usage();
    }
}

} // namespace
} // namespace dp::test
