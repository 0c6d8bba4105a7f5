// The scenario parser and runner: each input is a scenario run on a fresh game (a new data folder, the splash
// scene first), as `droppoint --headless --scenario` runs it. A line runs or stops the run with its error;
// nothing else. Time is bounded so an input stays quick: `run`, `frames` and `drag` lines take at most 10 s
// of frames in all, a line at most 1 s.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include "app/Session.h"
#include "fuzz/BoundedScenario.h"
#include "fuzz/FuzzFolder.h"

namespace {

constexpr double kSecondsALine = 1, kSecondsAnInput = 10;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const dp::fuzz::FuzzFolder folder;
    folder.Empty();
    dp::Session::Options options;
    options.dataDir = folder.path;
    options.seed = 7;
    options.now = "2026-03-10T18:30:00";
    dp::Session session(options, [](const std::string&) {});
    std::string error;
    if (!session.Start(error)) std::abort(); // a fresh game always starts
    std::istringstream scenario(dp::fuzz::BoundedScenario(
        std::string(reinterpret_cast<const char*>(data), size), kSecondsALine, kSecondsAnInput));
    session.RunScenario(scenario, [](const std::string& e) {
        if (e.empty()) std::abort();
    });
    return 0;
}
