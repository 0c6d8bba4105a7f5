// The game stopped (SIGKILL) just before each write it makes to its data folder while it buys a car, buys a
// weapon, claims a daily reward or passes a level, then started again: every start finds the step either
// whole or not begun, never half of it. The program runs with a preloaded library that counts the calls that
// change files in the folder and kills it before the chosen one (tests/crash/preload). DP_KILL_RUNS sets how
// many of each step's writes it is stopped before, spread evenly from the first to the last (8 by default;
// README: every one).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include "app/Program.h"
#include "core/Harness.h"
#include "crash/KillRun.h"

extern char** environ;

namespace dp::test {
namespace {

namespace fs = std::filesystem;

struct Stopped {
    bool killed = false;
    int status = -1;
    std::string out;
};

// The program with extra environment variables, its standard output kept.
Stopped Program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                const std::string& outFile) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (!env.count(var.substr(0, var.find('=')))) vars.push_back(var);
    }
    for (const auto& [name, value] : env)
        vars.push_back(name + "=" + value);
    std::vector<char*> envp, argv{const_cast<char*>(DP_PROGRAM)};
    for (std::string& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = args;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::FILE* out = std::freopen(outFile.c_str(), "w", stdout);
        std::FILE* err = std::freopen("/dev/null", "w", stderr);
        if (!out || !err) ::_exit(126);
        ::execve(DP_PROGRAM, argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Stopped run;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = FileText(outFile);
    return run;
}

struct Step {
    const char* name;
    std::vector<std::string> args;  // beside --headless --scenario --data-dir
    std::string scenario;           // from the start to the step done; the program then quits
    std::vector<std::string> state; // print lines that tell the step's effects
};

const std::string kHome = "ads fill all off\nrun 9\n";
const std::string kGarage = kHome + "click Canvas/MainMenuPanel/GarageButton\n";

std::vector<Step> Steps() {
    const std::string record = "print field GameDataManager GameDataManager gameData.";
    return {
        {"buying a car",
         {},
         kGarage + "click Canvas/ItemSelectionPanel/CarsView/Next\n"
                   "click Canvas/ItemSelectionPanel/CarsView/Card/Action\n",
         {record + "coins", record + "unlockedWeapons", "print pref \"City Hatch\"",
          "print pref selectedVehicle"}},
        {"buying a weapon",
         {},
         kGarage + "click Canvas/ItemSelectionPanel/p_weapon\nframes 1\n"
                   "click Canvas/ItemSelectionPanel/WeaponsView/Strip/Content/3\n"
                   "click Canvas/ItemSelectionPanel/WeaponsView/Card/Action\n",
         {record + "coins", "print pref Shotgun", "print pref selectedWeapon"}},
        {"claiming a daily reward",
         {"--now", "2026-03-10T18:30:00"},
         kHome + "click Canvas/MainMenuPanel/DailyRewardButton\nframes 1\n"
                 "click Canvas/DailyRewardPanel/Window/ClaimButton\n",
         {record + "coins", record + "dailyRewardCurrentDay", record + "dailyRewardLastLogin",
          record + "is_rewardClaimed", record + "nextRewardTime"}},
        {"passing a level",
         {"--seed", "7"},
         kHome +
             "click Canvas/MainMenuPanel/PlayButton\nclick \"Canvas/ModeSelectionPanel/story mode\"\n"
             "click \"Canvas/ChallengeSelectionPanel/free ride\"\nclick Canvas/LevelSelectionPanel/Levels/0\n"
             "run 9\ncall LevelManagers LevelManager SetLevelComplete\nrun 2.1\n",
         {"print pref totalCash", "print pref \"story mode_unlockedLevelNo\"",
          "print pref \"story mode_tutorial\"", "print pref tutorialPassed"}},
    };
}

// What a start finds: the step's state, then whether a record still waits in the preferences; any warning or
// error it logged goes to `problems`.
std::string StateAtStart(const Step& step, const std::string& folder, const std::string& data,
                         std::string& problems) {
    std::string check = "frames 1\n";
    for (const std::string& line : step.state)
        check += line + "\n";
    check += "print pref pendingGameData\n";
    std::ofstream(folder + "/check.txt") << check;
    const Stopped run = Program({"--headless", "--scenario", folder + "/check.txt", "--data-dir", data}, {},
                                folder + "/check.out");
    std::string state;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("= ")) state += line.substr(2) + "\n";
        if (line.starts_with("warning: ") || line.starts_with("error: ")) problems += line + "\n";
    }
    if (run.status != 0) problems += "the start ended with " + std::to_string(run.status) + "\n";
    return state;
}

