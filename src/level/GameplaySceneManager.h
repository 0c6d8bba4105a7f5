#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/UI.h"
#include "level/Ride.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/graphics/Material.h"
#include "platform/packages/VehicleSettings.h"

namespace dp {

class ClothingRenderer;
class Graphic;
class LevelManager;
class VirtualCamera;

// The gameplay scene's controller for what is not the level itself: the countdown and its read-out, the
// instruction banner and panel, the loading hand-over, the in-game item selection view and the passengers'
// clothing picks.
class GameplaySceneManager : public Component {
public:
    static inline Ref<GameplaySceneManager> instance;
    Ref<LevelManager> levelManager;
    Ref<UI> uiManager;
    Ref<Component> rccPlayerScript; // the vehicle player manager; nothing here calls it
    Ref<GameObject> cityEnv;
    Ref<GameObject> cam4cinemachine;
    Ref<VirtualCamera> itemSelectionCamera;
    Ref<GameObject> currentPlayer;
    Ref<GameObject> playerParent;
    Ride ride; // booked by the level's planner, reported on by the taxi
    float maxTime = 0.0f;
    float currentTime = 0.0f;
    int32_t vehicleExitCount = 0;
    int32_t vehicleEnterCount = 0;
    bool is_inGameplay = false;
    bool is_timeUp = false;
    bool check_countDown = false;
    bool can_startLevelTimer = false;
    int32_t coinValue = 0;
    RoutineHandle instructionsPanelCoroutine;
    RoutineHandle instructionsBannerCoroutine;
    std::vector<Material> femaleTopMaterials;
    std::vector<Material> femaleBottomMaterials;
    std::vector<Material> maleTopMaterials;
    std::vector<Material> maleBottomMaterials;
    Material currentFemaleTopMaterial;
    Material currentFemaleBottomMaterial;
    Material currentMaleTopMaterial;
    Material currentMaleBottomMaterial;
    // While a cutscene's bars show, the gameplay HUD is out of the way and comes back as it was after: the
    // controls' canvas is switched off whole, and these pieces of the panels' canvas (all but the pause
    // button, which stays reachable) are neither drawn nor pressable, whatever the game shows or hides
    // there meanwhile.
    Ref<GameObject> hudCanvas;
    std::vector<Ref<GameObject>> hudPieces;

    // Puts one of this run's picks on a figure's clothing; a figure without that renderer is left as it is.
    static void Dress(const Ref<ClothingRenderer>& renderer, const Material& material);
    void SetSessionTime(float seconds);
    void UpdateTime(const std::string& text);
    void ShowRevivePanel();
    void CloseRevivePanel();
    void RevivePlayer();
    void ShowInstructionBanner(const std::string& text);
    void HideInstructionBanner();
    void ShowInstructionPanel(const std::string& text);
    void HideInstructions();
    void ShowLoadingPanel();
    void ShowItemSelectionPanel();
    void HideItemSelectionPanel();
    void SetTutorialPassed();
    // HOW TO PLAY: the controls of the device in use and the goal of a ride. The level waits while it shows;
    // opened from the pause panel it goes back there when closed, else closing it starts play.
    void ShowHowToPlay();
    void CloseHowToPlay();
    bool HowToPlayShowing() const;
    // Shown by itself on the first play (the story's first level, or the open world) until the player has
    // closed it once (kept in the record).
    bool HowToPlayDue(const std::string& mode, int32_t levelIndex) const;
    // The controls' text: the keys, or on touch the on-screen buttons the settings' steering shows.
    static std::string ControlsText(bool touch, VehicleSettings::MobileController steering);
    void SetGameStoryIntroCutscenePlayed();
    void CheckInternetReachability();
    void SubmitFeedback();
    // Text for a URL query: spaces as "%20", reserved characters percent-encoded.
    static std::string EscapeURL(const std::string& text);

    // The read-out of `seconds` left, "MM:SS", never below 00:00.
    static std::string TimeText(float seconds);

    static void Describe(TypeInfo<GameplaySceneManager>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    // Hides part of the screen by its graphics alone, leaving every object as the game switched it; lifted,
    // the graphics it switched off are on again.
    struct Veil {
        std::vector<Ref<Graphic>> covered;
        bool on = false;
        void Cover(const GameObject* root);
        void Lift();
    };
    // Once a frame, before drawing: the HUD gives way to the cutscene bars, and the bars to an outcome panel.
    void FitHudToCutscene();
    Veil hudVeil;
    Veil barsVeil;
    bool hudCanvasHidden = false;
    void TickCountdown();
    void TypeInto(const Ref<Label>& label, const std::string& text, void (GameplaySceneManager::*onDone)());
    int loadingPanelListener = 0;
    bool howToPlayOverPause = false;
};

} // namespace dp
