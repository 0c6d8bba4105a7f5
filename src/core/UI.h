#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Widgets.h"

namespace dp {

class CountingNumber;
class Notice;
class SelectionMarks;

// Panel-group records: references to one screen's objects, filled in the scene file.
using Panel = Ref<GameObject>;

struct SplashSceneUi {
    Panel companyPanel;
    Panel splashPanel;
    Panel privacyPanel;
    Panel dummyLoadingPanel;
    void Describe(Fields& f);
};

struct MainMenuSceneUi {
    Panel mainMenuPanel;
    Panel itemSelectionPanel;
    Panel modeSelectionPanel;
    Panel challengeSelectionPanel;
    Panel levelSelectionPanel;
    Panel settingsPanel;
    Panel iapSelectionPanel;
    Panel quitPanel;
    Panel dailyRewardPanel;
    Panel comingSoonPanel;
    Panel backBtnTopBar;
    Ref<Label> coinsText;
    Ref<Label> gemsText;
    Ref<Label> panelTitleText;
    void Describe(Fields& f);
};

struct ItemSelectionUi {
    Ref<Image> currentItemIndexImage;
    Ref<Slider> itemSpecs_healthSlider;
    Ref<Slider> itemSpecs_damageSlider;
    PictureList itemSelectBuyBtnSprites;
    PictureList itemIndexBtnSprites;
    Ref<Button> itemAdBuyBtn;
    Ref<Button> itemSelectBuyBtn;
    Ref<Button> characterSelectBtn;
    Ref<Button> sWeaponSelectBtn;
    Ref<Button> pWeaponSelectBtn;
    Ref<Label> itemNameText;
    Ref<Label> itemPriceText;
    Ref<Label> itemSelectBuyBtnText;
    Ref<Label> itemBuyWithAdBtnText;
    Ref<GameObject> itemSelectBuyBtnCoin; // the coin on the action button, up while it offers a purchase
    Ref<Label> itemShortfallText;         // how many coins a price the player cannot pay is short by
    Ref<SelectionMarks> itemSelectionMarks;
    void Describe(Fields& f);
};

struct GameplaySceneUi {
    Panel gameplayPanel;
    Panel rccPanel;
    Panel invectorPanel;
    Panel pausePanel;
    Panel passPanel;
    Panel failPanel;
    Panel itemSelectionPanel;
    Panel revivePanel;
    Panel dialoguePanel;
    Panel busyLoadingPanel;
    Panel timerGObj;
    Panel instructionBanner;
    Ref<Label> instructionBannerText;
    Panel instructionPanel;
    Ref<Label> instructionsPanelText;
    Ref<Button> levelComplete_ContinueBtn;
    Ref<Button> revivePanel_reviveBtn;
    Ref<Button> getInCarBtn;
    Ref<Button> getOutCarBtn;
    Ref<Button> doorOpenBtn;
    Ref<Label> coinsText;
    Ref<Label> gemsText;
    Ref<Label> levelTimerText;
    Panel tutorialPanel;
    Panel getInVehicle;
    Panel vehicleAccelerator;
    Panel vehicleDeaccelerator;
    Panel vehicleLeft;
    Panel vehicleRight;
    Ref<CountingNumber> passPanelCash; // what the level paid
    Ref<Notice> farePaidPanel;         // an open-world fare, shown as it is paid
    Ref<CountingNumber> farePaidCash;
    void Describe(Fields& f);
};

struct LoadingUi {
    Panel loadingPanel;
    Ref<Label> loadingPanelLoadingPercent;
    Ref<Label> loadingPanelLoadingDetails;
    Ref<Image> fillImage;
    void Describe(Fields& f);
};

struct CommonForAllScenesUi {
    Panel internetReachabilityPanel;
    Panel feedbackPanel;
    Ref<Label> coinsText;
    Ref<Label> gemsText;
    Ref<TextInput> feedbackText;
    Ref<Button> feedbackPanelSubmitBtn;
    void Describe(Fields& f);
};

struct IAPUi {
    Ref<Button> buyBtn;
    Ref<Label> buyBtnText;
    PictureList iapIndexBtnSprites;
    void Describe(Fields& f);
};

struct TutotialUi {
    Panel dialoguePanel;
    Ref<Label> dialogueNameText;
    Ref<Label> dialogueText;
    void Describe(Fields& f);
};

struct DailyRewardUi {
    Ref<Label> currentRewardText;
    Ref<Label> nextRewardTimeText;
    Ref<Button> rewardClaimBtn;
    Ref<Label> coinsText; // the coins the claims go to
    void Describe(Fields& f);
};

struct DialogueUi {
    Ref<Image> speakerImage;
    Ref<Label> speakerNameText;
    Ref<Label> dialogueText;
    Ref<Button> nextButton;
    Ref<Button> skipButton;
    void Describe(Fields& f);
};

// Each scene's panel registry: controllers reach every widget of their scene through it.
class UI : public Component {
public:
    SplashSceneUi splashUi;
    MainMenuSceneUi mainMenuUi;
    ItemSelectionUi itemSelectionUi;
    GameplaySceneUi gameplaySceneUi;
    LoadingUi loadingUi;
    CommonForAllScenesUi commonForAllScenesUi;
    IAPUi iapUi;
    TutotialUi tutotialUi;
    DailyRewardUi dailyRewardUi;
    DialogueUi dialogueUi;

    static void Describe(TypeInfo<UI>& t);
};

// Shows or hides a panel when it is wired; unwired panels are skipped.
inline void SetPanel(const Panel& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

} // namespace dp
