// The objective asset reader (content/objectives): any file is refused with an error naming it, or gives an
// asset whose every type is one the wave sequencer knows and whose lists are within their cap.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "actors/LevelObjectives.h"
#include "fuzz/FuzzFolder.h"
#include "platform/engine/Log.h"

namespace {

using dp::LevelObjectives;

// Aborts because libFuzzer counts a crash as a finding, while a value returned from the target
// would not mark the input as failed.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// `last` is inclusive and values count from 0: with `last` 1, 0 and 1 pass while -1 and 2 fail.
template <class E>
bool Holds(E value, int last) {
    return static_cast<int>(value) >= 0 && static_cast<int>(value) <= last;
}

// A list of exactly `kMaxEntries` passes; one entry more aborts.
void ExpectUsable(const LevelObjectives& asset) {
    constexpr size_t most = LevelObjectives::kMaxEntries;
    if (asset.LevelsObjects.size() > most) Fail("too many sets taken");
    for (const auto& set : asset.LevelsObjects) {
        if (set.Objective.size() > most) Fail("too many objectives taken");
        for (const auto& o : set.Objective) {
            if (!Holds(o.ObjType, 1)) Fail("an unknown objective type taken");
            if (o.Wave.size() > most || o.ObjStory.StoryText.size() > most)
                Fail("too many waves or texts taken");
            // The bounds are literals, so an enumerator added past 6 or 1 needs its bound raised
            // here, or a valid asset aborts the run.
            for (const auto& w : o.Wave)
                if (!Holds(w.EnemyData.KillType, 6) || !Holds(w.SpawnData.SpawnLoc, 1) ||
                    !Holds(w.SpawnData.SpawnOrder, 1))
                    Fail("an unknown kill type, spawn place or spawn order taken");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Shared by all inputs of the process and not emptied between them: each write truncates the
    // same `Fuzz.json`.
    static const dp::fuzz::FuzzFolder folder;
    // The comma expression yields true, so the static's initializer silences the console once, on
    // the first input.
    static const bool quiet = (dp::Log::SetConsoleOutput(false), true);
    (void)quiet;
    const std::string file = folder.path + "/Fuzz.json";
    folder.Write("Fuzz.json", data, size);
    std::string error;
    const auto asset = LevelObjectives::Read(file, error);
    if (!asset) {
        // The error has to begin with the full path passed to `Read`, not just the file name.
        if (!error.starts_with(file)) Fail("refused without naming the asset: " + error);
        return 0;
    }
    ExpectUsable(*asset);
    return 0;
}
