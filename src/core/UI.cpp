#include "core/UI.h"
#include "ui_effects/CountingNumber.h"
#include "ui_effects/Notice.h"
#include "ui_effects/SelectionMarks.h"

namespace dp {

void SplashSceneUi::Describe(Fields& f) {
    f("companyPanel", companyPanel);
    f("splashPanel", splashPanel);
    f("privacyPanel", privacyPanel);
    f("dummyLoadingPanel", dummyLoadingPanel);
}

void MainMenuSceneUi::Describe(Fields& f) {
    f("mainMenuPanel", mainMenuPanel);
    f("itemSelectionPanel", itemSelectionPanel);
    f("modeSelectionPanel", modeSelectionPanel);
    f("challengeSelectionPanel", challengeSelectionPanel);
    f("levelSelectionPanel", levelSelectionPanel);
    f("settingsPanel", settingsPanel);
    f("iapSelectionPanel", iapSelectionPanel);
    f("quitPanel", quitPanel);
    f("dailyRewardPanel", dailyRewardPanel);
    f("comingSoonPanel", comingSoonPanel);
    f("backBtnTopBar", backBtnTopBar);
    f("coinsText", coinsText);
    f("gemsText", gemsText);
    f("panelTitleText", panelTitleText);
}

void ItemSelectionUi::Describe(Fields& f) {
    f("currentItemIndexImage", currentItemIndexImage);
    f("itemSpecs_healthSlider", itemSpecs_healthSlider);
    f("itemSpecs_damageSlider", itemSpecs_damageSlider);
    f("itemSelectBuyBtnSprites", itemSelectBuyBtnSprites);
    f("itemIndexBtnSprites", itemIndexBtnSprites);
    f("itemAdBuyBtn", itemAdBuyBtn);
    f("itemSelectBuyBtn", itemSelectBuyBtn);
    f("characterSelectBtn", characterSelectBtn);
    f("sWeaponSelectBtn", sWeaponSelectBtn);
    f("pWeaponSelectBtn", pWeaponSelectBtn);
    f("itemNameText", itemNameText);
    f("itemPriceText", itemPriceText);
    f("itemSelectBuyBtnText", itemSelectBuyBtnText);
    f("itemBuyWithAdBtnText", itemBuyWithAdBtnText);
    f("itemSelectBuyBtnCoin", itemSelectBuyBtnCoin);
    f("itemShortfallText", itemShortfallText);
    f("itemSelectionMarks", itemSelectionMarks);
}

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

void LoadingUi::Describe(Fields& f) {
    f("loadingPanel", loadingPanel);
    f("loadingPanelLoadingPercent", loadingPanelLoadingPercent);
    f("loadingPanelLoadingDetails", loadingPanelLoadingDetails);
    f("fillImage", fillImage);
}

void CommonForAllScenesUi::Describe(Fields& f) {
    f("internetReachabilityPanel", internetReachabilityPanel);
    f("feedbackPanel", feedbackPanel);
    f("coinsText", coinsText);
    f("gemsText", gemsText);
    f("feedbackText", feedbackText);
    f("feedbackPanelSubmitBtn", feedbackPanelSubmitBtn);
}

void IAPUi::Describe(Fields& f) {
    f("buyBtn", buyBtn);
    f("buyBtnText", buyBtnText);
    f("iapIndexBtnSprites", iapIndexBtnSprites);
}

void TutotialUi::Describe(Fields& f) {
    f("dialoguePanel", dialoguePanel);
    f("dialogueNameText", dialogueNameText);
    f("dialogueText", dialogueText);
}

void DailyRewardUi::Describe(Fields& f) {
    f("currentRewardText", currentRewardText);
    f("nextRewardTimeText", nextRewardTimeText);
    f("rewardClaimBtn", rewardClaimBtn);
    f("coinsText", coinsText);
}

void DialogueUi::Describe(Fields& f) {
    f("speakerImage", speakerImage);
    f("speakerNameText", speakerNameText);
    f("dialogueText", dialogueText);
    f("nextButton", nextButton);
    f("skipButton", skipButton);
}

void UI::Describe(TypeInfo<UI>& t) {
    t.Field("splashUi", &UI::splashUi);
    t.Field("mainMenuUi", &UI::mainMenuUi);
    t.Field("itemSelectionUi", &UI::itemSelectionUi);
    t.Field("gameplaySceneUi", &UI::gameplaySceneUi);
    t.Field("loadingUi", &UI::loadingUi);
    t.Field("commonForAllScenesUi", &UI::commonForAllScenesUi);
    t.Field("iapUi", &UI::iapUi);
    t.Field("tutotialUi", &UI::tutotialUi);
    t.Field("dailyRewardUi", &UI::dailyRewardUi);
    t.Field("dialogueUi", &UI::dialogueUi);
}

DP_COMPONENT(UI);

} // namespace dp
