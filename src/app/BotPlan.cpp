/*
 * Builds the bot's playthroughs as flat lists of steps. Nothing is played here: the BotPlan
 * methods return vectors, and the lambdas inside run later, when a step's turn comes, so whatever
 * they need must be captured by value or live as long as the plan. Longer plans are made by
 * appending shorter parts, and a part relies on the screen its predecessor leaves the game on, the
 * main menu or the mode panel. What the bot earns and counts on the way is put into bot.tally and
 * bot.Note by the ticks themselves.
 */
#include "app/BotPlan.h"
#include "app/Bot.h"
#include "app/BotAds.h"
#include "app/BotLevel.h"
#include "app/BotMoves.h"
#include "app/BotPaths.h"
#include "app/Session.h"
#include <memory>
#include "platform/packages/CarController.h"

namespace dp {

namespace {

using M = BotMoves;
using P = BotPaths;

void Append(std::vector<BotStep>& to, std::vector<BotStep> more) {
    for (BotStep& s : more)
        to.push_back(std::move(s));
}

// Makes a condition for M::Wait that holds once the scene is the first one loaded, the panel is
// active and the loading screen has gone. The pointers are captured, not the text behind them, so
// callers must pass literals or BotPaths constants.
BotMoves::Ready InScene(const char* scene, const char* panel) {
    return [scene, panel](Bot& bot) {
        return bot.screen.Scene() == scene && bot.screen.Shown(panel) && !bot.screen.Shown(P::kLoading);
    };
}

// The top bar's coins, noted and kept for the closing table.
BotMoves::Ready CountCash() {
    return [](Bot& bot) {
        bot.tally.cash = bot.screen.Text(P::kCoins);
        bot.Note("coins " + bot.tally.cash);
        // Campaign sets fares to 0 in its first step; while fares is negative the gold coins are
        // left out.
        if (bot.tally.fares >= 0) bot.tally.coins = bot.screen.Text(P::kGoldCoins);
        return true;
    };
}

// A label's first line as it reads, without its bold marks.
std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    // Searches again after each removal until the mark is gone: "<b>Steer</b> left" becomes
    // "Steer</b> left", then "Steer left".
    for (const char* mark : {"<b>", "</b>"})
        for (size_t at; (at = line.find(mark)) != std::string::npos;)
            line.erase(at, std::string(mark).size());
    return line;
}

} // namespace

// The order matters. FirstStart ends on the main menu, where StoryLevel taps Play; StoryLevel,
// OpenWorldRide and HomeErrands end on the mode panel, where OpenWorldRide starts and from which
// HomeErrands and Quit go back to the main menu.
std::vector<BotStep> BotPlan::WholeGame() {
    std::vector<BotStep> steps = FirstStart();
    Append(steps, StoryLevel());
    Append(steps, OpenWorldRide());
    Append(steps, HomeErrands());
    Append(steps, Quit());
    return steps;
}

std::vector<BotStep> BotPlan::Campaign() {
    // Has to run before FirstStart, whose look at the coins already tests fares >= 0.
    std::vector<BotStep> steps = {{"begin the campaign", 1, [](Bot& bot) {
                                       bot.tally.fares = 0;
                                       return true;
                                   }}};
    Append(steps, FirstStart());
    // Needed only once: StoryChallenge and OpenWorldFares both begin on the mode panel and return
    // to it.
    steps.push_back(M::Tap("tap Play", P::kPlay));
    Append(steps, StoryChallenge("free ride", P::kFreeRide));
    Append(steps, StoryChallenge("time trail", P::kTimeTrail));
    Append(steps, OpenWorldFares());
    Append(steps, Quit());
    return steps;
}

