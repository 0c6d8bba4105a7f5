// The game killed (SIGKILL) at random moments while it saves the record and writes preferences, and started
// again each time. DP_KILL_RUNS sets how many kills (100 by default; README: 1,000), DP_KILL_SEED the
// moments.
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>
#include "app/Program.h"
#include "core/Harness.h"
#include "crash/KillRun.h"

namespace dp::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 40;              // saves of the record (and preference writes) in one churning run
constexpr long kNewPlayerCoins = 100000; // the record's coins less its gems, as long as it is whole
constexpr long kAdReward = 100;          // what GetCoins_AdReward adds to the "totalCash" preference

// Reaches home, then saves the record and writes the cash preference kRounds times.
std::string ChurnScenario() {
    std::string text = "ads fill all off\nrun 9\n"; // no app-open advertisement holds the splash
    for (int i = 0; i < kRounds; ++i)
        text += "call GameDataManager GameDataManager AddCoins 1\n"
                "call GameDataManager GameDataManager AddGems 1\n"
                "call GameDataManager GameDataManager SaveGameData\n"
                "call Managers HomeSceneManager GetCoins_AdReward\n";
    return text;
}

const char* kCheck = "run 2.1\n"
                     "print active Canvas/PrivacyPanel\n"
                     "print pref privacyAccepted\n"
                     "print field GameDataManager GameDataManager gameData.coins\n"
                     "print field GameDataManager GameDataManager gameData.gems\n"
                     "print pref totalCash\n";

// What a start found, read from the check scenario's log.
struct Found {
    bool privacyAsked = true;
    long coins = 0, gems = 0, cash = 0;
    int unfinishedSaves = 0; // temporary files of a stopped save, removed
    std::string problem;     // any warning or error the start logged
};

Found Start(const std::string& folder, const std::string& data) {
    const ProgramRun run =
        RunProgram("--headless --scenario " + folder + "/check.txt --data-dir " + data, folder);
    Found f;
    std::vector<std::string> answers;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("= ")) answers.push_back(line.substr(2));
        if (line.starts_with("warning: ") || line.starts_with("error: ")) f.problem += line + "\n";
        if (line.starts_with("info: Removed ")) f.unfinishedSaves += std::atoi(line.c_str() + 14);
    }
    if (run.status != 0 || answers.size() != 5) {
        f.problem += "the start ended with " + std::to_string(run.status) + ":\n" + run.out + run.err;
        return f;
    }
    f.privacyAsked = answers[0] != "false" || answers[1] != "1";
    f.coins = std::atol(answers[2].c_str());
    f.gems = std::atol(answers[3].c_str());
    f.cash = std::atol(answers[4].c_str());
    return f;
}

// Kills a churning run at a random moment: mostly just after one of its saves, as the next save and
// preference write begin; one time in ten while it starts (its first preference write among the start's
// work).
struct Killer {
    std::mt19937 random{static_cast<unsigned>(KillSetting("DP_KILL_SEED", 1))};
    double toHome = 0; // seconds a start takes to reach home

    bool KillOne(const std::string& scenario, const std::string& data) {
        int log = -1;
        const pid_t pid = SpawnLogged(scenario, data, log);
        if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
            std::this_thread::sleep_for(
                std::chrono::duration<double>(std::uniform_real_distribution<double>(0, toHome)(random)));
        } else {
            AwaitJustAfter(log, "info: Game data saved.\n",
                           std::uniform_int_distribution<int>(1, kRounds - 1)(random), random);
        }
        return Kill(pid, log);
    }
};

TEST(Crash, KilledWhileSavingItStartsWithAWholeRecordAndPreferencesEveryTime) {
    TempFolder dir;
    const std::string data = dir.path + "/data";
    std::ofstream(dir.path + "/check.txt") << kCheck;
    std::ofstream(dir.path + "/churn.txt") << ChurnScenario();
    std::ofstream(dir.path + "/home.txt") << "ads fill all off\nrun 9\n";
    const ProgramRun first = RunProgram(
        "--headless --data-dir " + data + " --scenario " +
            WriteScenario(dir.path,
                          "run 2.1\nclick Canvas/PrivacyPanel/Window/AcceptButton\nrun 7\napp background\n"),
        dir.path);
    ASSERT_EQ(first.status, 0) << first.err;

    // A run left alone saves every round.
    Found before = Start(dir.path, data);
    ASSERT_EQ(before.problem, "");
    Killer killer;
    auto begun = Clock::now();
    ASSERT_EQ(
        RunProgram("--headless --scenario " + dir.path + "/home.txt --data-dir " + data, dir.path).status, 0);
    killer.toHome = std::chrono::duration<double>(Clock::now() - begun).count();
    ASSERT_EQ(
        RunProgram("--headless --scenario " + dir.path + "/churn.txt --data-dir " + data, dir.path).status,
        0);
    Found after = Start(dir.path, data);
    ASSERT_EQ(after.coins - before.coins, kRounds);
    ASSERT_EQ(after.cash - before.cash, kRounds * kAdReward);

    const int runs = KillSetting("DP_KILL_RUNS", 100);
    int killed = 0, midway = 0, unfinished = 0;
    const auto start = Clock::now();
    Found last = after;
    for (int i = 0; i < runs; ++i) {
        killed += killer.KillOne(dir.path + "/churn.txt", data);
        const Found now = Start(dir.path, data);
        const std::string at = "after kill " + std::to_string(i + 1) + " (DP_KILL_SEED picks the moments)";
        ASSERT_EQ(now.problem, "") << at;
        ASSERT_FALSE(now.privacyAsked) << at;
        ASSERT_EQ(now.coins - now.gems, kNewPlayerCoins) << at << ": a record of two saves";
        ASSERT_GE(now.coins, last.coins) << at << ": a save was lost";
        ASSERT_LE(now.coins, last.coins + kRounds) << at;
        ASSERT_GE(now.cash, last.cash) << at << ": a preference write was lost";
        ASSERT_LE(now.cash, last.cash + kRounds * kAdReward) << at;
        ASSERT_EQ(now.cash % kAdReward, 0) << at;
        midway += now.coins > last.coins && now.coins < last.coins + kRounds;
        unfinished += now.unfinishedSaves;
        last = now;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << "kill test: " << runs << " runs in " << seconds << " s; " << killed
              << " killed (the rest had ended), " << midway << " between two saves of their " << kRounds
              << ", " << unfinished
              << " unfinished save files found and removed at the next start; the record went from "
              << after.coins << " to " << last.coins << " coins, the cash preference from " << after.cash
              << " to " << last.cash << "\n";
    RecordProperty("runs", runs);
    RecordProperty("killed", killed);
    RecordProperty("midway", midway);
    RecordProperty("unfinished", unfinished);
    EXPECT_GT(killed, runs * 9 / 10) << "the kills came too late to land while it saves";
}

} // namespace
} // namespace dp::test
