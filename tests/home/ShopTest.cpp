/*
 * Takes the weapon shop through buying, selecting and scrolling, and checks the card, the strip,
 * the coins and the stored preferences after each step. InShop opens the garage, then the weapons
 * tab, and lets one frame pass; the tests rely on that order. Buying and selecting are two presses
 * of the same button, and each writes its own preference key. The list stops at its ends, where
 * the car carousel wraps.
 */
#include <string>
#include "home/HomeHarness.h"
#include "home/ShopManager.h"

namespace dp::test {
namespace {

const std::string Buy = kWeapons + "Card/Action";
// The object that carries ShopManager, written without a final slash because it is the target of
// call and print field.
const std::string View = "Canvas/ItemSelectionPanel/WeaponsView";

struct InShop : AtHome {
    InShop() {
        Click("Canvas/MainMenuPanel/GarageButton");
        Click("Canvas/ItemSelectionPanel/p_weapon");
        h.Do("frames 1"); // the shop starts
    }
    ShopManager& Shop() { return *ShopManager::instance; }
    // SelectIndex takes a step, not a position, so the distance from the current weapon is sent:
    // from 2 to 5 it is 3, from 2 to 0 it is -2.
    void Show(int index) {
        h.Do("call " + View + " ShopManager SelectIndex " + std::to_string(index - Shop().currentItemIndex));
    }
    std::string Button() { return Text(Buy + "/Label"); }
    bool Pressable() { return h.Ask("print field " + Buy + " Button interactable") == "true"; }
    void Arrow(const char* name) { Click(kWeapons + name); }
};

TEST(Shop, BuyingAWeaponSpendsCoinsAndMarksItOwnedWithoutSelectingIt) {
    InShop s;
    EXPECT_EQ(s.Text(kWeapons + "Card/Name"), "Pistol");
    EXPECT_EQ(s.Button(), "Selected") << "the free weapon is the one in use on a fresh install";
    EXPECT_EQ(s.Active(kWeapons + "Card/InUse"), "true");
    EXPECT_TRUE(s.Active("Showroom/Turntable/Pistol") == "true");
    s.Show(2); // SMG, 20000
    EXPECT_EQ(s.Text(kWeapons + "Card/Name"), "SMG");
    EXPECT_EQ(s.Button(), "20000 \n buy");
    EXPECT_EQ(s.h.Ask("print field " + Buy + " Image sprite"), "ui/btn_locked");
    EXPECT_EQ(s.h.Ask("print field " + kWeapons + "Card/Damage Slider value"), "55");
    s.Click(Buy);
    EXPECT_EQ(s.Record().coins, 80000);
    EXPECT_EQ(s.h.Ask("print pref SMG"), "1");
    // The purchase writes selectedWeapon, but the weapon in use is the one in SelectedPlayerIndex,
    // so the button goes to "Select" and a second press is needed.
    EXPECT_EQ(s.h.Ask("print pref selectedWeapon"), "2");
    EXPECT_EQ(s.h.Ask("print pref SelectedPlayerIndex"), "absent") << "buying does not select";
    EXPECT_EQ(s.Button(), "Select");
    EXPECT_EQ(s.Active(kWeapons + "Card/InUse"), "false");
    s.Click(Buy);
    EXPECT_EQ(s.h.Ask("print pref SelectedPlayerIndex"), "2");
    s.h.Do("frames 1");
    EXPECT_EQ(s.Button(), "Selected");
    EXPECT_EQ(s.Active(kWeapons + "Card/InUse"), "true");
    EXPECT_EQ(s.Active(kWeapons + "Strip/Content/2/InUse"), "true");
    EXPECT_EQ(s.Active(kWeapons + "Strip/Content/0/InUse"), "false");
    // Still 100000 - 20000: selecting an owned weapon costs nothing.
    EXPECT_EQ(s.Record().coins, 80000);
    // Selecting the free one never writes it as owned.
    s.Show(0);
    s.Click(Buy);
    EXPECT_EQ(s.h.Ask("print pref Pistol"), "absent");
    EXPECT_EQ(s.h.Ask("print pref SelectedPlayerIndex"), "0");
}

TEST(Shop, OneCoinTooFewLeavesTheButtonDeadAndPressingItChangesNothing) {
    InShop s;
    s.Show(5); // Sniper Rifle, 90000
    s.Record().coins = 89999;
    s.Shop().UpdateUi();
    EXPECT_FALSE(s.Pressable());
    EXPECT_EQ(s.Text(kWeapons + "Card/Shortfall"), "Need 1 more coins");
    EXPECT_EQ(s.Active(Buy + "/Coin"), "true");
    // Goes past the dead button to show that the handler refuses by itself when the coins fall
    // short.
    s.h.Do("call " + View + " ShopManager Select_BuyItem");
    EXPECT_EQ(s.Record().coins, 89999);
    EXPECT_EQ(s.h.Ask("print pref \"Sniper Rifle\""), "absent");
    s.Record().coins = 90000;
    s.Shop().UpdateUi();
    s.Click(Buy);
    EXPECT_EQ(s.Record().coins, 0);
}

TEST(Shop, ArrowsStopAtTheEndsAndQuickPressesStackTheScrollTarget) {
    InShop s;
    s.h.Do("frames 60"); // the opening ease to the left end is over
    s.Arrow("left");
    EXPECT_EQ(s.Shop().currentItemIndex, 0);
    EXPECT_FLOAT_EQ(s.Shop().targetPosition, 0.0f) << "no scroll at the first weapon";
    s.Arrow("right");
    s.h.Do("frames 6");
    const float during = s.Shop().currentScrollRect->horizontalNormalizedPosition;
    // The second press comes before the first ease is over. The ease starts again from where the
    // list is, but the target builds on the previous target: 0.25, then 0.5, then 0.75. Building
    // on the position would lose part of each quick press.
    s.Arrow("right");
    EXPECT_FLOAT_EQ(s.Shop().startPosition, during) << "a press mid-ease starts from where the list is";
    EXPECT_FLOAT_EQ(s.Shop().smoothScrollTimer, 0.0f);
    s.h.Do("frames 6");
    s.Arrow("right");
    EXPECT_FLOAT_EQ(s.Shop().targetPosition, 0.75f); // three presses of 0.25
    EXPECT_EQ(s.Shop().currentItemIndex, 3);
    s.h.Do("frames 46");
    EXPECT_FLOAT_EQ(s.Shop().currentScrollRect->horizontalNormalizedPosition, 0.75f);
    // From 3 this sends a step of 2. The target is kept afterwards, so the next check covers the
    // arrow alone.
    s.Show(5);
    const float target = s.Shop().targetPosition;
    s.Arrow("right");
    EXPECT_EQ(s.Shop().currentItemIndex, 5);
    EXPECT_FLOAT_EQ(s.Shop().targetPosition, target) << "no scroll at the last weapon";
    EXPECT_EQ(s.Text(kWeapons + "Card/Name"), "Sniper Rifle");
}

TEST(Shop, StepsPastEitherEndStayInTheListAndIndexButtonsTakeTheCurrentPicture) {
    InShop s;
    // 0 + 10 is held at the last index, 5, and then 5 - 10 at 0.
    s.h.Do("call " + View + " ShopManager SelectIndex 10");
    EXPECT_EQ(s.Shop().currentItemIndex, 5);
    s.h.Do("call " + View + " ShopManager SelectIndex -10");
    EXPECT_EQ(s.Shop().currentItemIndex, 0);
    const std::string strip = kWeapons + "Strip/Content/";
    s.Click(strip + "3");
    EXPECT_EQ(s.Shop().currentItemIndex, 3);
    EXPECT_EQ(s.h.Ask("print field " + strip + "3 Image sprite"), "ui/index_current");
    s.Click(strip + "1");
    EXPECT_EQ(s.h.Ask("print field " + strip + "3 Image sprite"), "ui/index_normal");
    EXPECT_EQ(s.h.Ask("print field " + strip + "1 Image sprite"), "ui/index_current");
    // Compared with the shop's own field, so a change of that colour does not break the test.
    EXPECT_EQ(s.h.Ask("print field " + strip + "1 Image color"),
              s.h.Ask("print field " + View + " ShopManager selectedColor"));
    EXPECT_EQ(s.Active("Showroom/Turntable/Revolver"), "true");
    EXPECT_EQ(s.Active("Showroom/Turntable/Shotgun"), "false");
}

TEST(Shop, TheStoredSelectionIsWhereTheShopOpensNextTime) {
    InShop s;
    s.Show(1);
    // With the list emptied, the preference set below is what makes the Revolver owned, and the
    // press on Buy selects it instead of buying it.
    s.Record().unlockedWeapons.clear();
    Prefs::SetInt("Revolver", 1); // owned by an earlier purchase
    s.Shop().UpdateUi();
    s.Click(Buy);
    // Loading the scene again means the index must come from the preferences. Shop() looks the
    // instance up at each call, so the checks below read the new shop.
    s.h.Do("load home");
    s.h.Do("run 7");
    s.Click("Canvas/MainMenuPanel/GarageButton");
    s.Click("Canvas/ItemSelectionPanel/p_weapon");
    s.h.Do("frames 1");
    EXPECT_EQ(s.Shop().currentItemIndex, 1);
    EXPECT_EQ(s.Button(), "Selected");
}

} // namespace
} // namespace dp::test
