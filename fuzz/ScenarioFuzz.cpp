// The scenario parser and runner: each input is a scenario run on a fresh game (a new data folder, the splash
// scene first), as `droppoint --headless --scenario` runs it. A line runs or stops the run with its error;
// nothing else. Time is bounded so an input stays quick: `run`, `frames` and `drag` lines take at most 10 s
// of frames in all, a line at most 1 s.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include "app/RunnerArgs.h"
#include "app/Session.h"
#include "fuzz/FuzzFolder.h"
#include "platform/engine/Log.h"

namespace {

constexpr double kSecondsALine = 1, kSecondsAnInput = 10;

// A line with its time cut down to what is left of `budget` (seconds); any other line as it is.
std::string Bounded(const std::string& line, double& budget) {
    std::vector<std::string> words;
    std::string error;
    if (!dp::RunnerArgs::Split(line, words, error) || words.empty()) return line;
    const bool frames = words[0] == "frames";
    const size_t at = words[0] == "run" || frames ? 1 : words[0] == "drag" ? 5 : 0;
    if (at == 0 || words.size() <= at) return line;
    char* end = nullptr;
    const double asked = std::strtod(words[at].c_str(), &end) / (frames ? 60 : 1);
    if (end == words[at].c_str() || *end != '\0' || !(asked >= 0)) return line;
    const double given = std::min({asked, kSecondsALine, budget});
    budget -= given;
    if (given == asked) return line;
    words[at] = std::to_string(frames ? std::llround(given * 60) : given);
    std::string out;
    for (const std::string& w : words) {
        if (w.find('"') != std::string::npos) return line;
        out += (out.empty() ? "\"" : " \"") + w + "\"";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const dp::fuzz::FuzzFolder folder;
    folder.Empty();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream bounded;
    double budget = kSecondsAnInput;
    for (std::string line; std::getline(in, line);)
        bounded << Bounded(line, budget) << "\n";
    dp::Session::Options options;
    options.dataDir = folder.path;
    options.seed = 7;
    options.now = "2026-03-10T18:30:00";
    dp::Session session(options, [](const std::string&) {});
    std::string error;
    if (!session.Start(error)) std::abort(); // a fresh game always starts
    std::istringstream scenario(bounded.str());
    session.RunScenario(scenario, [](const std::string& e) {
        if (e.empty()) std::abort();
    });
    return 0;
}
