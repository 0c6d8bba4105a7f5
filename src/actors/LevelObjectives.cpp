/*
 * Reads the wave sequencer's objective asset from JSON and refuses one that is malformed. Load
 * answers from a cache kept for the whole run and turns to Read on a miss. Read takes the bytes
 * under a size limit, fills the structure that the Describe functions lay out, then passes it to
 * Check for lengths and enumeration values. A failure at any of these stages gives null with a
 * message in `error`, and an asset enters the cache once it has passed them all.
 */
#include "actors/LevelObjectives.h"
#include <map>
#include "platform/engine/Engine.h"
#include "platform/engine/SaveFile.h"
#include "platform/engine/Serialize.h"

namespace dp {

void LevelObjectives::_enemyDatas::Describe(Fields& f) {
    f("KillType", KillType);
}

void LevelObjectives::_spawnDatas::Describe(Fields& f) {
    f("SpawnAmount", SpawnAmount);
    f("KillAmount", KillAmount);
    f("ProgressToSpawn", ProgressToSpawn);
    f("SpawnHeight", SpawnHeight);
    f("SpawnLoc", SpawnLoc);
    f("SpawnOrder", SpawnOrder);
    f("SpawnIndexLoop", SpawnIndexLoop);
    f("SpawnAheadOfPlayer", SpawnAheadOfPlayer);
}

void LevelObjectives::_wave::Describe(Fields& f) {
    f("EnemyData", EnemyData);
    f("SpawnData", SpawnData);
}

void LevelObjectives::_cutScene::Describe(Fields& f) {
    f("StoryText", StoryText);
}

void LevelObjectives::_objective::Describe(Fields& f) {
    f("ObjType", ObjType);
    f("EVENTtEST", EVENTtEST);
    f("ObjStory", ObjStory);
    f("Wave", Wave);
}

void LevelObjectives::ObjectiveInfo::Describe(Fields& f) {
    f("Name", Name);
    f("Objective", Objective);
}

void LevelObjectives::Describe(Fields& f) {
    f("LevelsObjects", LevelsObjects);
}

namespace {

// Tests the underlying number, since a cast from a file's integer can leave an enum class holding
// a value with no enumerator. It relies on enumerators running from 0 to `last` without gaps: with
// last 6, both 7 and -1 are refused.
template <class E>
bool Holds(E value, int32_t last) {
    const auto n = static_cast<int32_t>(value);
    return n >= 0 && n <= last;
}

// std::to_string takes no enum class, hence the cast to a plain integer first.
std::string Number(auto value) {
    return std::to_string(static_cast<int64_t>(value));
}

// For 300 sets this reads "LevelsObjects holds 300 sets; at most 256".
std::string TooMany(const std::string& list, size_t count, const char* what) {
    return list + " holds " + std::to_string(count) + " " + what + "; at most " +
           std::to_string(LevelObjectives::kMaxEntries);
}

// What is wrong with an asset as read, or nothing.
std::string Check(const LevelObjectives& asset) {
    // The first fault found ends the check, so a message names one place even if the asset has
    // several. Each list's length is tested before the loop over it, which bounds the work.
    constexpr size_t most = LevelObjectives::kMaxEntries;
    if (asset.LevelsObjects.size() > most)
        return TooMany("LevelsObjects", asset.LevelsObjects.size(), "sets");
    for (size_t i = 0; i < asset.LevelsObjects.size(); ++i) {
        // Positions in messages count from 0 while "FreeModeSet" counts from 1: LevelsObjects[2]
        // is set 3.
        const std::string set = "LevelsObjects[" + std::to_string(i) + "]";
        const auto& objectives = asset.LevelsObjects[i].Objective;
        if (objectives.size() > most) return TooMany(set + ".Objective", objectives.size(), "objectives");
        for (size_t j = 0; j < objectives.size(); ++j) {
            const LevelObjectives::_objective& o = objectives[j];
            const std::string at = set + ".Objective[" + std::to_string(j) + "]";
            // The bound is the last enumerator's number. A new enumerator needs it raised here and
            // the message text extended, or assets using the new value are refused.
            if (!Holds(o.ObjType, 1))
                return at + ".ObjType is " + Number(o.ObjType) +
                       ", which is no objective type (0 Destination, 1 KillObj)";
            if (o.ObjStory.StoryText.size() > most)
                return TooMany(at + ".ObjStory.StoryText", o.ObjStory.StoryText.size(), "texts");
            if (o.Wave.size() > most) return TooMany(at + ".Wave", o.Wave.size(), "waves");
            for (size_t k = 0; k < o.Wave.size(); ++k) {
                const LevelObjectives::_wave& w = o.Wave[k];
                const std::string wave = at + ".Wave[" + std::to_string(k) + "]";
                if (!Holds(w.EnemyData.KillType, 6))
                    return wave + ".EnemyData.KillType is " + Number(w.EnemyData.KillType) +
                           ", which is no kill type (0 Any to 6 Boss)";
                if (!Holds(w.SpawnData.SpawnLoc, 1))
                    return wave + ".SpawnData.SpawnLoc is " + Number(w.SpawnData.SpawnLoc) +
                           ", which is no spawn place (0 GivenTransforms, 1 NearPlayer)";
                if (!Holds(w.SpawnData.SpawnOrder, 1))
                    return wave + ".SpawnData.SpawnOrder is " + Number(w.SpawnData.SpawnOrder) +
                           ", which is no spawn order (0 Random, 1 Linear)";
            }
        }
    }
    return {};
}

} // namespace

std::shared_ptr<const LevelObjectives> LevelObjectives::Load(const std::string& name, std::string& error) {
    const std::string file = Engine::Get().ContentRoot() + "/objectives/" + name + ".json";
    // Keyed by the full path, so the same name under another content root is a separate entry. The
    // map's own pointer keeps an asset alive after its users let go.
    static std::map<std::string, std::shared_ptr<const LevelObjectives>> loaded;
    if (auto it = loaded.find(file); it != loaded.end()) return it->second;
    auto asset = Read(file, error);
    // A failed read is not remembered: the next call tries the file again.
    if (asset) loaded[file] = asset;
    return asset;
}

std::shared_ptr<const LevelObjectives> LevelObjectives::Read(const std::string& file, std::string& error) {
    // kMaxBytes is 1 << 20, that is 1,048,576 bytes.
    const FileRead text = ReadFileUpTo(file, kMaxBytes);
    if (text.status == FileRead::Status::Missing) {
        error = file + ": no such objective asset";
        return nullptr;
    }
    if (text.status != FileRead::Status::Read) {
        error = text.error;
        return nullptr;
    }
    auto asset = std::make_shared<LevelObjectives>();
    std::vector<std::string> problems;
    if (!FromJsonText(text.bytes, *asset, error, &problems)) {
        // `error` holds the parser's message at this point; the file name is put in front of it.
        error = file + ": " + error;
        return nullptr;
    }
    // An asset is authored, not saved by the game: a wrong member is a mistake to fix, not to skip.
    if (!problems.empty()) {
        error = file + ": " + problems.front();
        return nullptr;
    }
    // Runs last because it needs the filled structure.
    if (std::string wrong = Check(*asset); !wrong.empty()) {
        error = file + ": " + wrong;
        return nullptr;
    }
    return asset;
}

} // namespace dp
