#pragma once
// The table each benchmark program ends with: every figure beside its goal, met or not.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>
#include "Table.h"

namespace dp::bench {

struct Goal {
    const char* benchmark; // function name as registered
    const char* counter;
    const char* figure;
    const char* unit;
    double goal;       // 0: shown without a goal
    bool below = true; // the figure must stay under the goal (else over it)
};

// The console output as usual, then PrintSummary() for the goals.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter(std::span<const Goal> goals, const char* footnote) : goals(goals), footnote(footnote) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            Entry& e = entries[r.run_name.function_name];
            if (r.error_occurred)
                e.error = r.error_message;
            else if (r.run_type == Run::RT_Iteration && !e.hasMedian)
                e.run = r, e.has = true;
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                e.run = r, e.has = e.hasMedian = true;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Returns the number of figures that could not be measured because their benchmark failed.
    int PrintSummary() const {
        std::printf("\n");
        dp::bench::PrintHeader();
        int failures = 0;
        for (const Goal& g : goals) {
            Row row = MakeRow(g.figure, NAN, g.unit, g.goal, g.below ? Compare::Below : Compare::Above);
            auto it = entries.find(g.benchmark);
            if (it == entries.end() || !it->second.has) {
                if (it != entries.end() && !it->second.error.empty()) {
                    row.error = it->second.error;
                    ++failures;
                }
            } else {
                auto c = it->second.run.counters.find(g.counter);
                if (c != it->second.run.counters.end())
                    row.value = c->second.value;
                else
                    row.error = std::string("no counter ") + g.counter;
            }
            Report(row);
        }
        std::printf("%s\n", footnote);
        return failures;
    }

private:
    struct Entry {
        Run run;
        bool has = false, hasMedian = false;
        std::string error;
    };
    std::span<const Goal> goals;
    const char* footnote;
    std::map<std::string, Entry> entries;
};

// The summary goes with the console format only; json or csv output stays machine-readable.
inline bool ConsoleFormat(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--benchmark_format=", 0) == 0 && a != "--benchmark_format=console") return false;
    }
    return true;
}

// Runs the registered benchmarks, with the summary when the output is the console's; the failure count.
inline int RunWithSummary(bool console, std::span<const Goal> goals, const char* footnote) {
    if (!console) {
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    }
    SummaryReporter reporter(goals, footnote);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.PrintSummary();
}

// Each iteration `prepare()` untimed, then `step()` timed by hand; the step times in seconds.
template <class Step, class Prepare = void (*)()>
std::vector<double> TimeSteps(
    benchmark::State& state, Step&& step, Prepare&& prepare = [] {}) {
    std::vector<double> seconds;
    for (auto _ : state) {
        prepare();
        const auto t0 = std::chrono::steady_clock::now();
        step();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds.push_back(s);
    }
    return seconds;
}

// A benchmark program's main: the usual --benchmark_* options, `before` (false: exit 1) ahead of the runs,
// `after` with whether the output is the console's once they are done. Exit 1 when a figure could not be
// measured; a missed goal is a finding shown in the table, not a failure.
inline int Main(int argc, char** argv, std::span<const Goal> goals, const char* footnote,
                const std::function<bool()>& before = {},
                const std::function<void(bool console)>& after = {}) {
    const bool console = ConsoleFormat(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (before && !before()) return 1;
    const int failures = RunWithSummary(console, goals, footnote);
    if (after) after(console);
    benchmark::Shutdown();
    return failures ? 1 : 0;
}

} // namespace dp::bench
