#pragma once
// What the kill tests share: their settings, and the program started on a scenario with its log read as it
// runs, so that a kill can land just after a chosen line.
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dp::test {

// DP_KILL_RUNS sets how many kills (or stops) a kill test makes, DP_KILL_SEED the moments; CTest runs each
// with its short count.
inline int KillSetting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// The program on a scenario; its log comes through `log` a line at a time.
inline pid_t SpawnLogged(const std::string& scenario, const std::string& data, int& log) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipe[1], 1);
        ::dup2(::open("/dev/null", O_WRONLY), 2);
        ::close(pipe[0]);
        ::execl(DP_PROGRAM, DP_PROGRAM, "--headless", "--scenario", scenario.c_str(), "--data-dir",
                data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe[1]);
    log = pipe[0];
    return pid;
}

// Reads the log until `line` (with its newline) has come `count` times, or the log ends.
inline void AwaitLine(int log, const std::string& line, int count) {
    std::string text;
    char buffer[4096];
    int seen = 0;
    while (seen < count) {
        const ssize_t n = ::read(log, buffer, sizeof buffer);
        if (n <= 0) return;
        text.append(buffer, static_cast<size_t>(n));
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line)) {
            ++seen;
            text.erase(0, at + line.size());
        }
        if (text.size() > line.size()) text.erase(0, text.size() - line.size());
    }
}

// Reads the log until `line` has come `count` times, then lets up to 1.5 ms pass: the program is then at work
// on what comes just after that line.
inline void AwaitJustAfter(int log, const std::string& line, int count, std::mt19937& random) {
    AwaitLine(log, line, count);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(random)));
}

// Kills the program started by SpawnLogged; true when it was killed rather than done already.
inline bool Kill(pid_t pid, int log) {
    ::kill(pid, SIGKILL);
    ::close(log);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
}

} // namespace dp::test
