// The recording reader: a file that `--record` wrote is read back by the scenario runner to replay the play.
// Each input is played once as a recorded run (a fresh data folder, the splash scene first, the recorder
// writing what happens), and the recording made is then replayed headless on another fresh folder, as a
// player's bug report is: it runs to its end without a bad line and gives the same log. Time is bounded so an
// input stays quick, yet long enough for a recording to get past the splash and into a level: `run`, `frames`
// and `drag` lines take at most 30 s of frames in all, a line at most 10 s. `print` and `screenshot` lines
// are dropped, as the recorder leaves them out and their answers would be the first run's alone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "app/RunnerArgs.h"
#include "app/Session.h"
#include "fuzz/BoundedScenario.h"
#include "fuzz/FuzzFolder.h"

namespace {

constexpr double kSecondsALine = 10, kSecondsAnInput = 30;

struct Run {
    std::vector<std::string> log;
    std::string error; // the line that stopped the run, if one did
};

Run Play(const std::string& scenario, const std::string& data, const std::string& recordTo) {
    dp::Session::Options options;
    options.dataDir = data;
    options.seed = 7;
    options.now = "2026-03-10T18:30:00";
    options.recordFile = recordTo;
    Run run;
    {
        dp::Session session(options, [&](std::string line) {
            for (size_t at = line.find(data); at != std::string::npos; at = line.find(data, at))
                line.replace(at, data.size(), "DATA");
            run.log.push_back(std::move(line));
        });
        std::string error;
        if (!session.Start(error)) {
            std::fprintf(stderr, "a fresh game did not start: %s\n", error.c_str());
            std::abort();
        }
        std::istringstream in(scenario);
        session.RunScenario(in, [&](const std::string& e) { run.error = e; });
    } // the recorder writes its last frames as the session ends
    return run;
}

bool Kept(const std::string& line) {
    std::vector<std::string> words;
    std::string error;
    return !dp::RunnerArgs::Split(line, words, error) || words.empty() ||
           (words[0] != "print" && words[0] != "screenshot");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const dp::fuzz::FuzzFolder folder;
    folder.Empty();
    const std::string played = folder.path + "/played", replayed = folder.path + "/replayed";
    const std::string recording = folder.path + "/recording.txt";
    const std::string scenario = dp::fuzz::BoundedScenario(
        std::string(reinterpret_cast<const char*>(data), size), kSecondsALine, kSecondsAnInput, Kept);
    const Run first = Play(scenario, played, recording);
    std::ostringstream text;
    {
        std::ifstream in(recording);
        text << in.rdbuf();
    }
    const Run replay = Play(text.str(), replayed, "");
    const auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "%s\n--- the recording\n%s--- its first run\n", what.c_str(),
                     text.str().c_str());
        for (const std::string& l : first.log)
            std::fprintf(stderr, "%s\n", l.c_str());
        std::fprintf(stderr, "--- its replay\n");
        for (const std::string& l : replay.log)
            std::fprintf(stderr, "%s\n", l.c_str());
        std::abort();
    };
    if (!replay.error.empty()) fail("the recording does not replay: " + replay.error);
    if (replay.log != first.log) fail("the replay's log differs from the recorded run's");
    return 0;
}
