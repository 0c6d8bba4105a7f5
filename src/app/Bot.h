#pragma once
#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "app/BotCondition.h"
#include "app/BotDriver.h"
#include "app/BotScreen.h"
#include "app/BotStep.h"
#include "app/BotWalker.h"

namespace dp {

class Session;

// What the bot has done so far, for its closing table.
struct BotTally {
    int levelsPassed = 0;
    int rides = 0;
    int adsShown = 0;
    std::string cash;                    // as the top bar last showed it
    std::string coins;                   // the same, for the coins; empty outside the campaign
    std::map<std::string, int> passedIn; // levels passed, by challenge (the campaign's)
    int fares = -1;                      // open-world fares paid (the campaign's)
    double homeAt = -1;                  // game-clock seconds when home first showed
};

// Plays a whole game through the input a player gives: buttons tapped where they show on screen, the car
// driven with its pedals and wheel along the route, the hero walked with the move input. It reads what is on
// screen and where things are, and changes nothing itself. Its notes ("autoplay: ...") go to `out` beside the
// game's log; the wall time goes to `err`, so that a headless run's log is the same every time.
class Bot {
public:
    using Output = std::function<void(const std::string& line)>;
    Bot(Session& session, Output out, Output err, const volatile std::sig_atomic_t& stopRequested);

    // Plays the steps in order under the condition; 0 when the last one was done, 1 when one could not be
    // done (the line says which and what it waited for) or the run was stopped.
    int Play(std::vector<BotStep> steps, BotCondition condition = {});

    // For the steps.
    Session& session;
    BotScreen screen;
    BotDriver driver;
    BotWalker walker;
    BotTally tally;
    const BotCondition& Condition() const { return condition; }
    void Note(const std::string& text) const;
    // What the step waits for now; named in the failure when its time runs out.
    void Await(const std::string& what) { waitingFor = what; }
    // Fails the step with a reason; returns false so a tick can `return bot.Fail(...)`.
    bool Fail(const std::string& reason);
    double Now() const;      // seconds of game-clock time since the start
    double StepTime() const; // seconds since the current step began
    int StepFrames() const { return stepFrames; }

private:
    bool Tick(const BotStep& step);
    // One frame, after what the condition changes by then.
    void Frame();
    // Runs a condition's line; what went wrong, or empty.
    std::string Change(const std::string& line);
    void Table(double wallSeconds) const;

    Output out, err;
    const volatile std::sig_atomic_t& stopRequested;
    BotCondition condition;
    size_t changesMade = 0;
    std::string waitingFor;
    std::string failure;
    double stepStart = 0;
    int stepFrames = 0;
};

} // namespace dp
