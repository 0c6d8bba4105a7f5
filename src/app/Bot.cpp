/*
 * Plays a list of steps against a running session, frame by frame, and turns the outcome into an
 * exit code. Play applies the condition's opening lines, hands the steps to Tick one after
 * another, then quits the session and prints the table, whether or not the end was reached.
 * Between ticks, Frame makes the condition's changes that have fallen due and advances the game.
 * Steps, overlay handling and timed changes all report trouble through Fail, whose text Tick reads
 * to end the run.
 */
#include "app/Bot.h"
#include "app/BotAds.h"
#include <chrono>
#include <cstdio>
#include "app/Session.h"
#include "platform/engine/Time.h"

namespace dp {

namespace {

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

} // namespace

Bot::Bot(Session& s, Output output, Output errors, const volatile std::sig_atomic_t& stop)
    : session(s), screen(s), out(std::move(output)), err(std::move(errors)), stopRequested(stop) {}

int Bot::Play(std::vector<BotStep> steps, BotCondition under) {
    const auto wallStart = std::chrono::steady_clock::now();
    condition = std::move(under);
    changesMade = 0;
    if (!condition.name.empty()) Note("condition " + condition.name + ": " + condition.about);
    std::string error;
    // The first refused line ends this loop; no step is then played, but the table is still
    // printed and Play returns 1.
    for (size_t i = 0; i < condition.atStart.size() && error.empty(); ++i)
        error = Change(condition.atStart[i]);
    if (!error.empty()) Note(error);
    bool reachedEnd = error.empty();
    for (const BotStep& step : steps)
        if (!reachedEnd || !Tick(step)) {
            reachedEnd = false;
            break;
        }
    session.Quit();
    if (reachedEnd) Note("reached the end");
    Table(std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
    return reachedEnd ? 0 : 1;
}

// Runs one step to its end: ticks after every frame until it is done, fails or runs out of time.
bool Bot::Tick(const BotStep& step) {
    // A step whose `when` says no counts as done: it takes no frame and leaves no note.
    if (step.when && !step.when(*this)) return true;
    stepStart = Now();
    stepFrames = 0;
    waitingFor = "it to finish";
    failure.clear();
    Note(Seconds(stepStart) + ": " + step.name);
    for (;;) {
        // An overlay is answered before the step gets its tick, and the time this takes still
        // counts towards the step's limit. A step that watches advertisements is left out, or its
        // video would be closed before the reward was earned.
        if (!step.watchesAds && BotAds::Dismiss(*this)) {
            Frame();
            continue;
        }
        if (step.tick(*this)) return true;
        // These checks come after the tick, so a step that finishes on its last allowed frame
        // still passes. The first reason found is kept.
        if (failure.empty() && stopRequested) failure = "the run was stopped";
        if (failure.empty() && session.Quitting()) failure = "the game quit";
        if (failure.empty() && StepTime() > step.limit)
            failure = "not done within " + Seconds(step.limit) + ", waiting for " + waitingFor;
        if (!failure.empty()) {
            Note("step '" + step.name + "' failed: " + failure);
            return false;
        }
        Frame();
    }
}

void Bot::Frame() {
    // `changesMade` is the index of the next change, so `later` must be in order of time. A change
    // at 20 s is made before the first frame that begins at 20 s or after, whichever step is
    // running.
    for (; changesMade < condition.later.size() && Now() >= condition.later[changesMade].at; ++changesMade) {
        Note(Seconds(Now()) + ": " + condition.later[changesMade].note);
        if (const std::string error = Change(condition.later[changesMade].line); !error.empty()) Fail(error);
    }
    session.Frame();
    // Still 0 at a step's first tick, which is how BotAds::WatchRewarded knows to forget the
    // previous advertisement.
    ++stepFrames;
}

// A condition's line is the runner's own; one it refuses is the bot's fault, named as a step's would be.
std::string Bot::Change(const std::string& line) {
    std::string error;
    if (session.Execute(line, error)) return {};
    return "the condition's line '" + line + "' failed: " + error;
}

void Bot::Table(double wallSeconds) const {
    char line[96];
    const auto row = [&](const char* name, const std::string& value) {
        std::snprintf(line, sizeof line, "autoplay: | %-20s | %12s |", name, value.c_str());
        out(line);
    };
    row("levels passed", std::to_string(tally.levelsPassed));
    for (const auto& [challenge, passed] : tally.passedIn)
        row(("  in " + challenge).c_str(), std::to_string(passed));
    row("rides", std::to_string(tally.rides));
    // -1 means fares were never counted and hides the row; 0 still prints one.
    if (tally.fares >= 0) row("open-world fares", std::to_string(tally.fares));
    row("cash", tally.cash.empty() ? "unknown" : tally.cash);
    if (!tally.coins.empty()) row("coins", tally.coins);
    row("advertisements shown", std::to_string(tally.adsShown));
    row("home reached at", tally.homeAt < 0 ? "never" : Seconds(tally.homeAt));
    row("simulated time", Seconds(Now()));
    // Wall time differs on every run, so it stays out of the log.
    std::snprintf(line, sizeof line, "autoplay: | %-20s | %12s |", "wall time", Seconds(wallSeconds).c_str());
    err(line);
}

void Bot::Note(const std::string& text) const {
    out("autoplay: " + text);
}

bool Bot::Fail(const std::string& reason) {
    if (failure.empty()) failure = reason;
    return false;
}

double Bot::Now() const {
    return Time::realtimeSinceStartup;
}

double Bot::StepTime() const {
    return Now() - stepStart;
}

} // namespace dp
