#pragma once
#include "core/Panel.h"

namespace dp {

class SelectionMarks;

// The home scene's screens: the main menu, the item and shop pickers, the daily reward.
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

struct IAPUi {
    Ref<Button> buyBtn;
    Ref<Label> buyBtnText;
    PictureList iapIndexBtnSprites;
    void Describe(Fields& f);
};

struct DailyRewardUi {
    Ref<Label> currentRewardText;
    Ref<Label> nextRewardTimeText;
    Ref<Button> rewardClaimBtn;
    Ref<Label> coinsText; // the coins the claims go to
    void Describe(Fields& f);
};

} // namespace dp