// Which of `writes` writes to stop before: `most` of them spread evenly, the first and the last among them,
// or every one.
std::vector<long> StopsAmong(long writes, long most) {
    std::vector<long> stops;
    if (most >= writes || most < 1) most = writes;
    for (long i = 0; i < most; ++i)
        stops.push_back(most == 1 ? 1 : 1 + (i * (writes - 1) + (most - 1) / 2) / (most - 1));
    return stops;
}

void Fresh(const std::string& from, const std::string& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

TEST(Crash, AStopBeforeAnyWriteOfAPurchaseAClaimOrAPassFindsItWholeOrNotBegun) {
    TempFolder dir;
    const std::string folder = fs::canonical(dir.path).string();
    const std::string base = folder + "/base", data = folder + "/data";
    // A player who has accepted the terms and has a saved record.
    const ProgramRun first =
        RunProgram("--headless --data-dir " + base + " --scenario " +
                       WriteScenario(folder, "ads fill all off\nrun 2.1\n" + std::string(kAccept) +
                                                 "\nrun 7\napp background\n"),
                   folder);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string sanitizer = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    std::ostringstream figures;

    for (const Step& step : Steps()) {
        std::ofstream(folder + "/step.txt") << step.scenario;
        std::vector<std::string> args = {"--headless", "--scenario", folder + "/step.txt", "--data-dir",
                                         data};
        args.insert(args.end(), step.args.begin(), step.args.end());
        std::map<std::string, std::string> env = {{"LD_PRELOAD", DP_STOP_BEFORE_WRITE},
                                                  {"DP_WRITES_FOLDER", data},
                                                  {"DP_WRITES_COUNT_FILE", folder + "/count.txt"},
                                                  // the preload comes before the sanitizer's runtime
                                                  {"ASAN_OPTIONS", sanitizer + ":verify_asan_link_order=0"}};

        std::string problems;
        Fresh(base, data);
        const std::string before = StateAtStart(step, folder, data, problems);
        const Stopped whole = Program(args, env, folder + "/step.out");
        ASSERT_EQ(whole.status, 0) << step.name << "\n" << whole.out;
        const long writes = std::atol(FileText(folder + "/count.txt").c_str());
        const std::string after = StateAtStart(step, folder, data, problems);
        ASSERT_EQ(problems, "") << step.name;
        ASSERT_NE(before, after) << step.name << ": the step changed nothing";
        ASSERT_GT(writes, 0) << step.name << ": the preload saw no write";

        std::map<std::string, int> found;
        int killed = 0;
        env.erase("DP_WRITES_COUNT_FILE");
        const std::vector<long> stops = StopsAmong(writes, KillSetting("DP_KILL_RUNS", 8));
        for (long at : stops) {
            Fresh(base, data);
            env["DP_STOP_AT_WRITE"] = std::to_string(at);
            killed += Program(args, env, folder + "/step.out").killed;
            const std::string where = std::string(step.name) + ", stopped before write " + std::to_string(at);
            const std::string now = StateAtStart(step, folder, data, problems);
            ASSERT_EQ(problems, "") << where;
            ASSERT_TRUE(now == before || now == after) << where << ": found\n"
                                                       << now << "where it was\n"
                                                       << before << "or is whole\n"
                                                       << after;
            ASSERT_EQ(StateAtStart(step, folder, data, problems), now) << where << ": the next start differs";
            ++found[now == before ? "not begun" : "whole"];
        }
        EXPECT_EQ(killed, static_cast<int>(stops.size())) << step.name << ": every run was stopped";
        EXPECT_GT(found["not begun"], 0) << step.name;
        EXPECT_GT(found["whole"], 0) << step.name;
        figures << step.name << ": " << stops.size() << " runs, each stopped before one of its " << writes
                << " writes; found " << found["not begun"] << " not begun, " << found["whole"] << " whole\n";
    }
    std::cout << "stop-before-write test:\n" << figures.str();
    RecordProperty("figures", figures.str());
}

} // namespace
} // namespace dp::test
