#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>
#include "core/UI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class VehicleSettings;
class VirtualCamera;

// The home scene's controller: switches the menu panels, stores the player's choice of mode, challenge and
// level in the game record, marks the level buttons, shows advertisements at fixed points of the navigation
// and starts play through the scene loader (HomeChoices.cpp holds the choices).
class HomeSceneManager : public Component {
public:
    VehicleSettings* rccSettings = nullptr; // the vehicle package's one settings asset, taken when created
    Ref<UI> uiManager;
    static inline Ref<HomeSceneManager> instance;
    Ref<VirtualCamera> characterCam;
    Ref<VirtualCamera> weaponCam;
    std::vector<Ref<GameObject>> levels_button_container;
    static inline int32_t currentLevelNo = 0;
    int32_t unlockedLevelNo = 0;

    // Panels.
    void ShowMainMenuPanel();
    void ShowModeSelectionPanel();
    void ShowChallengeSelectionPanel();
    void ShowLevelSelectionPanel();
    void ShowItemSelectionPanel();
    void ShowIAPSelectionPanel();
    void ShowSettingsPanel();
    void ShowQuitPanel();
    void ShowDailyRewardPanel();
    void ShowCommingSoonPanel();
    // Asked for by the scene loader when a scene change starts here.
    void ShowLoadingPanel();
    void GoBack();

    // Choices.
    void SelectMode();
    void SelectChallenge();
    void SelectLevel();
    void PlayGame();
    void Select_BuyItem();
    void SelectItemIndex();
    void SelectIAPCatalog();
    void IAPPurchase();
    void MoreGamesURL();
    void RateUsURL();
    void GetCoins_ShowAd();
    void GetCoins_AdReward();
    void OnQuitPanelQuerie(bool quit);
    void CheckForDailyRewardPanel();

    // Level buttons.
    void UnlockPlayedLevels();
    void LevelCompletedLayer(int32_t index, bool on);
    void LevelLockedLayer(int32_t index, bool unlocked);

    static constexpr int32_t kGetCoinsReward = 100;
    static void Describe(TypeInfo<HomeSceneManager>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    using PanelField = Panel MainMenuSceneUi::*;
    // Shows and hides panels of the main menu group (unwired ones skipped), then sets the title when given.
    void SwitchPanels(std::initializer_list<PanelField> shown, std::initializer_list<PanelField> hidden,
                      const char* title);
    bool IsShown(PanelField panel) const;
    void SetCameras(int32_t character, int32_t weapon);
    void SwitchOnTouchControls();
    int firstTouchListener = 0;
    int loadingPanelListener = 0;
};

} // namespace dp
