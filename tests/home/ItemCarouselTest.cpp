/*
 * Plays the car carousel of the home scene as a player would and reads back what the scene, the
 * preferences and the saved record then hold. Most tests start from InGarage, which opens the
 * garage panel, then press buttons by scene path or set the index directly. What a car shows
 * depends on two stores, the record (coins, owned names, its own index) and the preferences (one
 * key per bought item, plus the stored selection), and the tests change either one to reach a
 * case. After a direct write to the record they redraw with UpdateUi or ShowItem before reading
 * labels.
 */
#include <limits>
#include <string>
#include "home/HomeHarness.h"
#include "home/ItemSelection.h"
#include "home/ShopManager.h"

namespace dp::test {
namespace {

// kCars already ends in a slash, so child paths are joined without one; the tab test cuts that
// last character off to name the view itself.
const std::string Action = kCars + "Card/Action";

// The panel check is an EXPECT because a fatal ASSERT cannot be used in a constructor. A panel
// that fails to open is reported, but the test body still runs, so read that first failure before
// the later ones.
struct InGarage : AtHome {
    InGarage() {
        Click("Canvas/MainMenuPanel/GarageButton");
        EXPECT_EQ(Active("Canvas/ItemSelectionPanel"), "true");
    }
    // Looked up at each call and followed without a null check, so the home scene must be loaded
    // with its carousel in place.
    ItemSelection& Carousel() { return *ItemSelection::instance; }
    // Jumps to a car without going through the arrows or the strip. The index is not checked here,
    // and ShowItem is what brings the card and the model in line with it.
    void Show(int index) {
        Carousel().currentItemIndex = index;
        Carousel().ShowItem();
    }
    std::string Button() { return Text(Action + "/Label"); }
    // Any answer but the exact text "true" counts as not pressable.
    bool Pressable() { return h.Ask("print field " + Action + " Button interactable") == "true"; }
    std::string Picture() { return h.Ask("print field " + Action + " Image sprite"); }
    bool ModelShown(const std::string& model) { return Active("Showroom/Turntable/" + model) == "true"; }
    // Reads the enabled flag of the Image itself, not whether its object is active, which is what
    // Active answers. The path must exist and carry an Image, since both pointers are followed
    // unchecked.
    static bool PictureOn(const std::string& path) {
        return Engine::Get().FindPath(path)->GetComponent<Image>()->enabled();
    }
};

TEST(ItemCarousel, AFreshInstallShowsTheFreeFirstCarAsTheOneToPlayWith) {
    InGarage g;
    EXPECT_EQ(g.Text("Canvas/TopBar/Title"), "Item Selection");
    EXPECT_EQ(g.Carousel().currentItemIndex, 0);
    EXPECT_TRUE(g.ModelShown("Taxi"));
    EXPECT_FALSE(g.ModelShown("CityHatch"));
    // The free first car is the one in use: its card names it, marks it and says so on its button.
    EXPECT_EQ(g.Text(kCars + "Card/Name"), "Taxi");
    EXPECT_EQ(g.Active(kCars + "Card/InUse"), "true");
    EXPECT_EQ(g.Active(kCars + "Strip/Content/0/InUse"), "true");
    EXPECT_EQ(g.Button(), "Selected");
    EXPECT_EQ(g.Picture(), "ui/btn_play");
    EXPECT_EQ(g.Active(Action + "/Coin"), "false");
    EXPECT_EQ(g.Text(kCars + "Card/Price"), "0");
    EXPECT_EQ(g.h.Ask("print field " + kCars + "Card/Health Slider value"), "60");
    EXPECT_EQ(g.h.Ask("print field " + kCars + "Card/Damage Slider value"), "40");
    // The view is switched by priority: while the panel is open the weapon camera has 1 and the
    // character camera 0, and Back gives the character camera its 1 again.
    EXPECT_EQ(g.h.Ask("print field Showroom/WeaponCam VirtualCamera priority"), "1");
    EXPECT_EQ(g.h.Ask("print field Showroom/CharacterCam VirtualCamera priority"), "0");
    // Leaving the panel puts every preview model away and the menu camera back.
    g.Click("Canvas/TopBar/BackButton");
    EXPECT_FALSE(g.ModelShown("Taxi"));
    EXPECT_EQ(g.h.Ask("print field Showroom/CharacterCam VirtualCamera priority"), "1");
}

// Tries the price of 5000 from both sides: 4999 coins must change nothing, even when the handler
// is reached, and 5000 must buy and leave exactly 0.
TEST(ItemCarousel, BuyingWithExactlyEnoughCoinsLeavesNoneAndOneTooFewBuysNothing) {
    InGarage g;
    // A cash balance that differs from the coins, so the last line can show that paying in coins
    // leaves the cash alone.
    Prefs::SetInt("totalCash", 40);
    g.Show(1); // City Hatch, 5000
    EXPECT_EQ(g.Text(kCars + "Card/Name"), "City Hatch");
    EXPECT_EQ(g.Active(kCars + "Card/InUse"), "false");
    EXPECT_EQ(g.Button(), "Unlock in- 5000 Coins");
    EXPECT_EQ(g.Picture(), "ui/btn_locked");
    EXPECT_EQ(g.Active(Action + "/Coin"), "true") << "a purchase carries the coin it is paid in";
    EXPECT_EQ(g.Active(kCars + "Card/Shortfall"), "false");
    // Writing the record does not go through the panel, so UpdateUi follows to redraw the card.
    // The shortfall is the price less the coins: 5000 - 4999 = 1.
    g.Record().coins = 4999;
    g.Carousel().UpdateUi();
    EXPECT_FALSE(g.Pressable());
    EXPECT_EQ(g.Active(kCars + "Card/Shortfall"), "true");
    EXPECT_EQ(g.Text(kCars + "Card/Shortfall"), "Need 1 more coins");
    // The handler is called directly because the button is no longer interactable. This shows that
    // the handler checks the price itself and does not rely on the button being dead.
    g.Call("Select_BuyItem"); // pressed anyway
    EXPECT_EQ(g.Record().coins, 4999);
    EXPECT_EQ(g.h.Ask("print pref \"City Hatch\""), "absent");
    EXPECT_EQ(g.Button(), "Unlock in- 5000 Coins");

    g.Record().coins = 5000;
    g.Carousel().UpdateUi();
    EXPECT_TRUE(g.Pressable());
    EXPECT_EQ(g.Active(kCars + "Card/Shortfall"), "false");
    // The top bar is brought to 5000 and given a second to finish counting before the press, so
    // that the count heard and seen afterwards belongs to the purchase alone.
    GameDataManager::instance->DisplayScoreValue();
    g.h.Do("run 1");
    EXPECT_EQ(g.Text("Canvas/TopBar/Coins/Amount"), "5000");
    // Play counts are running totals, so they are taken just before the press and only the
    // difference is checked.
    const int shots = AtHome::Played("gun_shot");
    const int falls = AtHome::Played("count_down");
    g.Click(Action);
    EXPECT_EQ(g.Record().coins, 0);
    EXPECT_EQ(g.h.Ask("print pref \"City Hatch\""), "1");
    // Two stored indexes part here: the purchase moves the preference selectedVehicle to 1, while
    // the record's selectedItemIndex stays 0 until a press on Select. The button follows the
    // preference, which is why it reads "Selected" below.
    EXPECT_EQ(g.h.Ask("print pref selectedVehicle"), "1");
    EXPECT_EQ(g.Record().unlockedWeapons.back(), "City Hatch");
    EXPECT_EQ(g.Record().selectedItemIndex, 0) << "a purchase is not a selection";
    // Bought, it is the car in use (the purchase stores the selection).
    EXPECT_EQ(g.Button(), "Selected");
    EXPECT_EQ(g.Active(kCars + "Card/InUse"), "true");
    EXPECT_EQ(g.Active(Action + "/Coin"), "false");
    EXPECT_EQ(g.Active("Canvas/ItemSelectionPanel"), "true") << "a purchase stays on the panel";
    EXPECT_EQ(AtHome::Played("gun_shot"), shots + 1);
    // The coins count down to what is left, with their sound; the cash stays.
    EXPECT_EQ(AtHome::Played("count_down"), falls + 1);
    g.h.Do("run 1");
    EXPECT_EQ(g.Text("Canvas/TopBar/Coins/Amount"), "0");
    EXPECT_EQ(g.Text("Canvas/TopBar/Cash/Amount"), "40");
}

// Follows the other branch of the same button: the car is already owned, so the press spends
// nothing on it but stores the index in both the record and the preference, then moves on to the
// mode panel.
TEST(ItemCarousel, SelectingStoresTheIndexAndOpensTheModePanel) {
    InGarage g;
    g.Record().unlockedWeapons.push_back("Sport Coupe"); // owned by the record alone, never bought here
    g.Show(2);
    EXPECT_EQ(g.Button(), "Select");
    EXPECT_EQ(g.Picture(), "ui/btn_select");
    // Sport Coupe is in the list already, and selecting it must not add it twice, so the length
    // before the press is kept for comparison.
    const size_t listed = g.Record().unlockedWeapons.size();
    g.Click(Action);
    EXPECT_TRUE(g.h.Logged("info: can_select True"));
    EXPECT_TRUE(g.h.Logged("info: The string exists in the list."));
    EXPECT_EQ(g.Record().unlockedWeapons.size(), listed);
    EXPECT_EQ(g.Record().selectedItemIndex, 2);
    EXPECT_EQ(g.h.Ask("print pref selectedVehicle"), "2");
    EXPECT_EQ(g.Active("Canvas/ModeSelectionPanel"), "true");
    EXPECT_EQ(g.Active("Canvas/ItemSelectionPanel"), "false");
    // The free first car is added to the list the first time it is chosen.
    g.Call("ShowItemSelectionPanel");
    EXPECT_EQ(g.Carousel().currentItemIndex, 2) << "the panel opens on the stored selection";
    g.Show(0);
    g.Click(Action);
    EXPECT_EQ(g.Record().unlockedWeapons.back(), "Taxi");
    EXPECT_TRUE(g.h.Logged("info: weapons_unlocked:_ Taxi"));
}

TEST(ItemCarousel, NextAndPreviousWrapAndIndexButtonsIgnoreBadNames) {
    InGarage g;
    // With five cars, one step back from 0 wraps to 4, and one step on from 4 wraps to 0.
    g.Click(kCars + "Previous");
    EXPECT_EQ(g.Carousel().currentItemIndex, 4);
    EXPECT_TRUE(g.ModelShown("ArmoredVan"));
    g.Click(kCars + "Next");
    EXPECT_EQ(g.Carousel().currentItemIndex, 0);
    EXPECT_TRUE(g.ModelShown("Taxi"));
    EXPECT_FALSE(g.ModelShown("ArmoredVan"));
    g.Click(kCars + "Strip/Content/3");
    EXPECT_EQ(g.Carousel().currentItemIndex, 3);
    // 7 is past the last index, -1 is below the first, and x3 is not a number although it ends in
    // one. Each must leave the index at 3.
    for (const char* name : {"7", "-1", "x3"}) {
        // A strip button takes its index from its object's name, so renaming one feeds the handler
        // a bad value. The name is part of the path too: the click uses the new one, and "4" must
        // be put back or the next round would not find the button.
        Engine::Get().FindPath(kCars + "Strip/Content/4")->name = name;
        g.Click(kCars + "Strip/Content/" + name);
        EXPECT_EQ(g.Carousel().currentItemIndex, 3) << name;
        Engine::Get().FindPath(kCars + "Strip/Content/" + name)->name = "4";
    }
}

// Stepped in 64 bits: an index at either end of the int range moves to its true neighbour in the list.
TEST(ItemCarousel, NextFromTheLargestIndexAndPreviousFromTheSmallestStayInTheList) {
    InGarage g;
    // 2147483647 + 1 is 2147483648, which is 5 times 429496729 plus 3, hence index 3. In 32 bits
    // this step would overflow.
    g.Carousel().currentItemIndex = std::numeric_limits<int32_t>::max();
    g.Click(kCars + "Next");
    EXPECT_EQ(g.Carousel().currentItemIndex, 3); // 2^31 mod 5
    EXPECT_TRUE(g.ModelShown("PoliceCruiser"));
    // -2147483649 leaves a C++ remainder of -4 when divided by 5. Adding the five cars gives 1, so
    // a bare remainder would not be a usable index.
    g.Carousel().currentItemIndex = std::numeric_limits<int32_t>::min();
    g.Click(kCars + "Previous");
    EXPECT_EQ(g.Carousel().currentItemIndex, 1); // (-2^31 - 1) mod 5
    EXPECT_TRUE(g.ModelShown("CityHatch"));
}

// A broken store's index would show an empty card with a live button; it reads as the nearest item instead,
// said once.
TEST(ItemCarousel, StoredIndexesOutsideTheListsReadAsTheNearestItemWithOneWarning) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // One stored value and what the panel must make of it. The weapons flag picks the list, and
    // with it the tab to open and the way the shown item is recognised.
    struct Case {
        const char* key;
        int32_t stored;
        bool weapons;
        int index;
        const char* card; // the car's model, or the weapon's name
        const char* button;
    };
    // 99 reads as the last item, 4 of five cars or 5 of six weapons, and the smallest int reads as
    // 0. The last items are not owned, so their buttons offer the price; the first ones are free
    // and read "Selected".
    for (const Case& c : {Case{"selectedVehicle", 99, false, 4, "ArmoredVan", "Unlock in- 90000 Coins"},
                          Case{"selectedVehicle", kMin, false, 0, "Taxi", "Selected"},
                          Case{"SelectedPlayerIndex", 99, true, 5, "Sniper Rifle", "90000 \n buy"},
                          Case{"SelectedPlayerIndex", kMin, true, 0, "Pistol", "Selected"}}) {
        // A new home for each case keeps the warnings of one case out of the count of the next.
        AtHome s;
        Prefs::SetInt(c.key, c.stored);
        const std::string at = std::string(c.key) + " " + std::to_string(c.stored);
        // The index is read on two visits with a scene load between them, so a warning given at
        // each read would be counted twice and fail the check below.
        for (int visit = 0; visit < 2; ++visit) {
            s.Click("Canvas/MainMenuPanel/GarageButton");
            if (c.weapons) {
                s.Click("Canvas/ItemSelectionPanel/p_weapon");
                // The shop starts on the frame after its view is shown; before that its index and
                // card are not ready to read.
                s.h.Do("frames 1");
                EXPECT_EQ(ShopManager::instance->currentItemIndex, c.index) << at;
                EXPECT_EQ(s.Text(kWeapons + "Card/Name"), c.card) << at;
                EXPECT_EQ(s.Text(kWeapons + "Card/Action/Label"), c.button) << at;
            } else {
                EXPECT_EQ(ItemSelection::instance->currentItemIndex, c.index) << at;
                EXPECT_EQ(s.Active(std::string("Showroom/Turntable/") + c.card), "true") << at;
                EXPECT_EQ(s.Text(kCars + "Card/Action/Label"), c.button) << at;
            }
            s.h.Do("load home");
            s.h.Do("run 7");
        }
        // Each comparison adds 1 or 0. The prefix names the key and stops before the value, so a
        // second warning about the same key counts whatever it says.
        int warnings = 0;
        for (const std::string& line : s.h.lines)
            warnings += line.starts_with("warning: Prefs: \"" + std::string(c.key) + "\" holds");
        EXPECT_EQ(warnings, 1) << at;
    }
    AtHome s;
    // The record's index is the carousel's first, until the panel takes the stored selection.
    s.Record().selectedItemIndex = 99;
    s.Click("Canvas/MainMenuPanel/GarageButton");
    EXPECT_EQ(ItemSelection::instance->currentItemIndex, 0);
    EXPECT_TRUE(s.h.Logged(
        "warning: Item selection: the record's selectedItemIndex 99 is outside 0 to 4; it is read as 4"));
}

// The bar moves over one second, 60 frames, from where the list is to a target held between 0 and
// 1.
TEST(ItemCarousel, TheSelectionBarEasesToAClampedTargetAndASecondPressRetargets) {
    InGarage g;
    ScrollList& list = *g.Carousel().currentScrollRect;
    g.Click(kCars + "SelectionBarRight"); // scrollSpeed 0.5
    EXPECT_FLOAT_EQ(g.Carousel().targetPosition, 0.5f);
    g.h.Do("frames 30");
    const float midway = list.horizontalNormalizedPosition;
    // Only bounds are checked half-way, so the shape of the ease can change without breaking the
    // test.
    EXPECT_GT(midway, 0.1f);
    EXPECT_LT(midway, 0.5f);
    g.Click(kCars + "SelectionBarRight");
    // The new target counts from where the list is, not from the old target: a list at 0.25 goes
    // to 0.75, not to 1.0.
    EXPECT_FLOAT_EQ(g.Carousel().targetPosition, std::min(1.0f, midway + 0.5f));
    // 57 frames fall just short of a second and 61 just pass it. Had the second press not
    // restarted the timer, the list would have arrived about 30 frames earlier.
    g.h.Do("frames 57");
    EXPECT_LT(list.horizontalNormalizedPosition, g.Carousel().targetPosition)
        << "a full second from the press";
    g.h.Do("frames 4");
    EXPECT_FLOAT_EQ(list.horizontalNormalizedPosition, g.Carousel().targetPosition);
    g.Click(kCars + "SelectionBarRight");
    EXPECT_FLOAT_EQ(g.Carousel().targetPosition, 1.0f);
    // 70 frames let each ease end, so the next press starts from a settled place: 1.0 to 0.5, then
    // 0.0, then -0.5 held at 0.0.
    for (float expected : {0.5f, 0.0f, 0.0f}) {
        g.h.Do("frames 70");
        g.Click(kCars + "SelectionBarLeft");
        EXPECT_FLOAT_EQ(g.Carousel().targetPosition, expected) << "never below the left end";
    }
}

TEST(ItemCarousel, TheWeaponsTabSwapsTheViewsAndTheTabPictures) {
    InGarage g;
    const std::string tabs = "Canvas/ItemSelectionPanel/";
    g.Click(tabs + "p_weapon");
    // Without its last slash the path names the view object, so this reads the whole view and not
    // a child of it.
    EXPECT_EQ(g.Active(kCars.substr(0, kCars.size() - 1)), "false");
    EXPECT_EQ(g.Active(kWeapons.substr(0, kWeapons.size() - 1)), "true");
    EXPECT_FALSE(g.ModelShown("Taxi"));
    EXPECT_TRUE(InGarage::PictureOn(tabs + "p_weapon/Highlight"));
    EXPECT_FALSE(InGarage::PictureOn(tabs + "character/Highlight"));
    g.Click(tabs + "character");
    EXPECT_EQ(g.Active(kCars.substr(0, kCars.size() - 1)), "true");
    EXPECT_EQ(g.Active(kCars + "Strip"), "true");
    EXPECT_TRUE(g.ModelShown("Taxi"));
    EXPECT_TRUE(InGarage::PictureOn(tabs + "character/Highlight"));
    EXPECT_FALSE(InGarage::PictureOn(tabs + "p_weapon/Highlight"));
    // Called by name on the component instead of through a button; the log line is what is
    // checked.
    g.h.Do("call Canvas/ItemSelectionPanel ItemSelection Select_BuyItem_withAd");
    EXPECT_TRUE(g.h.Logged("info: add not available"));
}

} // namespace
} // namespace dp::test
