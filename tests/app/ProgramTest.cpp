/*
 * Starts the built program as a child process and checks what a shell sees of it: the exit status,
 * standard output and standard error. Each test works in its own temporary folder, which takes the
 * scenario, the captured output and, where one is given, the data folder. The bad command lines
 * stand in one table, followed by a good scenario and the printed help.
 */
#include <gtest/gtest.h>
#include "app/Program.h"
#include "app/RunnerTable.h"
#include "core/Harness.h"

namespace dp::test {
namespace {

TEST(Program, ExitsWithTheStatusAndErrorItDocuments) {
    struct Case {
        const char* args; // SCENARIO stands for a file holding `scenario`
        const char* scenario;
        int status;
        const char* err; // the start of standard error
        int answers = 0; // `= VALUE` lines on standard output: a bad line stops the run there
    } cases[] = {
        {"--headless --scenario SCENARIO", "print scene\n\nfly away\nprint scene\n", 2,
         "scenario:3: unknown command 'fly'\n", 1},
        {"--headless --scenario SCENARIO", "print text \"Canvas/Privacy Panel\n", 2,
         "scenario:1: unclosed double quote\n"},
        {"--headless --scenario /nonexistent/scenario.txt", "", 2,
         "droppoint: cannot open scenario /nonexistent/scenario.txt\n"},
        {"--headless --fly", "", 2, "droppoint: unknown option --fly\nusage: droppoint [--headless]"},
        {"--headless --scenario SCENARIO --seed 7x", "", 2, "droppoint: --seed needs a number\n"},
        {"--headless --scenario", "", 2, "droppoint: --scenario needs a file\n"},
        {"--headless --scenario SCENARIO --now tomorrow", "", 1,
         "droppoint: --now wants YYYY-MM-DDTHH:MM:SS, not 'tomorrow'\n"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        std::string args = c.args;
        // 8 is the length of SCENARIO. The search minds case, so it passes over the option
        // --scenario and finds only the placeholder; rows without it run unchanged.
        if (size_t at = args.find("SCENARIO"); at != std::string::npos)
            args.replace(at, 8, WriteScenario(dir.path, c.scenario));
        const ProgramRun run = RunProgram("--data-dir " + dir.path + "/data " + args, dir.path);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << c.scenario;
        EXPECT_TRUE(run.err.starts_with(c.err)) << c.args << "\n" << run.err;
        // The transcript holds the game's lines only; the error goes beside it.
        EXPECT_EQ(run.out.find("scenario:"), std::string::npos) << run.out;
        size_t answers = 0;
        // An answer is a line that starts with an equals sign and a space, found by the line break
        // before it, so the same characters inside a line do not count.
        for (size_t at = run.out.find("\n= "); at != std::string::npos; at = run.out.find("\n= ", at + 1))
            ++answers;
        EXPECT_EQ(answers, static_cast<size_t>(c.answers)) << run.out;
    }
}

TEST(Program, AScenarioWritesItsAnswersToStandardOutput) {
    TempFolder dir;
    const ProgramRun run =
        RunProgram("--headless --scenario " + WriteScenario(dir.path, "frames 1\nprint scene\n") +
                       " --data-dir " + dir.path,
                   dir.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("\n= splash\n"), std::string::npos) << run.out;
}

TEST(Program, HelpScenarioPrintsTheRunnersTable) {
    TempFolder dir;
    const ProgramRun run = RunProgram("--help-scenario", dir.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Compared with the table linked into the test, so the text has no second copy to keep up to
    // date.
    EXPECT_EQ(run.out, RunnerTable::Help());
    EXPECT_NE(run.out.find("\nprint scene "), std::string::npos);
}

} // namespace
} // namespace dp::test
