#pragma once
// One row of a benchmark table: a figure, what it measured and its goal. Every benchmark program prints its
// rows; when DP_BENCH_TABLE names a file (bench_all sets it), each row is also appended to that file so that
// bench_all can print the rows of all programs as one table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace dp::bench {

// The middle sample (the mean of the middle two for an even count); 0 for none.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

enum class Compare { Below, AtMost, Above, AtLeast };

struct Row {
    std::string section; // bench_all's heading; empty in a program's own table
    std::string figure;
    double value = NAN; // NAN: not measured (see error)
    std::string unit;
    double goal = 0; // 0: shown without a goal
    Compare compare = Compare::Below;
    std::string error; // why the figure could not be measured
};

inline const char* CompareText(Compare c) {
    switch (c) {
    case Compare::Below:
        return "<";
    case Compare::AtMost:
        return "<=";
    case Compare::Above:
        return ">";
    case Compare::AtLeast:
        return ">=";
    }
    return "?";
}

inline bool Met(const Row& r) {
    switch (r.compare) {
    case Compare::Below:
        return r.value < r.goal;
    case Compare::AtMost:
        return r.value <= r.goal;
    case Compare::Above:
        return r.value > r.goal;
    case Compare::AtLeast:
        return r.value >= r.goal;
    }
    return false;
}

constexpr int kFigureWidth = 54;

inline void PrintHeader() {
    std::printf("%-*s %14s %12s  %s\n", kFigureWidth, "figure", "measured", "goal", "result");
    std::printf("%s\n", std::string(kFigureWidth + 1 + 14 + 1 + 12 + 2 + 8, '-').c_str());
}

inline void PrintRow(const Row& r) {
    char measured[32] = "-", goalText[32] = "-";
    if (!std::isnan(r.value))
        std::snprintf(measured, sizeof measured, "%.4g%s%s", r.value, r.unit.empty() ? "" : " ",
                      r.unit.c_str());
    else if (!r.error.empty())
        std::snprintf(measured, sizeof measured, "error");
    if (r.goal != 0)
        std::snprintf(goalText, sizeof goalText, "%s %g%s%s", CompareText(r.compare), r.goal,
                      r.unit.empty() ? "" : " ", r.unit.c_str());
    const char* result = "";
    if (std::isnan(r.value))
        result = r.error.empty() ? "not run" : r.error.c_str();
    else if (r.goal != 0)
        result = Met(r) ? "met" : "NOT MET";
    std::printf("%-*s %14s %12s  %s\n", kFigureWidth, r.figure.c_str(), measured, goalText, result);
}

// The file's lines: section, figure, value, unit, goal, comparison, error, separated by tabs.
inline std::string Clean(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

inline Row MakeRow(std::string figure, double value, std::string unit, double goal = 0,
                   Compare compare = Compare::Below, std::string error = {}) {
    Row r;
    r.figure = std::move(figure);
    r.value = value;
    r.unit = std::move(unit);
    r.goal = goal;
    r.compare = compare;
    r.error = std::move(error);
    return r;
}

// Prints the row and, when DP_BENCH_TABLE is set, appends it to that file under DP_BENCH_SECTION.
inline void Report(Row r) {
    PrintRow(r);
    const char* file = std::getenv("DP_BENCH_TABLE");
    if (!file || !*file) return;
    if (const char* section = std::getenv("DP_BENCH_SECTION")) r.section = section;
    std::ofstream out(file, std::ios::app);
    char value[40] = "nan";
    if (!std::isnan(r.value)) std::snprintf(value, sizeof value, "%.17g", r.value);
    char goal[40];
    std::snprintf(goal, sizeof goal, "%.17g", r.goal);
    out << Clean(r.section) << '\t' << Clean(r.figure) << '\t' << value << '\t' << Clean(r.unit) << '\t'
        << goal << '\t' << static_cast<int>(r.compare) << '\t' << Clean(r.error) << '\n';
    if (!out) std::fprintf(stderr, "the benchmark table %s could not be written\n", file);
}

inline void Report(std::string figure, double value, std::string unit, double goal = 0,
                   Compare compare = Compare::Below) {
    Report(MakeRow(std::move(figure), value, std::move(unit), goal, compare));
}

// Reads a file written by Report; a line that does not parse is returned as a row carrying the reason.
inline std::vector<Row> ReadTable(const std::string& path) {
    std::vector<Row> rows;
    std::ifstream in(path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t'))
            f.push_back(cell);
        if (line.ends_with('\t')) f.emplace_back();
        Row r;
        if (f.size() != 7) {
            r.figure = path + ":" + std::to_string(number);
            r.error = "a row of " + std::to_string(f.size()) + " fields, not 7";
            rows.push_back(r);
            continue;
        }
        r.section = f[0];
        r.figure = f[1];
        r.value = std::strtod(f[2].c_str(), nullptr);
        r.unit = f[3];
        r.goal = std::strtod(f[4].c_str(), nullptr);
        const int c = std::atoi(f[5].c_str());
        r.compare = c >= 0 && c <= 3 ? static_cast<Compare>(c) : Compare::Below;
        r.error = f[6];
        rows.push_back(r);
    }
    return rows;
}

} // namespace dp::bench
