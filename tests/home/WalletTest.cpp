// The two balances as the player reads them: how a number is written, how it counts to a new value, and the
// free-cash offer that has no video to show.
#include <limits>
#include "home/HomeHarness.h"
#include "ui_effects/CountingNumber.h"

namespace dp::test {
namespace {

const std::string kBar = "Canvas/TopBar/";

// Six digits fit the boxes drawn for a balance; past them a balance is cut to millions or billions, never
// rounded up to more than it holds.
TEST(Wallet, ABalanceReadsInAtMostSixDigitsOrTheirMillionsAndBillions) {
    struct Case {
        int64_t value;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{999999, "999999"}, Case{1000000, "1.0M"}, Case{1299999, "1.2M"},
                          Case{999999999, "999.9M"}, Case{1000000000, "1.0B"},
                          Case{std::numeric_limits<int32_t>::max(), "2.1B"}, Case{-400, "-400"},
                          Case{std::numeric_limits<int32_t>::min(), "-2.1B"}})
        EXPECT_EQ(CountingNumber::Text(c.value), c.text) << c.value;
}

TEST(Wallet, ACountSetsOffFromTheNumberOnScreenAndEndsWhereItWasGoingWhenHidden) {
    AtHome s;
    GameDataManager& owner = *GameDataManager::instance;
    const int falls = AtHome::Played("count_down");
    owner.AddCoins(-5000);
    s.h.Do("frames 6");
    const int midway = std::stoi(s.Text(kBar + "Coins/Amount"));
    EXPECT_LT(midway, 100000);
    EXPECT_GT(midway, 95000);
    EXPECT_EQ(AtHome::Played("count_down"), falls + 1);
    // A change arriving mid-count goes on from the number on screen, not from where the first was going.
    owner.AddCoins(10);
    EXPECT_EQ(AtHome::Played("count_down"), falls + 2);
    s.h.Do("frames 1");
    const int after = std::stoi(s.Text(kBar + "Coins/Amount"));
    EXPECT_LE(after, midway);
    EXPECT_GT(after, 95010);
    s.h.Do("run 1");
    EXPECT_EQ(s.Text(kBar + "Coins/Amount"), "95010");
    // Put away mid-count, the bar shows the new value once it is back.
    owner.AddCoins(-10);
    s.h.Do("frames 2");
    s.h.Do("activate Canvas/TopBar false");
    s.h.Do("activate Canvas/TopBar true");
    EXPECT_EQ(s.Text(kBar + "Coins/Amount"), "95000");
    EXPECT_EQ(s.Text(kBar + "Cash/Amount"), "0") << "the cash never moved";
}

// With no video to show the free-cash button says so for a moment and pays nothing; the menu stays as it was.
TEST(Wallet, FreeCashWithNoVideoSaysSoOnItsButton) {
    AtHome s;
    const std::string button = "Canvas/MainMenuPanel/FreeCoinsButton";
    s.Click(button);
    EXPECT_EQ(s.Text(button + "/Label"), "No video available right now");
    EXPECT_EQ(s.h.Ask("print pref totalCash"), "0");
    EXPECT_EQ(s.Active("Canvas/MainMenuPanel"), "true");
    s.h.Do("run 1");
    s.Click(button); // pressed again, it stays the full time from this press
    s.h.Do("run 2");
    EXPECT_EQ(s.Text(button + "/Label"), "No video available right now");
    s.h.Do("run 0.6");
    EXPECT_EQ(s.Text(button + "/Label"), "+100 FREE CASH");
    // Leaving the menu while it shows puts the caption back at once.
    s.Click(button);
    s.Call("ShowSettingsPanel");
    s.Call("ShowMainMenuPanel");
    EXPECT_EQ(s.Text(button + "/Label"), "+100 FREE CASH");
}

// Before consent is gathered no advertisement may be shown: the offer says there is no video, as it does when
// none is loaded.
TEST(Wallet, FreeCashBeforeConsentIsGatheredSaysThereIsNoVideo) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("ads fill all on");
    h.Do("consent fail on");
    h.Do("run 2.1");
    h.Do(kAccept);
    h.Do("run 9");
    ASSERT_EQ(h.Ask("print scene"), "home");
    h.Do("click Canvas/MainMenuPanel/FreeCoinsButton");
    EXPECT_TRUE(h.Logged("info: Rewarded ad is not requested: consent has not been gathered."));
    EXPECT_EQ(h.Ask("print text Canvas/MainMenuPanel/FreeCoinsButton/Label"), "No video available right now");
    EXPECT_EQ(h.Ask("print pref totalCash"), "0");
}

} // namespace
} // namespace dp::test
