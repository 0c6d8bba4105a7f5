/*
 * Holds the scene-hierarchy paths by which the bot's steps name the panels, buttons and labels
 * they use. A step hands one to BotScreen, which looks the object up afresh whenever it checks,
 * reads or taps, so a scene change between two steps leaves no stale pointer behind. The strings
 * are resolved only at run time: after an object is renamed or moved in a scene the code still
 * compiles, but the step no longer finds its control. As constexpr pointers to literals they stay
 * valid for lambdas that run long after the plan was built.
 */
#pragma once

namespace dp {

// Where the screens the bot plays on keep what it looks at and taps.
struct BotPaths {
    // Splash.
    static constexpr const char* kCompany = "Canvas/CompanyPanel";
    static constexpr const char* kAccept = "Canvas/PrivacyPanel/Window/AcceptButton";
    // InScene treats a scene as ready only while this is hidden, so a panel already active beneath
    // it does not count yet.
    static constexpr const char* kLoading = "Canvas/LoadingPanel";
    // The advertising's own canvas, kept across scenes.
    static constexpr const char* kConsentError = "Ads/AdsCanvas/ConsentErrorPopup";
    static constexpr const char* kConsentErrorText = "Ads/AdsCanvas/ConsentErrorPopup/Window/Message";
    static constexpr const char* kConsentErrorOk = "Ads/AdsCanvas/ConsentErrorPopup/Window/CloseButton";
    // Home.
    static constexpr const char* kMainMenu = "Canvas/MainMenuPanel";
    static constexpr const char* kPlay = "Canvas/MainMenuPanel/PlayButton";
    // Coming home from a level or the open world is recognised by this panel, not by kMainMenu,
    // which is why HomeErrands and Quit tap kBack first.
    static constexpr const char* kModes = "Canvas/ModeSelectionPanel";
    static constexpr const char* kStoryMode = "Canvas/ModeSelectionPanel/story mode";
    static constexpr const char* kOpenWorld = "Canvas/ModeSelectionPanel/open world mode";
    // Story mode and the open world both lead to this button, so one path serves after either
    // choice.
    static constexpr const char* kFreeRide = "Canvas/ChallengeSelectionPanel/free ride";
    static constexpr const char* kTimeTrail = "Canvas/ChallengeSelectionPanel/time trail";
    // The slash at the end lets the index be appended directly. It counts from 0, so the
    // campaign's "level 1" is kLevels + "0", the same button as kFirstLevel.
    static constexpr const char* kLevels = "Canvas/LevelSelectionPanel/Levels/"; // then the level's index
    static constexpr const char* kFirstLevel = "Canvas/LevelSelectionPanel/Levels/0";
    // One button shared by several panels: it leaves the mode panel and the garage alike, so where
    // it leads depends on what is open.
    static constexpr const char* kBack = "Canvas/TopBar/BackButton";
    // Despite the constant's name this is read into tally.cash; kGoldCoins is what goes into
    // tally.coins.
    static constexpr const char* kCoins = "Canvas/TopBar/Cash/Amount"; // the cash ("totalCash")
    static constexpr const char* kGoldCoins = "Canvas/TopBar/Coins/Amount";
    static constexpr const char* kDailyReward = "Canvas/MainMenuPanel/DailyRewardButton";
    static constexpr const char* kRewardToday = "Canvas/DailyRewardPanel/Window/CurrentReward";
    static constexpr const char* kClaim = "Canvas/DailyRewardPanel/Window/ClaimButton";
    static constexpr const char* kRewardClose = "Canvas/DailyRewardPanel/Window/CloseButton";
    static constexpr const char* kGarage = "Canvas/MainMenuPanel/GarageButton";
    static constexpr const char* kNextCar = "Canvas/ItemSelectionPanel/CarsView/Next";
    static constexpr const char* kPreviousCar = "Canvas/ItemSelectionPanel/CarsView/Previous";
    static constexpr const char* kWeaponsTab = "Canvas/ItemSelectionPanel/p_weapon";
    static constexpr const char* kNextWeapon = "Canvas/ItemSelectionPanel/WeaponsView/right";
    static constexpr const char* kSettings = "Canvas/MainMenuPanel/SettingsButton";
    static constexpr const char* kVibration = "Canvas/SettingsPanel/Window/vibration";
    static constexpr const char* kSettingsBack = "Canvas/SettingsPanel/Window/BackButton";
    static constexpr const char* kCarPrice = "Canvas/ItemSelectionPanel/CarsView/Card/Price";
    // The same button buys a car and then selects it, so its label, below, has to be read to know
    // which a tap would do.
    static constexpr const char* kCarAction = "Canvas/ItemSelectionPanel/CarsView/Card/Action";
    static constexpr const char* kCarActionLabel = "Canvas/ItemSelectionPanel/CarsView/Card/Action/Label";
    static constexpr const char* kQuit = "Canvas/MainMenuPanel/QuitButton";
    static constexpr const char* kQuitYes = "Canvas/QuitPanel/Window/YesButton";
    // Gameplay.
    static constexpr const char* kGameplay = "Canvas/GameplayPanels/GameplayPanel";
    static constexpr const char* kPause = "Canvas/GameplayPanels/GameplayPanel/PauseButton";
    static constexpr const char* kPauseHome = "Canvas/GameplayPanels/PausePanel/Window/Buttons/HomeButton";
    static constexpr const char* kHowToPlay = "Canvas/GameplayPanels/TutorialPanel";
    static constexpr const char* kHowToPlayControls = "Canvas/GameplayPanels/TutorialPanel/Window/Controls";
    static constexpr const char* kHowToPlayDrive = "Canvas/GameplayPanels/TutorialPanel/Window/PlayButton";
    static constexpr const char* kDialogue = "Canvas/GameplayPanels/DialoguePanel";
    static constexpr const char* kDialogueName = "Canvas/GameplayPanels/DialoguePanel/Name";
    static constexpr const char* kDialogueText = "Canvas/GameplayPanels/DialoguePanel/Text";
    static constexpr const char* kDialogueNext = "Canvas/GameplayPanels/DialoguePanel/NextButton";
    static constexpr const char* kGetIn = "ControlsCanvas/CharacterControls/GetInCarButton";
    static constexpr const char* kGetOut = "ControlsCanvas/CarControls/GetOutCarButton";
    static constexpr const char* kDoor = "Canvas/GameplayPanels/DoorButton";
    static constexpr const char* kKeypad = "Canvas/GameplayPanels/KeypadPanel";
    static constexpr const char* kKeypadEntry = "Canvas/GameplayPanels/KeypadPanel/Entry";
    static constexpr const char* kBusy = "Canvas/BusyPanel";
    // StoryLevel waits for this container rather than for the whole panel, because its next step
    // taps one of the buttons inside.
    static constexpr const char* kPassButtons = "Canvas/GameplayPanels/PassPanel/Window/Buttons";
    static constexpr const char* kPassReward = "Canvas/GameplayPanels/PassPanel/Window/Reward";
    static constexpr const char* kDoubleReward =
        "Canvas/GameplayPanels/PassPanel/Window/Buttons/DoubleRewardButton";
    static constexpr const char* kFail = "Canvas/GameplayPanels/FailPanel";
    static constexpr const char* kRevive = "Canvas/GameplayPanels/RevivePanel";
    static constexpr const char* kPassHome = "Canvas/GameplayPanels/PassPanel/Window/Buttons/HomeButton";
    static constexpr const char* kNextLevel = "Canvas/GameplayPanels/PassPanel/Window/Buttons/NextButton";
};

} // namespace dp
