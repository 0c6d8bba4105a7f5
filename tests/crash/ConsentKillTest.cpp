// The game killed (SIGKILL) while it stores the player's consent answer, over and over, and started again
// each time: the next start removes what the killed write left behind and finds a whole answer. DP_KILL_RUNS
// sets how many kills (20 by default; README: 1,000), DP_KILL_SEED the moments.
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>
#include "app/Program.h"
#include "core/Harness.h"
#include "crash/KillRun.h"

namespace dp::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 100; // answers the churning run stores, two to a round

// Where consent is required: the privacy options form opened and answered, again and again.
std::string ChurnScenario() {
    std::string text = "consent region required\nads fill all off\n";
    for (int i = 0; i < kRounds; ++i)
        text += "call Ads GoogleMobileAdsController OpenPrivacyOptions\nconsent answer decline\n"
                "call Ads GoogleMobileAdsController OpenPrivacyOptions\nconsent answer accept\n";
    return text;
}

int TempFiles(const std::string& data) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(data))
        n += e.path().filename().string().starts_with("consent.json.tmp");
    return n;
}

// Runs the churn and kills it as one of its answers is being stored: just after a random one of its forms
// shows, within the next 1.5 ms. True when it was killed rather than done.
bool KillWhileAnswering(const std::string& scenario, const std::string& data, std::mt19937& random) {
    int log = -1;
    const pid_t pid = SpawnLogged(scenario, data, log);
    AwaitJustAfter(log, "info: Showing privacy options form.\n",
                   std::uniform_int_distribution<int>(1, 2 * kRounds)(random), random);
    return Kill(pid, log);
}

TEST(Crash, AConsentWriteKilledBeforeItsRenameIsClearedAtTheNextStartAndTheAnswerIsWhole) {
    TempFolder dir;
    const std::string data = dir.path + "/data";
    const std::string churn = dir.path + "/churn.txt", check = dir.path + "/check.txt";
    std::ofstream(churn) << ChurnScenario();
    std::ofstream(check) << "consent region required\nads fill all off\nframes 2\nconsent answer accept\n";
    const ProgramRun first =
        RunProgram("--headless --data-dir " + data + " --scenario " +
                       WriteScenario(dir.path, "consent region required\nads fill all off\nrun 2.1\n"
                                               "click Canvas/PrivacyPanel/Window/AcceptButton\nframes 2\n"
                                               "consent answer accept\nframes 2\n"),
                   dir.path);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_TRUE(fs::exists(data + "/consent.json"));

    // A churn left alone stores every answer.
    ASSERT_EQ(RunProgram("--headless --scenario " + churn + " --data-dir " + data, dir.path).status, 0);

    std::mt19937 random{static_cast<unsigned>(KillSetting("DP_KILL_SEED", 1))};
    const int runs = KillSetting("DP_KILL_RUNS", 20);
    int killed = 0, midWrite = 0, removed = 0;
    for (int run = 1; run <= runs; ++run) {
        killed += KillWhileAnswering(churn, data, random);
        const int left = TempFiles(data);
        midWrite += left > 0;
        const ProgramRun next =
            RunProgram("--headless --scenario " + check + " --data-dir " + data, dir.path);
        const std::string at = "after kill " + std::to_string(run) + " (DP_KILL_SEED picks the moments)";
        ASSERT_EQ(next.status, 0) << at << "\n" << next.err;
        EXPECT_EQ(TempFiles(data), 0) << at;
        const std::string line =
            "info: Removed " + std::to_string(left) + " unfinished consent file(s) left by a stopped write\n";
        EXPECT_EQ(next.out.find(line) != std::string::npos, left > 0) << at << "\n" << next.out;
        removed += left;
        // A whole answer: stored consent stands, nothing is set aside and no form asks again.
        EXPECT_EQ(next.out.find("warning: The stored consent"), std::string::npos) << at << "\n" << next.out;
        EXPECT_NE(next.out.find("= no form"), std::string::npos) << at << ": consent asked again";
        EXPECT_NE(next.out.find("info: Google Mobile Ads Initializing.\ninfo: Google Mobile Ads gathering"),
                  std::string::npos)
            << at << ": the stored answer starts the SDK at once";
    }
    std::cout << "consent kill test: " << runs << " runs, " << killed << " killed (the rest had ended), "
              << midWrite << " killed between creating and renaming the temporary file; " << removed
              << " such files removed at the next start\n";
    RecordProperty("runs", runs);
    RecordProperty("midWrite", midWrite);
    EXPECT_GT(killed, runs * 9 / 10) << "the kills came too late to land while it stores an answer";
    EXPECT_GT(midWrite, 0) << "no kill fell inside a write: the test has shown nothing";
}

} // namespace
} // namespace dp::test