// From the mode panel, every story level in turn in one challenge (each level's Next leads to the one after),
// and home again.
std::vector<BotStep> BotPlan::StoryChallenge(const char* challenge, const char* button) {
    const std::string name = challenge;
    std::vector<BotStep> steps = {
        M::Tap("choose story mode", P::kStoryMode),
        M::Tap("choose the " + name + " challenge", button),
        M::Tap("choose level 1", std::string(P::kLevels) + "0"),
    };
    for (int n = 1; n <= kStoryLevels; ++n) {
        const std::string level = "level " + std::to_string(n) + " in the " + name;
        steps.push_back(
            M::Wait("wait for " + level, "the gameplay scene's panel", InScene("gameplay", P::kGameplay)));
        steps.push_back(BotLevel::Play("play " + level, 600));
        // The tick returns true the first time, so the level is counted once. It has to come
        // before Next, as the reward text reads empty once the pass panel is hidden.
        steps.push_back(M::Wait("see " + level + " passed", "the pass panel", [name](Bot& bot) {
            ++bot.tally.levelsPassed;
            ++bot.tally.passedIn[name];
            bot.Note("level passed: " + bot.screen.Text(P::kPassReward));
            return true;
        }));
        // Levels 1 to 14 go on by Next; after level 15 the pass panel is left by Home instead.
        if (n < kStoryLevels) steps.push_back(M::Tap("tap Next", P::kNextLevel, 1.0));
    }
    steps.push_back(M::Tap("tap Home", P::kPassHome, 1.0));
    steps.push_back(M::Wait("wait for home", "the home scene's mode panel", InScene("home", P::kModes)));
    steps.push_back(M::Wait("look at the coins", "the coins", CountCash()));
    return steps;
}

// Ten fares in the open world, one after another as each ride leads on to the next.
std::vector<BotStep> BotPlan::OpenWorldFares() {
    std::vector<BotStep> steps = {
        M::Tap("choose the open world", P::kOpenWorld),
        M::Tap("choose the free ride challenge", P::kFreeRide),
        M::Wait("wait for the open world", "the gameplay scene's panel", InScene("gameplay", P::kGameplay)),
    };
    for (int n = 1; n <= kFares; ++n) {
        steps.push_back(BotLevel::Fare("drive fare " + std::to_string(n), 400));
        steps.push_back(M::Wait("count fare " + std::to_string(n), "", [](Bot& bot) {
            ++bot.tally.fares;
            ++bot.tally.rides;
            return true;
        }));
    }
    Append(steps, GoHome());
    return steps;
}

// Waits for the company panel to show and then for it to go; with the second wait alone, a frame
// before the panel appears would pass as the splash being over.
std::vector<BotStep> BotPlan::FirstStart() {
    return {
        M::Wait("watch the company screen", "the company screen to show",
                [](Bot& bot) { return bot.screen.Shown(P::kCompany); }),
        M::Wait("watch the splash screen", "the company screen to go",
                [](Bot& bot) { return !bot.screen.Shown(P::kCompany); }),
        M::Tap("read and accept the privacy terms", P::kAccept, 2.0),
        M::Wait("wait for home", "the home scene's main menu",
                [](Bot& bot) {
                    if (!InScene("home", P::kMainMenu)(bot)) return false;
                    bot.tally.homeAt = bot.Now();
                    return true;
                }),
        M::Wait("look at the coins", "the coins", CountCash()),
    };
}

namespace {
// Makes a tap conditional: `when` is asked as the step's turn comes, so with no HOW TO PLAY on
// screen the tap is passed over instead of waiting for its button.
BotStep WhenHowToPlayShows(BotStep step) {
    step.when = [](Bot& bot) { return bot.screen.Shown(BotPaths::kHowToPlay); };
    return step;
}
} // namespace

