#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "actors/LevelObjectives.h"
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

struct WavePoses {
    LevelObjectives::_spawnOrder SpawnOrder = LevelObjectives::_spawnOrder::Random;
    std::vector<Ref<GameObject>> SpawnPos;
    void Describe(Fields& f);
};

struct KillWavecut {
    Ref<GameObject> KillWaveCutScene;
    float time = 0.0f; // seconds
    void Describe(Fields& f);
};

using ObjEvent = Event<GameObject*>;
using DestEvent = Event<GameObject*>;

// The objective sequencer: takes the objective set that "FreeModeSet" names out of its objective asset,
// steps through the set's objectives, measures the way to the current destination, raises the flag that a
// wave is due and announces completed objectives.
class LvLManager : public Component {
public:
    static inline Ref<LvLManager> Instance;
    static inline ObjEvent ObjectiveCompleted;
    static inline DestEvent DestinationCompleted;

    std::vector<WavePoses> waves;
    std::vector<KillWavecut> KillCut;
    Ref<GameObject> PlayerSpawnPoint;
    float SpawnWait = 0.0f;
    int32_t LevelPrize = 0;
    int32_t GemsPrize = 0;
    std::string _levelObjective; // the objective asset's name under content/objectives/
    std::vector<Ref<GameObject>> Destination;
    Ref<GameObject> ActivePlayer;
    Ref<GameObject> WaveCamTransform;

    int32_t LvlNum = 0;
    int32_t _KillCounter = 0;
    int32_t ActiveObjectiveId = 0;
    std::vector<LevelObjectives::_objective> ActiveObjectives;
    LevelObjectives::_enemyDatas EnemyData;
    LevelObjectives::_spawnDatas SpawnData;
    float totaltime = 0.0f;
    int32_t WaveNum = 0;
    bool isDestinationComplete = true;
    float progress = 0.0f;
    int32_t DestinationIndex = -1;
    bool Called = false;

    void StartLvl();
    void ActivateObj();
    void DestinationComplete(GameObject* GO);
    void ObjectiveComplete(GameObject* PO);
    bool isDestType() const;
    void ResetRoboLoc(GameObject* NewPos, GameObject* Player);
    glm::vec3 PlayerPos() const;
    void SpawnPassengersBus();
    void StartCutScene(const std::vector<std::string>& texts);
    void DataofPassengers();
    void LvlCompleted();
    void ShowObjectives();
    // An enemy of the current wave died: counts it and, at the wave's kill amount, completes the wave.
    void OnEnemyKilled();
    // Chooses the objective set the next StartLvl takes (the "FreeModeSet" preference).
    void SetFreeModeSet(int32_t set);
    // The objective in play, or null while no set is active.
    const LevelObjectives::_objective* CurrentObjective() const;
    static void Describe(TypeInfo<LvLManager>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    bool TakeObjectiveSet(int32_t set);
    void WaveComplete();
    int32_t WaveCount() const;
    Routine ProgressRoutine(glm::vec3 target);
    std::shared_ptr<const LevelObjectives> asset;
    bool hasActiveSet = false;
    int objectiveListener = 0, destinationListener = 0;
};

} // namespace dp
