#pragma once
#include <functional>
#include <string>

namespace dp {

class Bot;

// One thing the bot does, as a player would, within a time: its tick runs after every frame until it says the
// step is done (or fails it through the bot).
struct BotStep {
    std::string name;  // "walk to the car": named when the step cannot be done
    double limit = 30; // seconds of game-clock time the step may take
    std::function<bool(Bot& bot)> tick;
    // Most steps close a full-screen advertisement that comes up, as a player does; a step that watches one
    // leaves it to its tick.
    bool watchesAds = false;
    // A step is taken only when this says so as its turn comes (every one is, without it).
    std::function<bool(Bot& bot)> when = nullptr;
};

} // namespace dp
