/*
 * Picks the mode and level to play, starts the level's clock and leads the player from one
 * destination to the next. On start the chosen mode is copied into currentMode, then one of its
 * levels into currentLevel and that level's stops into currentDestinations. From there
 * currentDestinationIndex drives everything: each step checks it, moves one shared marker to that
 * stop, routes the minimap to it and fires the stop's event. The countdown itself lives in
 * GameplaySceneManager, which is reached through its static instance and may be absent.
 */
#include "level/LevelManager.h"
#include "core/GameDataManager.h"
#include "level/GameplaySceneManager.h"
#include "platform/engine/ObjectCopy.h"
#include "platform/engine/Log.h"
#include "platform/packages/Minimap.h"

namespace dp {

void DestinationData::Describe(Fields& f) {
    f("destinationPoint", destinationPoint);
    f("destinationObjectives", destinationObjectives);
    f("position", position);
    f("rotation", rotation);
    f("destinationEvent", destinationEvent);
}

void LevelsData::Describe(Fields& f) {
    f("levelPrefab", levelPrefab);
    f("completionTime", completionTime);
    f("reward", reward);
    f("onLevelStart", onLevelStart);
    f("onLevelComplete", onLevelComplete);
    f("startPoint", startPoint);
    f("destinations", destinations);
}

void ModesData::Describe(Fields& f) {
    f("modeName", modeName);
    f("modeGObj", modeGObj);
    f("has_levels", has_levels);
    f("levels", levels);
}

void LevelManager::OnStart() {
    StartLevel();
}

// The mode must come first, because TakeLevel looks up the level in currentMode.levels.
void LevelManager::StartLevel() {
    SelectMode();
    SelectLevel();
}

void LevelManager::SelectMode() {
    // Without a GameDataManager, or with the switch off, selectedMode keeps the value it already
    // had.
    if (use_logicForModeSelection && GameDataManager::instance)
        selectedMode = GameDataManager::instance->gameData.selectedMode;
    // The loop has no break, so of two modes with the same name the later one wins. If no name
    // matches, currentMode stays as it was.
    for (const ModesData& mode : Mode)
        if (mode.modeName == selectedMode) currentMode = mode;
    if (currentMode.modeGObj) currentMode.modeGObj->SetActive(true);
}

// Fails only on an empty level list; an index outside the list is replaced by 0. With 5 levels,
// index 4 is kept, while 5 or -1 becomes 0.
bool LevelManager::TakeLevel() {
    if (use_logicForLevelSelection && GameDataManager::instance)
        currentLevelIndex = GameDataManager::instance->gameData.currentLevelIndex;
    const auto count = static_cast<int32_t>(currentMode.levels.size());
    if (count == 0) {
        Log::Warning("Mode '" + currentMode.modeName + "' has no levels.");
        return false;
    }
    // A saved index from an older catalogue may point past this one: play the mode's first level rather
    // than reading outside the list, and keep that in the record so that Next goes on from there.
    if (currentLevelIndex < 0 || currentLevelIndex >= count) {
        Log::Warning("Invalid level index " + std::to_string(currentLevelIndex) + ", playing level 0.");
        currentLevelIndex = 0;
        if (use_logicForLevelSelection && GameDataManager::instance)
            GameDataManager::instance->gameData.currentLevelIndex = 0;
    }
    // A copy, so changes made to currentLevel during play do not reach the catalogue in Mode.
    currentLevel = currentMode.levels[currentLevelIndex];
    return true;
}

// Both times are set before the flag goes up, so the countdown begins from the full
// completionTime: a level of 90 seconds starts with maxTime and currentTime at 90.
void LevelManager::StartCountdown() {
    if (!GameplaySceneManager::instance) return;
    GameplaySceneManager& gsm = *GameplaySceneManager::instance;
    gsm.maxTime = currentLevel.completionTime;
    gsm.currentTime = currentLevel.completionTime;
    gsm.check_countDown = true;
}

// Lowers the flag and leaves currentTime where it stood. EndOnce relies on this when a level is
// passed or failed.
void LevelManager::StopCountdown() {
    if (GameplaySceneManager::instance) GameplaySceneManager::instance->check_countDown = false;
}

// The comparison is exact, including case and the space. Without a GameDataManager the run counts
// as untimed.
bool LevelManager::TimeTrail() const {
    return GameDataManager::instance && GameDataManager::instance->gameData.selectedChallenge == "time trail";
}

void LevelManager::SelectLevel() {
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    // Shown before the early returns, so a mode without levels still gets its gameplay panel.
    SetPanel(ui.gameplayPanel, true);
    if (!currentMode.has_levels) return;
    if (!TakeLevel()) return;
    // Filled before onLevelStart fires: a handler that calls SelectNextDestination or
    // SetPatientPoint reads this list.
    currentDestinations = currentLevel.destinations;
    currentLevel.onLevelStart.Invoke();
    const bool timed = TimeTrail();
    SetPanel(ui.timerGObj, timed);
    if (timed) StartCountdown();
    // Asked after TakeLevel, so the index passed on is the corrected one.
    if (GameplaySceneManager::instance &&
        GameplaySceneManager::instance->HowToPlayDue(currentMode.modeName, currentLevelIndex))
        GameplaySceneManager::instance->ShowHowToPlay();
}

// Plays the level TakeLevel settles on; no random draw happens here. Unlike SelectLevel it
// switches on the level's prefab, leaves currentDestinations alone and does not offer the
// how-to-play panel.
void LevelManager::SelectRandomLevel() {
    GameplaySceneUi& ui = uiManager->gameplaySceneUi;
    SetPanel(ui.gameplayPanel, true);
    if (!currentMode.has_levels) return;
    if (!TakeLevel()) return;
    if (currentLevel.levelPrefab) currentLevel.levelPrefab->SetActive(true);
    currentLevel.onLevelStart.Invoke();
    // A free ride is timed only in the time trail, and then in sight: a hidden countdown would open the
    // revive offer out of nowhere.
    const bool timed = TimeTrail();
    SetPanel(ui.timerGObj, timed);
    if (timed)
        StartCountdown();
    else
        StopCountdown();
}

// The index defaults to -1, so the first call selects stop 0. With 3 stops, a fourth call reaches
// index 3, and PlaceMarker then warns and leaves the marker where it is.
void LevelManager::SelectNextDestination() {
    currentDestinationIndex += 1;
    PlaceMarker();
}

// Places the marker for the current index again without advancing it.
void LevelManager::SetPatientPoint() {
    PlaceMarker();
}

void LevelManager::PlaceMarker() {
    if (currentDestinationIndex < 0 ||
        currentDestinationIndex >= static_cast<int32_t>(currentDestinations.size())) {
        Log::Warning("Invalid destination index.");
        return;
    }
    // Copied so that scene events keep the content's own destination data intact.
    DestinationData destination = currentDestinations[currentDestinationIndex];
    // The marker is made on first use and kept; later stops move the same object, so the minimap
    // keeps following one target.
    if (!runtimeLocationPoint) {
        if (!locationPoint) {
            Log::Warning("LevelManager on " + gameObject()->Path() + " has no location marker template.");
            return;
        }
        GameObject* marker = CopyObject(*locationPoint, &transform());
        marker->name = "RuntimeLocationPoint"; // not to be mistaken for the template in paths and logs
        runtimeLocationPoint = Ref<GameObject>(marker);
    }
    Transform& marker = runtimeLocationPoint->transform;
    marker.SetPosition(destination.position);
    marker.Rotate(destination.rotation);
    SetDestination(runtimeLocationPoint.get());
    if (!destination.destinationObjectives.empty() && GameplaySceneManager::instance)
        GameplaySceneManager::instance->ShowInstructionBanner(destination.destinationObjectives);
    if (auto* item = runtimeLocationPoint->GetComponent<MapItem>()) item->SetEnabled(true);
    // Fired last because a handler may call SelectNextDestination and so re-enter PlaceMarker; no
    // later line here can then overwrite the newer stop's marker or banner.
    destination.destinationEvent.Invoke();
}

// A null point is ignored; clearing the route is the job of RemoveDestinations. The point is
// switched on even when there is no minimap.
void LevelManager::SetDestination(GameObject* point) {
    if (!point) return;
    if (!point->activeSelf()) point->SetActive(true);
    if (!minimapRoutes) return;
    minimapRoutes->SetDestinationPoint(point);
    minimapRoutes->StartRoute();
}

// Clears the route but leaves the marker object itself active.
void LevelManager::RemoveDestinations() {
    if (!minimapRoutes) return;
    minimapRoutes->SetDestinationPoint(nullptr);
    minimapRoutes->StopRoute();
}

int32_t LevelManager::FollowingLevelIndex(int32_t index) const {
    const auto count = static_cast<int32_t>(currentMode.levels.size());
    // With 5 levels, index 3 gives 4, while 4 wraps to 0. An empty list and an index below -1 give
    // 0 too.
    if (count == 0 || index + 1 >= count || index + 1 < 0) return 0;
    return index + 1;
}

// Each string spells its member exactly, odd forms such as doublRreward included. The private run
// state (levelEnded, doubleRewardPaid, cashPaid) is not registered.
void LevelManager::Describe(TypeInfo<LevelManager>& t) {
    t.Field("minimapRoutes", &LevelManager::minimapRoutes);
    t.Field("gameplaySceneManager", &LevelManager::gameplaySceneManager);
    t.Field("uiManager", &LevelManager::uiManager);
    t.Field("gameStoryIntroCutscene", &LevelManager::gameStoryIntroCutscene);
    t.Field("use_logicForModeSelection", &LevelManager::use_logicForModeSelection);
    t.Field("selectedMode", &LevelManager::selectedMode);
    t.Field("currentMode", &LevelManager::currentMode);
    t.Field("Mode", &LevelManager::Mode);
    t.Field("use_logicForLevelSelection", &LevelManager::use_logicForLevelSelection);
    t.Field("currentLevelIndex", &LevelManager::currentLevelIndex);
    t.Field("currentLevel", &LevelManager::currentLevel);
    t.Field("currentDestinations", &LevelManager::currentDestinations);
    t.Field("currentDestinationIndex", &LevelManager::currentDestinationIndex);
    t.Field("runtimeLocationPoint", &LevelManager::runtimeLocationPoint);
    t.Field("locationPoint", &LevelManager::locationPoint);
    t.Field("femaleMaterials", &LevelManager::femaleMaterials);
    t.Field("maleMaterials", &LevelManager::maleMaterials);
    t.Field("panel_dummyLoadingTime", &LevelManager::panel_dummyLoadingTime);
    t.Field("panel_dummyLoading", &LevelManager::panel_dummyLoading);
    t.Field("pausePanel_contentBx", &LevelManager::pausePanel_contentBx);
    t.Field("revivePanel_contentBx", &LevelManager::revivePanel_contentBx);
    t.Field("failPanel_contentBx", &LevelManager::failPanel_contentBx);
    t.Field("completePanel_contentBx", &LevelManager::completePanel_contentBx);
    t.Field("doublRreward", &LevelManager::doublRreward);
    t.Field("doubleRewardButton", &LevelManager::doubleRewardButton);

    t.Method("StartLevel", &LevelManager::StartLevel);
    t.Method("SelectLevel", &LevelManager::SelectLevel);
    t.Method("SelectRandomLevel", &LevelManager::SelectRandomLevel);
    t.Method("SelectNextDestination", &LevelManager::SelectNextDestination);
    t.Method("SetPatientPoint", &LevelManager::SetPatientPoint);
    t.Method("SetDestination", &LevelManager::SetDestination);
    t.Method("RemoveDestinations", &LevelManager::RemoveDestinations);
    // From here on the registered methods are defined in LevelOutcomes.cpp.
    t.Method("SetLevelComplete", &LevelManager::SetLevelComplete);
    t.Method("ShowFailPanel", &LevelManager::ShowFailPanel);
    t.Method("ShowPausePanel", &LevelManager::ShowPausePanel);
    t.Method("ResumeGame", &LevelManager::ResumeGame);
    t.Method("ShowRevivePanel", &LevelManager::ShowRevivePanel);
    t.Method("RevivePlayer_ShowAd", &LevelManager::RevivePlayer_ShowAd);
    t.Method("RevivePlayer_Gem", &LevelManager::RevivePlayer_Gem);
    t.Method("DoubleReward_ShowAd", &LevelManager::DoubleReward_ShowAd);
    t.Method("SkipLevel_ShowAd", &LevelManager::SkipLevel_ShowAd);
    t.Method("NextLevel", &LevelManager::NextLevel);
    t.Method("RestartGame", &LevelManager::RestartGame);
    t.Method("GoToHomeScene", &LevelManager::GoToHomeScene);
    t.Method("RevivePlayer_AdReward", &LevelManager::RevivePlayer_AdReward);
    t.Method("DoubleReward_AdReward", &LevelManager::DoubleReward_AdReward);
    t.Method("SkipLevel_AdReward", &LevelManager::SkipLevel_AdReward);
    t.Method("PayFare", &LevelManager::PayFare);
}

DP_COMPONENT(LevelManager);

} // namespace dp
