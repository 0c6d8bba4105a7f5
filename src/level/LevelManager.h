#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "core/UI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"
#include "platform/graphics/Material.h"

namespace dp {

class MinimapRoute;
class GameplaySceneManager;

struct DestinationData {
    Ref<GameObject> destinationPoint;
    std::string destinationObjectives; // shown in the instruction banner; empty shows none
    glm::vec3 position{0.0f};          // where the location marker goes
    glm::vec3 rotation{0.0f};          // degrees the marker is turned by
    Hook<> destinationEvent;
    void Describe(Fields& f);
};

struct LevelsData {
    Ref<GameObject> levelPrefab;
    float completionTime = 0.0f; // seconds
    int32_t reward = 0;
    Hook<> onLevelStart;
    Hook<> onLevelComplete;
    Ref<GameObject> startPoint;
    std::vector<DestinationData> destinations;
    void Describe(Fields& f);
};

struct ModesData {
    std::string modeName;
    Ref<GameObject> modeGObj;
    bool has_levels = false;
    std::vector<LevelsData> levels;
    void Describe(Fields& f);
};

// The gameplay scene's catalogue of modes, levels and destinations; picks what the home scene chose, moves
// the route target from destination to destination, and ends or interrupts the run (LevelOutcomes.cpp).
class LevelManager : public Component {
public:
    Ref<MinimapRoute> minimapRoutes;
    Ref<GameplaySceneManager> gameplaySceneManager;
    Ref<UI> uiManager;
    Ref<GameObject> gameStoryIntroCutscene;
    bool use_logicForModeSelection = true;
    std::string selectedMode;
    ModesData currentMode;
    std::vector<ModesData> Mode;
    bool use_logicForLevelSelection = true;
    int32_t currentLevelIndex = 0;
    LevelsData currentLevel;
    std::vector<DestinationData> currentDestinations;
    int32_t currentDestinationIndex = -1;
    Ref<GameObject> runtimeLocationPoint;
    Ref<GameObject> locationPoint;
    std::vector<Material> femaleMaterials;
    std::vector<Material> maleMaterials;
    int32_t panel_dummyLoadingTime = 0; // seconds of real time
    Ref<GameObject> panel_dummyLoading;
    Ref<GameObject> pausePanel_contentBx;
    Ref<GameObject> revivePanel_contentBx;
    Ref<GameObject> failPanel_contentBx;
    Ref<GameObject> completePanel_contentBx;
    Ref<GameObject> doublRreward;
    Ref<GameObject> doubleRewardButton; // hidden once the double reward has been paid

    // Selection and destinations.
    void StartLevel();
    void SelectLevel();
    void SelectRandomLevel();
    void SelectNextDestination();
    void SetPatientPoint();
    void SetDestination(GameObject* point);
    void RemoveDestinations();

    // Outcomes.
    void SetLevelComplete();
    void ShowFailPanel();
    void ShowPausePanel();
    void ResumeGame();
    void ShowRevivePanel();
    void RevivePlayer_ShowAd();
    void RevivePlayer_Gem();
    void DoubleReward_ShowAd();
    void SkipLevel_ShowAd();
    void NextLevel();
    void RestartGame();
    void GoToHomeScene();
    void RevivePlayer_AdReward();
    void DoubleReward_AdReward();
    void SkipLevel_AdReward();
    // Credits an open-world fare and shows what it paid; PayFare pays the level's reward.
    void PayFareOf(int32_t fare);
    void PayFare();

    // The level index that follows `index` in the current mode: after the last level play wraps round to
    // the mode's first, so the next run always finds a level.
    int32_t FollowingLevelIndex(int32_t index) const;
    // The scene's countdown runs out no more; nothing to stop outside the gameplay scene.
    static void StopCountdown();

    static void Describe(TypeInfo<LevelManager>& t);

protected:
    void OnStart() override;

private:
    void SelectMode();
    // Picks the level at the index in use; false when the mode has no such level.
    bool TakeLevel();
    void StartCountdown();
    void PlaceMarker();
    enum class LevelEnd { Pass, Fail };
    // The advertisement interlude, then `then`; with `restoresButtons` the buttons it hid come back after it,
    // for a panel that stays up (an offer the player may leave without a reward).
    Routine AfterInterlude(std::function<void()> then, bool restoresButtons = false);
    void OfferRewarded(void (LevelManager::*reward)(), const Ref<GameObject>& offeredBy);
    static Ref<GameObject> Pressed();
    bool StartInterlude();
    void EndInterlude();
    Routine LevelEndRoutine(LevelEnd end, float delay);
    void OpenPassPanel();
    void RecordPass();
    void OpenFailPanel();
    bool TimeTrail() const;
    // Marks the level ended and stops its countdown; false, with a warning naming `outcome`, the second time.
    bool EndOnce(const char* outcome);
    bool levelEnded = false;       // passed or failed: its panel is open or on its way
    bool doubleRewardPaid = false; // at most once a level
    int64_t cashPaid = 0;          // by this level's pass and its double reward
};

} // namespace dp
