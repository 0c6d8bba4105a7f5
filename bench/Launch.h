#pragma once
// The one way the benchmarks start a child program and read its peak resident memory. A forked child starts
// with a copy of its parent's pages and its ru_maxrss keeps that copy's size across exec, so a benchmark with
// a large heap never forks the measured program itself: it starts bench_launch, a program of a few pages,
// which starts the child, waits for it and writes its exit status and peak (KiB) to a file.
//   bench_launch RESULT OUT ERR PROGRAM [ARGS...]     OUT and ERR are files; "-" keeps the launcher's own
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace dp::bench {

inline std::string Slurp(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Forks and execs argv (argv[0] is the program's path) with its standard output and error sent to the files
// named ("-": left as they are), waits for it and returns its wait status; its resource use goes to *use.
inline int SpawnAndWait(const std::vector<std::string>& args, const std::string& out, const std::string& err,
                        rusage* use) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if ((out != "-" && !std::freopen(out.c_str(), "w", stdout)) ||
            (err != "-" && !std::freopen(err.c_str(), "w", stderr)))
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage ignored{};
    if (::wait4(pid, &status, 0, use ? use : &ignored) != pid) return -1;
    return status;
}

struct Launched {
    bool ok = false;      // the launcher ran and wrote its result
    int status = -1;      // the child's exit code (128 when a signal ended it)
    long peakKb = 0;      // the child's peak resident memory
    std::string out, err; // what it wrote, when OUT and ERR were files
};

// Runs args through the launcher at `launcher`. Its result goes to `base` + ".txt"; the child's outputs to
// `out` and `err` (by default `base` + ".out" and ".err"; "-": this program's own), read back unless "-".
inline Launched Launch(const std::string& launcher, const std::vector<std::string>& args,
                       const std::string& base, std::string out = "", std::string err = "") {
    Launched run;
    const std::string result = base + ".txt";
    if (out.empty()) out = base + ".out";
    if (err.empty()) err = base + ".err";
    std::vector<std::string> all = {launcher, result, out, err};
    all.insert(all.end(), args.begin(), args.end());
    const int status = SpawnAndWait(all, "-", "-", nullptr);
    std::istringstream in(Slurp(result));
    run.ok = status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && (in >> run.status >> run.peakKb);
    if (out != "-") run.out = Slurp(out);
    if (err != "-") run.err = Slurp(err);
    return run;
}

} // namespace dp::bench
