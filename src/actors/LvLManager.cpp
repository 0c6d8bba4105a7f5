/*
 * Steps a level through the objectives of one set. StartLvl reads the chosen set from the
 * preferences, copies its objectives and schedules ShowObjectives; ActivateObj then starts the
 * current objective, either raising Called at once or sending the player to the next destination
 * while ProgressRoutine measures the way. Kills and arrivals come in through OnEnemyKilled and
 * DestinationComplete, and a finished objective is announced on the static ObjectiveCompleted
 * event, whose listener here moves on to the next. Most steps ask CurrentObjective first, so
 * without an active set they do nothing.
 */
#include "actors/LvLManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace dp {
namespace {

constexpr double kShowFirstSeconds = 0.05;
constexpr double kShowNextSeconds = 2.0;
constexpr double kCompletedSeconds = 1.5;
// Short of 100 because that would need the player exactly on the target point. On a way of 200
// metres, 99 percent is reached 2 metres from it.
constexpr float kArrived = 99.0f; // percent of the way

// The co_await is what makes this function a coroutine; without one it would have to build and
// return a Routine itself.
Routine NoStory() {
    co_await WaitSeconds(0);
}

} // namespace

void WavePoses::Describe(Fields& f) {
    f("SpawnOrder", SpawnOrder);
    f("SpawnPos", SpawnPos);
}

void KillWavecut::Describe(Fields& f) {
    f("KillWaveCutScene", KillWaveCutScene);
    f("time", time);
}

void LvLManager::OnCreate() {
    // The manager created last takes the place of an earlier one.
    Instance = Ref<LvLManager>(this);
}

// Both events are static and so shared by all managers: each enabled one hears every announcement,
// including those it makes itself. The returned handles are kept because OnDisable needs them to
// remove these same listeners.
void LvLManager::OnEnable() {
    // Guarded: a manager destroyed without being disabled must not be called through a dangling pointer.
    objectiveListener = ObjectiveCompleted.Add([self = Ref<LvLManager>(this)](GameObject* po) {
        if (self) self->ObjectiveComplete(po);
    });
    destinationListener = DestinationCompleted.Add([self = Ref<LvLManager>(this)](GameObject* go) {
        if (self) self->DestinationComplete(go);
    });
}

void LvLManager::OnDisable() {
    ObjectiveCompleted.Remove(objectiveListener);
    DestinationCompleted.Remove(destinationListener);
}

void LvLManager::OnStart() {
    StartLvl();
}

void LvLManager::SetFreeModeSet(int32_t set) {
    Prefs::SetInt("FreeModeSet", set);
}

void LvLManager::StartLvl() {
    for (const KillWavecut& cut : KillCut)
        totaltime += cut.time;
    // With no stored preference the set is 0, which TakeObjectiveSet refuses because sets count
    // from 1; LvlNum is then -1.
    const int32_t set = Prefs::GetInt("FreeModeSet", 0);
    LvlNum = set - 1;
    hasActiveSet = TakeObjectiveSet(set);
    // Scheduled by name, so the string has to match the one registered in Describe. It is
    // scheduled even when no set was taken; ShowObjectives then finds no objective and does
    // nothing.
    Invoke("ShowObjectives", kShowFirstSeconds);
}

// A set the asset does not hold leaves the manager idle, said once, and the level plays on without it.
bool LvLManager::TakeObjectiveSet(int32_t set) {
    std::string error;
    // An asset once loaded is kept, so a later StartLvl can pick another set without asking for it
    // again.
    if (!asset) asset = LevelObjectives::Load(_levelObjective, error);
    const std::string who = "LvLManager on " + gameObject()->Path();
    if (!asset) {
        Log::Error(who + ": " + error);
        return false;
    }
    const auto count = static_cast<int32_t>(asset->LevelsObjects.size());
    if (set < 1 || set > count) {
        Log::Error(who + ": objective set " + std::to_string(set) + " (\"FreeModeSet\") is not in " +
                   _levelObjective + ", which holds " + std::to_string(count) + "; no objectives are active");
        return false;
    }
    // Set 1 is at index 0. This is a copy: the asset is const and shared, while the manager's list
    // is its own. When a set is refused the old list stays, but hasActiveSet hides it from
    // CurrentObjective.
    ActiveObjectives = asset->LevelsObjects[set - 1].Objective;
    return true;
}

