/*
 * Pairs a text name with each member of the gameplay, tutorial and dialogue records, so that the
 * references can be filled from the scene file by name. UI lists the three records as fields of
 * its own, and each Describe hands its members to the Fields object it is given. Nothing here
 * creates, shows or changes a widget.
 */
#include "core/GameplaySceneUi.h"
#include "ui_effects/CountingNumber.h"
#include "ui_effects/Notice.h"

namespace dp {

void GameplaySceneUi::Describe(Fields& f) {
    f("gameplayPanel", gameplayPanel);
    f("rccPanel", rccPanel);
    f("invectorPanel", invectorPanel);
    f("pausePanel", pausePanel);
    f("passPanel", passPanel);
    f("failPanel", failPanel);
    f("itemSelectionPanel", itemSelectionPanel);
    f("revivePanel", revivePanel);
    f("dialoguePanel", dialoguePanel);
    f("busyLoadingPanel", busyLoadingPanel);
    f("timerGObj", timerGObj);
    f("instructionBanner", instructionBanner);
    f("instructionBannerText", instructionBannerText);
    f("instructionPanel", instructionPanel);
    f("instructionsPanelText", instructionsPanelText);
    f("levelComplete_ContinueBtn", levelComplete_ContinueBtn);
    f("revivePanel_reviveBtn", revivePanel_reviveBtn);
    f("getInCarBtn", getInCarBtn);
    f("getOutCarBtn", getOutCarBtn);
    f("doorOpenBtn", doorOpenBtn);
    f("coinsText", coinsText);
    f("gemsText", gemsText);
    f("levelTimerText", levelTimerText);
    f("tutorialPanel", tutorialPanel);
    f("getInVehicle", getInVehicle);
    f("vehicleAccelerator", vehicleAccelerator);
    f("vehicleDeaccelerator", vehicleDeaccelerator);
    f("vehicleLeft", vehicleLeft);
    f("vehicleRight", vehicleRight);
    f("passPanelCash", passPanelCash);
    f("farePaidPanel", farePaidPanel);
    f("farePaidCash", farePaidCash);
}

// A name may repeat one from the gameplay record, as dialoguePanel does, because UI lists each
// record under a field of its own.
void TutotialUi::Describe(Fields& f) {
    f("dialoguePanel", dialoguePanel);
    f("dialogueNameText", dialogueNameText);
    f("dialogueText", dialogueText);
}

void DialogueUi::Describe(Fields& f) {
    f("speakerImage", speakerImage);
    f("speakerNameText", speakerNameText);
    f("dialogueText", dialogueText);
    f("nextButton", nextButton);
    f("skipButton", skipButton);
}

} // namespace dp
