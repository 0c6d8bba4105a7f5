#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

// The objective asset of the wave sequencer: content/objectives/NAME.json. Sets of objectives (reach a
// place, or clear enemy waves), each objective with its story texts and its waves' enemy and spawn settings.
struct LevelObjectives {
    enum class _objType : int32_t { Destination = 0, KillObj = 1 };
    enum class _killType : int32_t {
        Any = 0,
        Robot = 1,
        Car = 2,
        Tank = 3,
        Helicopter = 4,
        FlyingBot = 5,
        Boss = 6
    };
    enum class _spawnLoc : int32_t { GivenTransforms = 0, NearPlayer = 1 };
    enum class _spawnOrder : int32_t { Random = 0, Linear = 1 };

    struct _enemyDatas {
        _killType KillType = _killType::Any;
        void Describe(Fields& f);
    };

    struct _spawnDatas {
        int32_t SpawnAmount = 0;
        int32_t KillAmount = 0;
        int32_t ProgressToSpawn = 100; // percent of the way to the destination
        int32_t SpawnHeight = 60;
        _spawnLoc SpawnLoc = _spawnLoc::GivenTransforms;
        _spawnOrder SpawnOrder = _spawnOrder::Random;
        bool SpawnIndexLoop = false;
        bool SpawnAheadOfPlayer = false;
        void Describe(Fields& f);
    };

    struct _wave {
        _enemyDatas EnemyData;
        _spawnDatas SpawnData;
        const _enemyDatas& GetEnemyData() const { return EnemyData; }
        const _spawnDatas& GetSpawnData() const { return SpawnData; }
        void Describe(Fields& f);
    };

    struct _cutScene {
        std::vector<std::string> StoryText;
        void Describe(Fields& f);
    };

    struct _objective {
        _objType ObjType = _objType::Destination;
        Hook<> EVENTtEST; // carried, never invoked
        _cutScene ObjStory;
        std::vector<_wave> Wave;
        void Describe(Fields& f);
    };

    struct ObjectiveInfo {
        std::string Name;
        std::vector<_objective> Objective;
        void Describe(Fields& f);
    };

    std::vector<ObjectiveInfo> LevelsObjects; // set k (from 1) is "FreeModeSet" = k

    // content/objectives/NAME.json, read once and shared; null with `error` naming the file and what is
    // wrong.
    static std::shared_ptr<const LevelObjectives> Load(const std::string& name, std::string& error);
    // One asset file, read and checked: a value no enumeration holds, or more entries in a list than any
    // level needs (kMaxEntries), is an error naming the file and where in it.
    static std::shared_ptr<const LevelObjectives> Read(const std::string& file, std::string& error);
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxEntries = 256; // sets, objectives of a set, waves and story texts of one
    void Describe(Fields& f);
};

} // namespace dp
