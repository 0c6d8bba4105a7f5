#pragma once
#include "platform/engine/Time.h"

namespace dp {

// Frames of exactly 1/60 s of real time, paced to the wall clock: play that feels live, yet a recording of it
// replays frame for frame on the runner's manual clock. A machine that falls behind plays slower, never
// differently.
class PacedClock : public Clock {
public:
    double NextFrame(int) override {
        pace.NextFrame(60);
        return 1.0 / 60.0;
    }

private:
    RealClock pace;
};

} // namespace dp