// The pointer leads into ActiveObjectives, so it must not be kept across a StartLvl, which
// replaces that list.
const LevelObjectives::_objective* LvLManager::CurrentObjective() const {
    if (!hasActiveSet || ActiveObjectiveId < 0 ||
        ActiveObjectiveId >= static_cast<int32_t>(ActiveObjectives.size()))
        return nullptr;
    return &ActiveObjectives[ActiveObjectiveId];
}

// Zero without an objective, which makes the test WaveNum < WaveCount() fail and so guards each
// index into Wave.
int32_t LvLManager::WaveCount() const {
    const LevelObjectives::_objective* o = CurrentObjective();
    return o ? static_cast<int32_t>(o->Wave.size()) : 0;
}

bool LvLManager::isDestType() const {
    const LevelObjectives::_objective* o = CurrentObjective();
    return o && o->ObjType == LevelObjectives::_objType::Destination;
}

void LvLManager::ShowObjectives() {
    if (const LevelObjectives::_objective* o = CurrentObjective()) StartCutScene(o->ObjStory.StoryText);
}

// The texts are not used: an empty routine runs in place of a story.
void LvLManager::StartCutScene(const std::vector<std::string>&) {
    StartRoutine(NoStory());
}

void LvLManager::ActivateObj() {
    const LevelObjectives::_objective* o = CurrentObjective();
    if (!o) return;
    if (o->ObjType == LevelObjectives::_objType::KillObj) {
        Called = true;
        return;
    }
    // Tested before anything changes: with 3 destinations and index 2, 2 + 1 reaches 3 and the
    // call leaves the state as it was.
    if (DestinationIndex + 1 >= static_cast<int32_t>(Destination.size())) return;
    // Holds WaveComplete back until DestinationComplete reports the arrival.
    isDestinationComplete = false;
    ++DestinationIndex;
    if (WaveNum < WaveCount()) SpawnData.ProgressToSpawn = o->Wave[WaveNum].SpawnData.ProgressToSpawn;
    GameObject* target = Destination[DestinationIndex].get();
    if (!target) return;
    target->SetActive(true);
    // The position goes in by value, so the routine can run on after DestinationComplete has
    // destroyed the marker.
    StartRoutine(ProgressRoutine(target->transform.position()));
}

Routine LvLManager::ProgressRoutine(glm::vec3 target) {
    progress = 0;
    co_await EndOfFrame();
    if (!ActivePlayer) {
        Log::Error("LvLManager on " + gameObject()->Path() + " has no ActivePlayer to measure the way from");
        co_return;
    }
    // Measured after a frame has passed; this distance is the 0 percent mark for the rest of the
    // way.
    const float start = glm::distance(ActivePlayer->transform.position(), target);
    // Starting on the spot is arriving.
    if (start <= 0) progress = 100;
    while (progress < kArrived && ActivePlayer) {
        // From a start of 200 metres, 50 metres left gives (200 - 50) / 200 * 100 = 75. Going
        // further away than the start makes it negative.
        progress = (start - glm::distance(ActivePlayer->transform.position(), target)) / start * 100;
        // The cast drops the fraction, so 59.9 does not yet reach a threshold of 60.
        if (WaveNum < WaveCount() && static_cast<int32_t>(progress) >= SpawnData.ProgressToSpawn && !Called)
            Called = true;
        co_await EndOfFrame();
    }
}

void LvLManager::DestinationComplete(GameObject* GO) {
    // While a wave is already due the report is ignored and the destination object stays.
    if (!CurrentObjective() || Called) return;
    if (GO) Destroy(GO);
    // True at once for an objective with no waves, where both are 0. The event comes back to
    // ObjectiveComplete through the listener added in OnEnable.
    if (WaveNum == WaveCount()) {
        ObjectiveCompleted.Invoke(gameObject());
        return;
    }
    isDestinationComplete = true;
    Called = true;
}

void LvLManager::ObjectiveComplete(GameObject*) {
    if (!CurrentObjective()) return;
    // The size is cast before 1 is taken off, keeping the comparison signed. With 3 objectives,
    // ids 0 and 1 move on and id 2 ends the level.
    if (ActiveObjectiveId < static_cast<int32_t>(ActiveObjectives.size()) - 1) {
        WaveNum = 0;
        // The next objective's waves count their own kills.
        _KillCounter = 0;
        ++ActiveObjectiveId;
        // Lets a kill objective complete its waves with no place to reach; ActivateObj clears it
        // again for a destination.
        isDestinationComplete = true;
        Invoke("ShowObjectives", kShowNextSeconds);
        return;
    }
    Log::Info("GameWin");
    Invoke("LvlCompleted", kCompletedSeconds);
}