std::vector<BotStep> BotPlan::StoryLevel() {
    std::vector<BotStep> steps = {
        M::Tap("tap Play", P::kPlay),
        M::Tap("choose story mode", P::kStoryMode),
        M::Tap("choose the free ride challenge", P::kFreeRide),
        M::Tap("choose level 0", P::kFirstLevel),
        M::Wait("wait for the level", "the gameplay scene's panel", InScene("gameplay", P::kGameplay)),
        // A fresh record's first level opens under HOW TO PLAY (the dispatcher's panel waits beneath it);
        // once it has been read, the dispatcher speaks at once.
        M::Wait("read how to play", "how to play or the dispatcher",
                [](Bot& bot) {
                    // HOW TO PLAY is tested first because the dialogue panel may be active beneath
                    // it. Either one ends the wait, but only HOW TO PLAY leaves a note.
                    if (!bot.screen.Shown(P::kHowToPlay)) return bot.screen.Shown(P::kDialogue);
                    bot.Note("how to play: " + FirstLine(bot.screen.Text(P::kHowToPlayControls)));
                    return true;
                }),
        WhenHowToPlayShows(M::Tap("tap LET'S DRIVE", P::kHowToPlayDrive, 1.0)),
        M::Talk("listen to the dispatcher"),
    };
    Append(steps, Ride("drive to the parking spot", "drive to the finish"));
    Append(steps, {
                      M::Wait("wait for the pass panel", "the pass panel's buttons",
                              [](Bot& bot) {
                                  // The counting sits after this check, so frames spent waiting
                                  // add nothing and the level is counted once.
                                  if (!bot.screen.Shown(P::kPassButtons)) return false;
                                  ++bot.tally.levelsPassed;
                                  ++bot.tally.rides;
                                  bot.Note("level passed: " + bot.screen.Text(P::kPassReward));
                                  return true;
                              }),
                      M::Tap("tap the double reward", P::kDoubleReward, 1.0),
                      {"watch the double reward's advertisement", 60, BotAds::WatchRewarded, true},
                      M::Tap("tap Next", P::kNextLevel),
                      M::Wait("wait for the next level", "the gameplay scene's panel",
                              InScene("gameplay", P::kGameplay)),
                      M::Talk("listen to the next level's dispatcher"),
                  });
    Append(steps, GoHome());
    return steps;
}

std::vector<BotStep> BotPlan::OpenWorldRide() {
    std::vector<BotStep> steps = {
        M::Tap("choose the open world", P::kOpenWorld),
        M::Tap("choose the free ride challenge", P::kFreeRide),
        M::Wait("wait for the open world", "the gameplay scene's panel", InScene("gameplay", P::kGameplay)),
    };
    Append(steps, Ride("drive to the pick-up", "drive to the drop point"));
    Append(steps, {M::Board("the fare pays and the next ride shows"),
                   M::Wait("count the ride", "", [](Bot& bot) { return ++bot.tally.rides, true; })});
    Append(steps, GoHome());
    return steps;
}

// Walk to the car, get in, pick a passenger up and drive them to their stop.
std::vector<BotStep> BotPlan::Ride(const char* pickUp, const char* dropOff) {
    // The wait for CarController::Live() stands between getting in and driving, so that no driving
    // starts before there is a live car. The door is tapped twice, at the pick-up and at the stop,
    // each time after the drive there.
    return {
        M::WalkToCar(),
        M::Tap("get in", P::kGetIn, 0.2),
        M::Wait("start the engine", "the car's engine to run", [](Bot&) { return CarController::Live(); }),
        M::DriveToBay(pickUp),
        M::Tap("open the door for the passenger", P::kDoor, 0.3),
        M::Board("the passenger gets in"),
        M::DriveToBay(dropOff),
        M::Tap("open the door at the stop", P::kDoor, 0.3),
    };
}

std::vector<BotStep> BotPlan::GoHome() {
    return {
        M::Tap("pause", P::kPause),
        M::Tap("go home", P::kPauseHome),
        M::Wait("wait for home", "the home scene's mode panel", InScene("home", P::kModes)),
        M::Wait("look at the coins", "the coins", CountCash()),
    };
}

