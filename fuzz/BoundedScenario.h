#pragma once
// A scenario's time cut down so that an input stays quick: `run`, `frames` and `drag` lines take at most
// `forInput` seconds of frames in all, a line at most `forLine`. Other lines are kept as they are.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include "app/RunnerArgs.h"

namespace dp::fuzz {

// A line with its time cut down to what is left of `budget` (seconds); any other line as it is.
inline std::string BoundedLine(const std::string& line, double forLine, double& budget) {
    std::vector<std::string> words;
    std::string error;
    if (!RunnerArgs::Split(line, words, error) || words.empty()) return line;
    const bool frames = words[0] == "frames";
    const size_t at = words[0] == "run" || frames ? 1 : words[0] == "drag" ? 5 : 0;
    if (at == 0 || words.size() <= at) return line;
    char* end = nullptr;
    const double asked = std::strtod(words[at].c_str(), &end) / (frames ? 60 : 1);
    if (end == words[at].c_str() || *end != '\0' || !(asked >= 0)) return line;
    const double given = std::min({asked, forLine, budget});
    budget -= given;
    if (given == asked) return line;
    words[at] = frames ? std::to_string(std::llround(given * 60)) : std::to_string(given);
    std::string out;
    for (const std::string& w : words) {
        if (w.find('"') != std::string::npos) return line;
        out += (out.empty() ? "\"" : " \"") + w + "\"";
    }
    return out;
}

// Every line of `text` bounded; `keep` says which lines stay at all (all of them unless told).
template <class Keep>
std::string BoundedScenario(const std::string& text, double forLine, double forInput, Keep keep) {
    std::istringstream in(text);
    std::ostringstream bounded;
    double budget = forInput;
    for (std::string line; std::getline(in, line);)
        if (keep(line)) bounded << BoundedLine(line, forLine, budget) << "\n";
    return bounded.str();
}

inline std::string BoundedScenario(const std::string& text, double forLine, double forInput) {
    return BoundedScenario(text, forLine, forInput, [](const std::string&) { return true; });
}

} // namespace dp::fuzz
