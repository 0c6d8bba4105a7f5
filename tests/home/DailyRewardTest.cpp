#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include "home/DailyRewardManager.h"
#include "home/HomeHarness.h"
#include "home/RewardDate.h"
#include "platform/engine/SaveFile.h"

namespace dp::test {
namespace {

const std::string W = "Canvas/DailyRewardPanel/Window/";

// The local calendar is the one under test: each case picks its own zone and puts the process's back.
class Zone {
public:
    explicit Zone(const char* tz) {
        // The old value is copied before setenv runs, because setenv may invalidate the pointer
        // from getenv. The comma keeps both assignments under the one condition.
        if (const char* old = std::getenv("TZ")) saved = old, had = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zone() {
        // An unset TZ and an empty one mean different things to the C library, so a variable that
        // was absent is removed again, not emptied.
        if (had)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string saved;
    bool had = false;
};

Session::Options At(const char* now) {
    Session::Options o;
    o.now = now;
    return o;
}

struct Calendar : AtHome {
    // Built after the AtHome base and before the constructor body, so UTC takes effect once the
    // session is up and before Open starts the manager.
    Zone zone{"UTC"};
    explicit Calendar(const char* now) : AtHome(At(now)) { Open(); }
    void Open() {
        Click("Canvas/MainMenuPanel/DailyRewardButton");
        h.Do("frames 1"); // the manager starts with its panel
    }
    // Another visit: the home scene loaded afresh at a later (or earlier) moment.
    void Visit(const std::string& when) {
        h.Do("clock " + when);
        h.Do("load home");
        h.Do("run 7");
        Open();
    }
    std::string Current() { return Text(W + "CurrentReward"); }
    bool Claimable() { return h.Ask("print field " + W + "ClaimButton Button interactable") == "true"; }
    void Claim() { Click(W + "ClaimButton"); }
    std::string Tint(int day) {
        return h.Ask("print field " + W + "Days/Day" + std::to_string(day) + " Image color");
    }
    std::string Colour(const char* which) {
        return h.Ask("print field Canvas/DailyRewardPanel DailyRewardManager " + std::string(which));
    }
};

TEST(DailyRewards, AFreshRecordOffersDayOneAndAClaimPaysItAndCountsDownToMidnight) {
    Calendar c("2026-03-10T18:30:00");
    EXPECT_EQ(c.Text("Canvas/TopBar/Title"), "Daily Rewards");
    EXPECT_EQ(c.Current(), "Current reward day is Day 1");
    EXPECT_TRUE(c.Claimable());
    EXPECT_EQ(c.Tint(1), c.Colour("availableColor"));
    EXPECT_EQ(c.Tint(2), c.Colour("normalColor"));
    EXPECT_EQ(c.Text(W + "Days/Day3/Title"), "Day 3");
    EXPECT_EQ(c.Text(W + "Days/Day3/Amount"), "30");
    EXPECT_EQ(c.Text(W + "Coins/Amount"), "100000") << "the coins the claim goes to";
    const int rises = AtHome::Played("count_up");
    c.Claim();
    EXPECT_EQ(c.Record().coins, 100010);
    // Both the panel and the bar count up to the new coins, with one sound; the cash is not touched.
    EXPECT_EQ(AtHome::Played("count_up"), rises + 1);
    c.h.Do("run 1");
    EXPECT_EQ(c.Text(W + "Coins/Amount"), "100010");
    EXPECT_EQ(c.Text("Canvas/TopBar/Coins/Amount"), "100010");
    EXPECT_EQ(c.Text("Canvas/TopBar/Cash/Amount"), "0");
    EXPECT_EQ(c.Record().dailyRewardCurrentDay, 1);
    EXPECT_EQ(c.Record().dailyRewardLastLogin, "20260310");
    EXPECT_TRUE(c.Record().is_rewardClaimed);
    EXPECT_EQ(c.Record().nextRewardTime, -8584284196854775808) << "2026-03-11 00:00 local, packed";
    EXPECT_FALSE(c.Claimable());
    EXPECT_EQ(c.Tint(1), c.Colour("claimedColor"));
    c.h.Do("frames 1");
    const std::string countdown = c.Text(W + "NextRewardTime");
    EXPECT_EQ(countdown.rfind("Next reward will be available in: 5h 29m ", 0), 0u) << countdown;
    // Pressing again when nothing is offered pays nothing.
    c.Claim();
    EXPECT_EQ(c.Record().coins, 100010);
}

TEST(DailyRewards, OnePerCalendarDayInOrderUntilTheSeventh) {
    Calendar c("2026-03-10T09:00:00");
    c.Claim();
    c.Visit("2026-03-10T23:59:00");
    EXPECT_EQ(c.Current(), "Come back tomorrow for the next reward.");
    EXPECT_FALSE(c.Claimable());
    EXPECT_EQ(c.Tint(1), c.Colour("claimedColor"));
    c.Visit("2026-03-11T00:01:00");
    EXPECT_EQ(c.Current(), "Current reward day is Day 2");
    c.Claim();
    c.Visit("2026-03-14T12:00:00"); // three days later: the next day in order, not the third
    EXPECT_EQ(c.Current(), "Current reward day is Day 3");
    EXPECT_EQ(c.Tint(2), c.Colour("claimedColor"));
    EXPECT_EQ(c.Tint(3), c.Colour("availableColor"));
    c.Claim();
    for (int day = 4; day <= 7; ++day) {
        c.Visit("2026-03-" + std::to_string(11 + day) + "T12:00:00");
        EXPECT_EQ(c.Current(), "Current reward day is Day " + std::to_string(day));
        c.Claim();
    }
    // Ten coins times the day number: 10 + 20 + ... + 70 = 280.
    EXPECT_EQ(c.Record().coins, 100000 + 280);
    c.Visit("2026-04-01T12:00:00");
    EXPECT_EQ(c.Current(), "No more daily rewards.");
    EXPECT_FALSE(c.Claimable());
    EXPECT_EQ(c.Record().dailyRewardCurrentDay, 7);
}

// A reward on a balance near the top stops at the largest balance instead of wrapping round to a debt.
TEST(DailyRewards, AClaimOnAFullBalanceStopsAtTheLargest) {
    Calendar c("2026-03-10T09:00:00");
    // Day 1's 10 coins would pass the limit by 5, so the sum must be capped; the claim still
    // counts as day 1.
    c.Record().coins = std::numeric_limits<int32_t>::max() - 5;
    c.Claim();
    EXPECT_EQ(c.Record().coins, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(c.Record().dailyRewardCurrentDay, 1);
}

TEST(DailyRewards, TurningTheClockBackOrABrokenDateNeverPaysTwiceInADay) {
    Calendar c("2026-03-10T09:00:00");
    c.Claim();
    c.Visit("2026-03-01T09:00:00");
    EXPECT_EQ(c.Current(), "Come back tomorrow for the next reward.") << "the last claim lies in the future";
    c.Visit("2026-03-10T20:00:00");
    EXPECT_FALSE(c.Claimable());
    // The offer seen on the 11th is left unclaimed, so the loop below starts at day 2.
    c.Visit("2026-03-11T08:00:00");
    EXPECT_TRUE(c.Claimable());
    // A broken date counts as no claim: the next day in order is offered once, and its claim writes a good
    // date, so the same day never pays again.
    int32_t day = 2;
    // Dashes, a thirteenth month and a word. Each round claims once, so the offer moves through
    // days 2, 3 and 4 while the date stays the 12th.
    for (const char* broken : {"2026-03-11", "20261345", "yesterday"}) {
        c.Record().dailyRewardLastLogin = broken;
        c.Visit("2026-03-12T08:00:00");
        EXPECT_TRUE(c.h.Logged(std::string("warning: Daily rewards: the last claim date '") + broken +
                               "' is not a yyyyMMdd date; it counts as no claim"));
        EXPECT_EQ(c.Current(), "Current reward day is Day " + std::to_string(day)) << broken;
        c.Claim();
        EXPECT_EQ(c.Record().dailyRewardLastLogin, "20260312") << broken;
        c.Visit("2026-03-12T09:00:00");
        EXPECT_FALSE(c.Claimable()) << broken << ": the 12th has paid already";
        ++day;
    }
    c.Record().dailyRewardLastLogin = "20260310";
    c.Record().dailyRewardCurrentDay = -3;
    c.Visit("2026-03-12T08:00:00");
    EXPECT_EQ(c.Current(), "Current reward day is Day 1") << "a negative count reads as none claimed";
}

TEST(DailyRewards, AClaimJustAfterMidnightCountsForTheNewDay) {
    // Reaching the home scene runs 9.1 seconds, so the first claim falls just inside the 10th.
    // Longer setup steps would carry it past midnight and change the case.
    Calendar c("2026-03-10T23:59:50");
    c.Claim(); // day 1 on the 10th
    c.Visit("2026-03-11T23:59:50");
    c.h.Do("run 20"); // the panel stays open into the 12th
    c.Claim();
    // The stamp follows the moment of the press: a panel opened on the 11th stores the 12th.
    EXPECT_EQ(c.Record().dailyRewardLastLogin, "20260312");
    c.Visit("2026-03-12T10:00:00");
    EXPECT_FALSE(c.Claimable()) << "the 12th has paid already";
}

TEST(DailyRewards, TheCountdownIsHiddenOnceTheNextRewardIsDue) {
    Calendar c("2026-03-10T23:59:00");
    c.Claim();
    c.h.Do("frames 1");
    EXPECT_EQ(c.Active(W + "NextRewardTime"), "true");
    EXPECT_EQ(c.Text(W + "NextRewardTime").rfind("Next reward will be available in: 0h 0m ", 0), 0u);
    c.h.Do("run 61");
    EXPECT_EQ(c.Active(W + "NextRewardTime"), "false");
    // An hour before the due time again. Hiding the countdown is not final, since the next frame
    // compares the clock with the due time anew.
    c.h.Do("clock 2026-03-10T23:00:00");
    c.h.Do("frames 1");
    EXPECT_EQ(c.Active(W + "NextRewardTime"), "true") << "shown again while a wait remains";
}

// The record's dates end with the year 9999: a claim whose day or next midnight lies past that would read
// back as no claim, and pay again at every start.
TEST(DailyRewards, AClaimTheCalendarCannotKeepPaysNothingAndAClaimThatPaysIsSavedAtOnce) {
    for (const char* now : {"9999-12-31T12:00:00", "9999-12-31T23:59:59"}) {
        Calendar c(now);
        ASSERT_TRUE(c.Claimable()) << now;
        const GameData before = c.Record();
        c.h.Do("run 2"); // past midnight, into a year the calendar has no stamp for, for the second case
        c.Claim();
        c.Claim();
        const std::string day = std::string(now) == "9999-12-31T12:00:00" ? "9999-12-31" : "10000-01-01";
        EXPECT_EQ(c.h.CountLogged("warning: Daily rewards: the calendar cannot keep a claim on " + day +
                                  " (its dates end with the year 9999); nothing is paid"),
                  2)
            << now << ": one warning a press";
        EXPECT_EQ(c.Record().coins, before.coins) << now;
        EXPECT_EQ(c.Record().dailyRewardCurrentDay, before.dailyRewardCurrentDay) << now;
        EXPECT_EQ(c.Record().dailyRewardLastLogin, before.dailyRewardLastLogin) << now;
        EXPECT_EQ(c.Record().nextRewardTime, before.nextRewardTime) << now;
        EXPECT_FALSE(c.h.Logged("info: Game data saved.")) << now;
    }
    Calendar c("9999-12-30T12:00:00");
    c.Claim();
    EXPECT_EQ(c.Record().dailyRewardLastLogin, "99991230");
    EXPECT_EQ(RewardDate::Unpack(c.Record().nextRewardTime), DeviceClock::ToSeconds({9999, 12, 31, 0, 0, 0}));
    EXPECT_TRUE(c.h.Logged("info: Game data saved."));
    const auto saved = ReadFile(c.dir.path + "/gamedata.json");
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"coins\": 100010,"), std::string::npos) << "on disk before the app leaves";
    EXPECT_NE(saved->find("\"dailyRewardLastLogin\": \"99991230\","), std::string::npos);
}

TEST(RewardDate, TheDayStampAndThePackedTimeFollowTheLocalZone) {
    struct Case {
        const char* zone;
        int64_t packed;
    } cases[] = {{"UTC", -8584284196854775808}, {"Asia/Kolkata", -8584284394854775808}};
    // These seconds are the same for both zones; only the packed form differs. Kolkata's value is
    // lower by 198000000000, which is its 5h 30m offset, 19800 seconds, in units of 100
    // nanoseconds.
    const auto midnight = DeviceClock::ToSeconds({2026, 3, 11, 0, 0, 0});
    for (const Case& c : cases) {
        Zone zone(c.zone);
        EXPECT_EQ(RewardDate::Pack(midnight), c.packed) << c.zone;
        EXPECT_EQ(RewardDate::Unpack(c.packed), midnight) << c.zone;
    }
    EXPECT_EQ(RewardDate::Unpack(0), DeviceClock::ToSeconds({1, 1, 1, 0, 0, 0})) << "a new record's zero";
    EXPECT_EQ(RewardDate::Format(*RewardDate::ParseDay("20240229")), "20240229");
    // Among these are seven digits, 29 February in a common year, dashes, a trailing space and a
    // sign. The last two show why neither a number parse nor a length check is enough alone.
    for (const char* bad : {"", "2024229", "20230229", "2024-02-29", "20240229 ", "+2024022"})
        EXPECT_FALSE(RewardDate::ParseDay(bad)) << bad;
}

} // namespace
} // namespace dp::test