// Starts and ends on the mode panel. The car's action button is tapped twice, to buy and then to
// select, with a wait between for "Coins" to leave its label, so that the second tap does not come
// while a price is still offered.
std::vector<BotStep> BotPlan::HomeErrands() {
    return {
        M::Tap("back to the main menu", P::kBack),
        M::Tap("open the daily rewards", P::kDailyReward),
        M::Wait("read today's reward", "today's reward",
                [](Bot& bot) {
                    const std::string reward = bot.screen.Text(P::kRewardToday);
                    if (!reward.empty()) bot.Note("daily reward: " + reward);
                    return !reward.empty();
                }),
        M::Tap("claim it", P::kClaim),
        M::Tap("close the daily rewards", P::kRewardClose),
        M::Wait("look at the coins", "the coins", CountCash()),
        M::Tap("open the garage", P::kGarage),
        M::Tap("look at the next car", P::kNextCar),
        M::Wait("read its price", "the car's price",
                [](Bot& bot) {
                    bot.Note("the next car costs " + bot.screen.Text(P::kCarPrice));
                    return !bot.screen.Text(P::kCarPrice).empty();
                }),
        M::Tap("buy it", P::kCarAction),
        M::Wait(
            "see it bought", "the card to offer it for selection",
            [](Bot& bot) { return bot.screen.Text(P::kCarActionLabel).find("Coins") == std::string::npos; }),
        M::Tap("select it", P::kCarAction),
        M::Wait("back on the modes", "the mode panel", [](Bot& bot) { return bot.screen.Shown(P::kModes); }),
    };
}

std::vector<BotStep> BotPlan::Round() {
    const BotStep onMenu = M::Wait("back on the main menu", "the main menu",
                                   [](Bot& bot) { return bot.screen.Shown(P::kMainMenu); });
    BotStep toMenu = M::Tap("back to the main menu", P::kBack);
    // A round may begin on the main menu or, after an earlier round, on the mode panel; Back is
    // tapped only when the menu is not already there.
    toMenu.when = [](Bot& bot) { return !bot.screen.Shown(P::kMainMenu); };
    std::vector<BotStep> steps = {
        std::move(toMenu),
        M::Tap("open the garage", P::kGarage),
        M::Tap("look at the next car", P::kNextCar),
        M::Tap("look at the car before", P::kPreviousCar),
        M::Tap("look at the weapons", P::kWeaponsTab),
        M::Tap("look at the next weapon", P::kNextWeapon),
        M::Tap("leave the garage", P::kBack),
        onMenu,
        M::Tap("open the settings", P::kSettings),
        M::Tap("switch vibration", P::kVibration),
        M::Tap("switch it back", P::kVibration),
        M::Tap("close the settings", P::kSettingsBack),
        onMenu,
    };
    Append(steps, StoryLevel());
    Append(steps, OpenWorldRide());
    return steps;
}

std::vector<BotStep> BotPlan::Rounds(double seconds, int most) {
    std::vector<BotStep> steps;
    // Shared because the lambdas outlive this call and must see the same start time; -1 means no
    // round has begun.
    auto begunAt = std::make_shared<double>(-1);
    for (int i = 1; i <= most; ++i) {
        // Whether the round is played is decided once, as it begins.
        auto played = std::make_shared<bool>(false);
        BotStep begin{"round " + std::to_string(i), 1, [](Bot&) { return true; }};
        // The decision is made here, in `when`, not in the tick. With `seconds` at 600, a round
        // whose turn comes 599 s after the first began is played whole; one at 601 s leaves
        // `played` false, and its steps are skipped.
        begin.when = [played, begunAt, seconds](Bot& bot) {
            // Only the first round finds -1 here, so the time runs from the start of play, not
            // from the building of the plan.
            if (*begunAt < 0) *begunAt = bot.Now();
            return *played = bot.Now() - *begunAt < seconds;
        };
        steps.push_back(std::move(begin));
        for (BotStep& step : Round()) {
            // A step of the round that is taken only now and then (HOW TO PLAY's button) keeps its own say.
            step.when = [played, own = std::move(step.when)](Bot& bot) {
                // `own` may be empty, and calling an empty std::function throws. It is asked only
                // in a round that is being played.
                return *played && (!own || own(bot));
            };
            steps.push_back(std::move(step));
        }
    }
    return steps;
}

// Expects a screen with the back button, such as the mode panel. The last wait ends only when the
// session itself reports quitting, which shows that the confirming tap took effect.
std::vector<BotStep> BotPlan::Quit() {
    return {
        M::Tap("back to the main menu", P::kBack),
        M::Wait("look at the coins", "the coins", CountCash()),
        M::Tap("tap Quit", P::kQuit),
        M::Tap("confirm", P::kQuitYes),
        M::Wait("wait for the game to close", "the app to quit",
                [](Bot& bot) { return bot.session.Quitting(); }),
    };
}

} // namespace dp
