/*
 * Names the members of the four home-scene records for the scene file: main menu, item picker,
 * shop and daily reward. UI holds one of each and lists them as its own fields, so a controller
 * reaches a widget through UI and then the record. A member added to a struct in HomeSceneUi.h
 * stays unlisted until it gets a line here.
 */
#include "core/HomeSceneUi.h"
#include "ui_effects/SelectionMarks.h"

namespace dp {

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

// The itemSelectionMarks line is why SelectionMarks.h is included above: the header only declares
// that class.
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

void IAPUi::Describe(Fields& f) {
    f("buyBtn", buyBtn);
    f("buyBtnText", buyBtnText);
    f("iapIndexBtnSprites", iapIndexBtnSprites);
}

// This coinsText is a separate reference from the main menu's, so each has to be wired in the
// scene file by itself.
void DailyRewardUi::Describe(Fields& f) {
    f("currentRewardText", currentRewardText);
    f("nextRewardTimeText", nextRewardTimeText);
    f("rewardClaimBtn", rewardClaimBtn);
    f("coinsText", coinsText);
}

} // namespace dp
