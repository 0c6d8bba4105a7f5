/*
 * Builds the bot's steps as a name, a time limit and a function that is called again and again and
 * returns true once the step is done. No call blocks: it looks at the screen, sends at most one
 * tap or set of controls and returns. What has to last between calls sits in a shared state
 * captured by the function, so copies of a step share their progress. Before waiting, a step tells
 * the bot through Await what it waits for.
 */
#include "app/BotMoves.h"
#include <memory>
#include "app/Bot.h"
#include "app/BotPaths.h"
#include "app/BotFind.h"
#include "platform/engine/Engine.h"
#include "platform/packages/CarController.h"

namespace dp {

namespace {

struct TapState {
    // In seconds, -1 while the button is covered; tappedAt below counts frames instead.
    double since = -1;
    glm::vec2 centre{0.0f};
    int tappedAt = -1;
};

struct TalkState {
    bool seen = false;
    std::string text;
    double since = 0;
};

// Reports a refused control through Fail itself, so a caller needs the result only to decide
// whether to go on.
bool Send(Bot& bot, const BotDriver::Controls& c) {
    std::string error;
    return bot.screen.Drive(c.throttle, c.steer, error) || bot.Fail(error);
}

} // namespace

BotStep BotMoves::Tap(std::string name, std::string path, double settle) {
    auto s = std::make_shared<TapState>();
    return {std::move(name), 30, [s, path, settle](Bot& bot) {
                // A tap at frame 100 ends the step at frame 102, so the next step cannot touch the
                // screen while the finger is still down.
                if (s->tappedAt >= 0) return bot.StepFrames() - s->tappedAt >= 2; // down, then up
                const std::string blocker = bot.screen.Blocker(path);
                if (!blocker.empty()) {
                    // Being covered throws away the stillness counted so far.
                    s->since = -1;
                    bot.Await(path + " (it " + blocker + ")");
                    return false;
                }
                const glm::vec2 c = bot.screen.Centre(path);
                // Any change of the centre restarts the clock: with a settle of 0.4, a button that
                // last moved at 10.0 is tapped from 10.4 on.
                if (s->since < 0 || c != s->centre) *s = {bot.Now(), c, -1};
                bot.Await(path + " to hold still");
                if (bot.Now() - s->since < settle) return false;
                std::string error;
                if (!bot.screen.Tap(path, error)) return bot.Fail(error);
                s->tappedAt = bot.StepFrames();
                return false;
            }};
}

BotStep BotMoves::Wait(std::string name, std::string what, Ready ready, double limit) {
    return {std::move(name), limit, [what, ready](Bot& bot) {
                bot.Await(what);
                return ready(bot);
            }};
}

BotStep BotMoves::Talk(std::string name) {
    auto s = std::make_shared<TalkState>();
    return {std::move(name), 90, [s](Bot& bot) {
                if (!bot.screen.Shown(BotPaths::kDialogue)) {
                    bot.Await("the dialogue to show");
                    // A hidden dialogue means not yet begun before the first sighting, and
                    // finished after it.
                    return s->seen;
                }
                s->seen = true;
                const std::string text = bot.screen.Text(BotPaths::kDialogueText);
                // Each change of the text restarts the second of reading time.
                if (text != s->text) *s = {true, text, bot.Now()};
                if (bot.Now() - s->since < 1.0) return bot.Await("the line to be read"), false;
                const std::string blocker = bot.screen.Blocker(BotPaths::kDialogueNext);
                bot.Await(std::string(BotPaths::kDialogueNext) + " (it " + blocker + ")");
                if (!blocker.empty()) return false;
                bot.Note(bot.screen.Text(BotPaths::kDialogueName) + ": " + text);
                std::string error;
                if (!bot.screen.Tap(BotPaths::kDialogueNext, error)) return bot.Fail(error);
                s->since = bot.Now(); // the next line, or the same one again if the tap missed
                return false;
            }};
}

BotStep BotMoves::WalkToCar() {
    auto begun = std::make_shared<bool>(false);
    return {"walk to the car", 40, [begun](Bot& bot) {
                // Begin runs on the first call, not when the step is built, so headway is timed
                // from the real start.
                if (!*begun) bot.walker.Begin(bot.Now()), bot.screen.ForgetControls();
                *begun = true;
                std::string error;
                glm::vec2 move(0.0f);
                bot.Await(std::string(BotPaths::kGetIn) + " to show");
                // Here move is still zero, so the hero is halted as the step ends.
                if (bot.screen.Blocker(BotPaths::kGetIn).empty())
                    return bot.screen.Walk(move, error) || bot.Fail(error);
                const auto* car = BotFind<CarController>::First(true);
                if (!car) return bot.Fail("there is no car");
                if (!bot.walker.Toward(car->gameObject()->transform.position(), bot.Now(), move, error))
                    return bot.Fail(error);
                // Unlike the return above, a walk that was accepted gives false, which keeps the
                // step going.
                return !bot.screen.Walk(move, error) && bot.Fail(error);
            }};
}

BotStep BotMoves::DriveToBay(std::string name, double limit) {
    auto begun = std::make_shared<bool>(false);
    return {std::move(name), limit, [begun](Bot& bot) {
                if (!*begun) bot.driver.Begin(bot.Now()), bot.screen.ForgetControls();
                *begun = true;
                BotDriver::Controls c;
                const CarController* car = CarController::Live();
                if (!car || bot.screen.Shown(BotPaths::kDoor)) {
                    // A bay stops the engine itself; once the door button shows the car must stand.
                    bot.Await(std::string(BotPaths::kDoor) + " (it " + bot.screen.Blocker(BotPaths::kDoor) +
                              ") with the car standing");
                    const bool stands = BotDriver::Stop(c);
                    if (car && !Send(bot, c)) return false;
                    // Both are needed: a missing car also leads here, and without the door button
                    // that must not count as arrival.
                    return stands && bot.screen.Shown(BotPaths::kDoor);
                }
                bot.Await(std::string(BotPaths::kDoor) + " (the car in a bay)");
                std::string why;
                const bool going = bot.driver.Steer(bot.Now(), c, why);
                // Taken before the failure check, so a note from the failing call is still logged.
                if (const std::string note = bot.driver.TakeNote(); !note.empty()) bot.Note(note);
                if (!going) return bot.Fail(why);
                Send(bot, c);
                return false;
            }};
}

BotStep BotMoves::Board(std::string name) {
    auto busy = std::make_shared<bool>(false);
    return Wait(std::move(name), "the busy panel to come and go and the route to lead on", [busy](Bot& bot) {
        // Until the panel has been seen, its absence means boarding has not begun. After it
        // closes, RouteLeft is negative while there is no route, so the step waits on.
        if (bot.screen.Shown(BotPaths::kBusy)) *busy = true;
        return *busy && !bot.screen.Shown(BotPaths::kBusy) && BotDriver::RouteLeft() > 0;
    });
}

} // namespace dp
