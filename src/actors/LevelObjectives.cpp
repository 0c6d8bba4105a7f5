/*
 * Reads objective assets from JSON and shares them by file path. Load parses the text into a new
 * LevelObjectives through the nested Describe methods, whose strings are the member names in the
 * file, and refuses the whole asset on the first problem found.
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

std::shared_ptr<const LevelObjectives> LevelObjectives::Load(const std::string& name, std::string& error) {
    // The full path is the cache key, so the same name under another content root is a separate
    // asset.
    const std::string file = Engine::Get().ContentRoot() + "/objectives/" + name + ".json";
    static std::map<std::string, std::shared_ptr<const LevelObjectives>> loaded;
    // A cached asset is returned without touching the disk, so later edits to the file are not
    // seen while the program runs.
    if (auto it = loaded.find(file); it != loaded.end()) return it->second;
    const auto text = ReadFile(file);
    if (!text) {
        error = file + ": no such objective asset";
        return nullptr;
    }
    auto asset = std::make_shared<LevelObjectives>();
    std::vector<std::string> problems;
    if (!FromJsonText(*text, *asset, error, &problems)) {
        error = file + ": " + error;
        return nullptr;
    }
    // An asset is authored, not saved by the game: a wrong member is a mistake to fix, not to skip.
    if (!problems.empty()) {
        // Only the first problem is reported; the others show up one at a time as each is fixed.
        error = file + ": " + problems.front();
        return nullptr;
    }
    // Only a good asset is kept, so a failed load reads the file again on the next call.
    loaded[file] = asset;
    return asset;
}

} // namespace dp
