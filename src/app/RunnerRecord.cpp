// Runner commands a recording is written in: keys held and let go, the pointer and each finger as the window
// reports them, and the seed of the game's random choices.
#include <charconv>
#include <climits>
#include "app/Recorder.h"
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"

namespace dp {

namespace {

bool KeyDown(RunnerArgs& a) {
    Input::QueueKeyDown(a[0]);
    return true;
}

bool KeyUp(RunnerArgs& a) {
    Input::QueueKeyUp(a[0]);
    return true;
}

bool Pointer(RunnerArgs& a) {
    float x = 0, y = 0;
    if (!a.Real(0, x) || !a.Real(1, y)) return a.Fail("pointer wants two pixel coordinates");
    bool down = false;
    if (!a.Bool(2, down)) return false;
    Input::QueuePointer({x, y}, down);
    return true;
}

// As the window reports a finger: the first touch also tells the app there is a touch screen.
bool Finger(RunnerArgs& a) {
    int64_t id = 0;
    float x = 0, y = 0;
    if (!a.Integer(0, id, INT_MIN, INT_MAX)) return a.NotA(0, "a finger number");
    if (!a.Real(1, x) || !a.Real(2, y)) return a.Fail("finger wants two pixel coordinates");
    const int phase = a.Choice(3); // a place in the words table the usage was made from
    if (phase < 0) return false;
    AppServices::Get().NoteTouch();
    Input::QueueTouch(static_cast<int>(id), {x, y}, kTouchPhaseWords[phase].phase);
    return true;
}

bool Seed(RunnerArgs& a) {
    const std::string& word = a[0];
    uint64_t seed = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), seed);
    if (ec != std::errc() || end != word.data() + word.size())
        return a.NotA(0, "a seed (a whole number from 0)");
    Random::Seed(seed);
    return true;
}

[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"keydown", "NAME", "a key pressed and held until `keyup NAME`", KeyDown},
    {"keyup", "NAME", "a held key let go", KeyUp},
    {"pointer", "X Y down|up",
     "the mouse pointer moved to screen pixel (X, Y), its button held (`down`) or not (`up`)", Pointer},
    {"finger", "ID X Y " + TouchPhaseChoices(),
     "one finger's touch at screen pixel (X, Y), as the window reports it", Finger},
    {"seed", "N", "seed the game's random choices (as `--seed N` does)", Seed},
});

} // namespace

} // namespace dp
