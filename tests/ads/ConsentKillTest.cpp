// The game killed (SIGKILL) while it stores the player's consent answer, over and over, and started again
// each time: the next start removes what the killed write left behind and finds a whole answer. DP_KILL_RUNS
// sets how many kills at most (60 by default), DP_KILL_SEED the moments.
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

namespace dp::test {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRounds = 300; // answers the churning run stores, two to a round

int Setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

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

// Runs the churn and kills it `after` seconds in; true when it was killed rather than done.
bool KillAfter(const std::string& scenario, const std::string& data, double after) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(DP_PROGRAM, DP_PROGRAM, "--headless", "--scenario", scenario.c_str(), "--data-dir",
                data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(after));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
}

TEST(ConsentKill, AWriteKilledBeforeItsRenameIsClearedAtTheNextStartAndTheAnswerIsWhole) {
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

    // How long a churn takes when left alone: kills fall anywhere in it.
    const auto begun = Clock::now();
    ASSERT_EQ(RunProgram("--headless --scenario " + churn + " --data-dir " + data, dir.path).status, 0);
    const double whole = std::chrono::duration<double>(Clock::now() - begun).count();

    std::mt19937 random{static_cast<unsigned>(Setting("DP_KILL_SEED", 1))};
    const int most = Setting("DP_KILL_RUNS", 60);
    int runs = 0, killed = 0, midWrite = 0, removed = 0;
    while (runs < most && midWrite < 3) {
        ++runs;
        killed += KillAfter(churn, data, std::uniform_real_distribution<double>(0, whole)(random));
        const int left = TempFiles(data);
        midWrite += left > 0;
        const ProgramRun next =
            RunProgram("--headless --scenario " + check + " --data-dir " + data, dir.path);
        const std::string at = "after kill " + std::to_string(runs) + " (DP_KILL_SEED picks the moments)";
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
    EXPECT_GT(midWrite, 0) << "no kill fell inside a write: the test has shown nothing";
}

} // namespace
} // namespace dp::test
