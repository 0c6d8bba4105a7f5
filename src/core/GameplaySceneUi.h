/*
 * Groups the references that controllers use to reach the gameplay scene's widgets, with no logic
 * of its own. A Panel is a whole object that SetPanel can show or hide, while a Ref to a Label,
 * Button or Image reaches one control. A new member also needs a line in the matching Describe in
 * GameplaySceneUi.cpp, or it is not listed for the scene file.
 */
#pragma once
#include "core/Panel.h"

namespace dp {

// Declared only, since the records hold them through Ref; GameplaySceneUi.cpp includes the full
// types before it describes those members.
class CountingNumber;
class Notice;

// The gameplay scene's screens: the driving and on-foot controls, the level's panels, the dialogue.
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

struct TutotialUi {
    Panel dialoguePanel;
    Ref<Label> dialogueNameText;
    Ref<Label> dialogueText;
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

} // namespace dp
