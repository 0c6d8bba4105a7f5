// bench_launch RESULT OUT ERR PROGRAM [ARGS...]: see Launch.h.
#include <cstdio>
#include <fstream>
#include "Launch.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_launch RESULT OUT ERR PROGRAM [ARGS...]\n");
        return 2;
    }
    rusage use{};
    const int status =
        dp::bench::SpawnAndWait(std::vector<std::string>(argv + 4, argv + argc), argv[2], argv[3], &use);
    // A negative status returns before RESULT is opened, so a file already there keeps its
    // contents.
    if (status < 0) return 1;
    std::ofstream result(argv[1]);
    // A child ended by a signal is written as 128, whichever signal it was, and the launcher can
    // still return 0.
    result << (WIFEXITED(status) ? WEXITSTATUS(status) : 128) << " " << use.ru_maxrss << "\n"; // KiB on Linux
    return result ? 0 : 1;
}