// Counted against the kill amount of the wave in force, as the asset gives it (the threshold record only
// carries the progress share).
void LvLManager::OnEnemyKilled() {
    ++_KillCounter;
    const LevelObjectives::_objective* o = CurrentObjective();
    // Equality makes this fire once: with a kill amount of 5 the fifth kill completes the wave and
    // a sixth does not.
    if (o && WaveNum < WaveCount() && _KillCounter == o->Wave[WaveNum].SpawnData.KillAmount) WaveComplete();
}

void LvLManager::WaveComplete() {
    if (!isDestinationComplete || !CurrentObjective()) return;
    Log::Info(
        std::string("ActiveObjectives[ActiveObjectiveId].ObjType == LevelObjectives._objType.Destination") +
        (isDestType() ? "True" : "False"));
    Log::Info("WaveComplete1");
    if (WaveNum == WaveCount())
        ObjectiveCompleted.Invoke(gameObject());
    else
        Called = true;
}

void LvLManager::ResetRoboLoc(GameObject* NewPos, GameObject* Player) {
    if (!NewPos || !Player) return;
    Player->transform.SetPosition(NewPos->transform.position());
    Player->transform.SetRotation(NewPos->transform.rotation());
}

glm::vec3 LvLManager::PlayerPos() const {
    // Without a player the origin is returned, which callers cannot tell from a player standing
    // there.
    return ActivePlayer ? ActivePlayer->transform.position() : glm::vec3(0.0f);
}

void LvLManager::SpawnPassengersBus() {
    Log::Info("PassengersBetheOff");
}

// Hooks for the level's content; the sequencer itself does nothing more at these moments.
void LvLManager::DataofPassengers() {}
// Empty, yet it has to exist: the delayed call made after the last objective names it.
void LvLManager::LvlCompleted() {}

void LvLManager::Describe(TypeInfo<LvLManager>& t) {
    t.Field("waves", &LvLManager::waves);
    t.Field("KillCut", &LvLManager::KillCut);
    t.Field("PlayerSpawnPoint", &LvLManager::PlayerSpawnPoint);
    t.Field("SpawnWait", &LvLManager::SpawnWait);
    t.Field("LevelPrize", &LvLManager::LevelPrize);
    t.Field("GemsPrize", &LvLManager::GemsPrize);
    t.Field("_levelObjective", &LvLManager::_levelObjective);
    t.Field("Destination", &LvLManager::Destination);
    t.Field("ActivePlayer", &LvLManager::ActivePlayer);
    t.Field("WaveCamTransform", &LvLManager::WaveCamTransform);
    t.Field("LvlNum", &LvLManager::LvlNum);
    t.Field("_KillCounter", &LvLManager::_KillCounter);
    t.Field("ActiveObjectiveId", &LvLManager::ActiveObjectiveId);
    t.Field("ActiveObjectives", &LvLManager::ActiveObjectives);
    t.Field("EnemyData", &LvLManager::EnemyData);
    t.Field("SpawnData", &LvLManager::SpawnData);
    t.Field("totaltime", &LvLManager::totaltime);
    t.Field("WaveNum", &LvLManager::WaveNum);
    t.Field("isDestinationComplete", &LvLManager::isDestinationComplete);
    t.Field("progress", &LvLManager::progress);
    t.Field("DestinationIndex", &LvLManager::DestinationIndex);
    t.Field("Called", &LvLManager::Called);

    t.Method("StartLvl", &LvLManager::StartLvl);
    t.Method("ActivateObj", &LvLManager::ActivateObj);
    t.Method("DestinationComplete", &LvLManager::DestinationComplete);
    t.Method("ObjectiveComplete", &LvLManager::ObjectiveComplete);
    t.Method("SpawnPassengersBus", &LvLManager::SpawnPassengersBus);
    t.Method("DataofPassengers", &LvLManager::DataofPassengers);
    // This name and "ShowObjectives" below are also the strings passed to Invoke; rename them
    // together.
    t.Method("LvlCompleted", &LvLManager::LvlCompleted);
    t.Method("ShowObjectives", &LvLManager::ShowObjectives);
    t.Method("OnEnemyKilled", &LvLManager::OnEnemyKilled);
    t.Method("SetFreeModeSet", &LvLManager::SetFreeModeSet);
}

DP_COMPONENT(LvLManager);

} // namespace dp
