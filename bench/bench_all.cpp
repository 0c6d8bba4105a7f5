// Runs every benchmark program one after the other and prints one table of all their figures, each beside its
// goal. Usage: bench_all TABLE_FILE [TITLE PROGRAM]...
// Each program's own output goes to PROGRAM.log in the working folder; its rows come back through TABLE_FILE.
// Exits 1 when a program could not run to its end (its figures show as errors); a missed goal is a finding
// shown in the table, not a failure.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include "Table.h"

// Runs the given programs strictly one at a time as child processes, so that their timings don't
// disturb each other. Run passes each child the table path and its section title through the
// environment, and the child appends its rows there. main deletes the old table first, and reads
// the new one only after the last child has ended. A program with a non-zero status also gets a
// row made here, with the last line of its log as the reason. Rows are then printed by title, and
// rows under no known title come last and count as errors.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using dp::bench::Row;

// Blank lines are skipped, so a trailing newline or empty line doesn't hide the last message. The
// result is empty when the log is missing or has no text.
std::string LastLine(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
    return last;
}

// Runs the program with the table's variables set, its output into logPath; its exit status (-1: not
// started).
int Run(const std::string& program, const std::string& table, const std::string& section,
        const std::string& logPath) {
    // The actions are carried out in the order they are added: stdout must be the log before
    // stderr is duplicated from it. Both then share one file offset and don't overwrite each
    // other.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> env;
    // Inherited values of the two variables are left out, so the child sees one definition of
    // each: the one added below.
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (!v.starts_with("DP_BENCH_TABLE=") && !v.starts_with("DP_BENCH_SECTION=")) env.push_back(v);
    }
    env.push_back("DP_BENCH_TABLE=" + table);
    env.push_back("DP_BENCH_SECTION=" + section);
    // The pointers are taken only once env is complete, because another push_back could move the
    // strings and leave them dangling.
    std::vector<char*> envp;
    for (std::string& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR means wait again.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A program killed by a signal gives 128 plus its number, as in a shell: signal 9 becomes 137.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::string CpuName() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with("model name")) {
            const auto colon = line.find(':');
            if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
        }
    return "unknown processor";
}

} // namespace

int main(int argc, char** argv) {
    // The program name and the table make two, and each pair adds two, so a valid count is even
    // and at least 4.
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: bench_all TABLE_FILE [TITLE PROGRAM]...\n");
        return 2;
    }
    const std::string table = fs::absolute(argv[1]).string();
    std::error_code ec;
    // Programs append to the table, so rows left from an earlier run would be printed again. A
    // file that isn't there is no error.
    fs::remove(table, ec);
    std::printf("Benchmarks on %s, %u hardware threads (each program's own output: <program>.log here)\n",
                CpuName().c_str(), std::thread::hardware_concurrency());
    std::vector<std::string> order;
    std::vector<Row> stopped;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string title = argv[i], program = argv[i + 1];
        const std::string name = fs::path(program).filename().string();
        const std::string log = fs::absolute(name + ".log").string();
        // Programs with the same title share one section, placed where the title first appears.
        if (std::find(order.begin(), order.end(), title) == order.end()) order.push_back(title);
        std::printf("  %-14s ", name.c_str());
        // The line has no newline yet; without the flush the name might not show until the program
        // has ended.
        std::fflush(stdout);
        const auto t0 = std::chrono::steady_clock::now();
        const int status = Run(program, table, title, log);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (status == 0) {
            std::printf("%6.1f s\n", s);
            continue;
        }
        const std::string why =
            status < 0 ? "could not be started" : "stopped with exit " + std::to_string(status);
        std::printf("%6.1f s  %s (see %s)\n", s, why.c_str(), log.c_str());
        Row row = dp::bench::MakeRow(name + " " + why, NAN, "", 0, dp::bench::Compare::Below, LastLine(log));
        row.section = title;
        stopped.push_back(row);
    }
    std::vector<Row> rows = dp::bench::ReadTable(table);
    rows.insert(rows.end(), stopped.begin(), stopped.end());

    int goals = 0, met = 0, missed = 0, errors = 0;
    for (const std::string& title : order) {
        std::printf("\n%s\n", title.c_str());
        dp::bench::PrintHeader();
        for (const Row& r : rows) {
            if (r.section != title) continue;
            dp::bench::PrintRow(r);
            // A figure without a value counts as an error only when it has a reason; a plain "not
            // run" row enters no total.
            if (std::isnan(r.value)) {
                errors += !r.error.empty();
            } else if (r.goal != 0) {
                ++goals;
                (dp::bench::Met(r) ? met : missed)++;
            }
        }
    }
    // ReadTable gives lines it cannot parse an empty section, so they would be lost if only the
    // titled sections were printed.
    for (const Row& r : rows) {
        bool known = false;
        for (const std::string& title : order)
            known = known || r.section == title;
        if (!known) {
            std::printf("\n(a row outside every section)\n");
            dp::bench::PrintRow(r);
            ++errors;
        }
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("\n%d figures with a goal: %d met, %d not met; %d could not be measured; %.0f s in all\n",
                goals, met, missed, errors, total);
    return stopped.empty() && errors == 0 ? 0 : 1;
}
