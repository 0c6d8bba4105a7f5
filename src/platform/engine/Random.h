#pragma once
#include <cstdint>

namespace dp {

// The game's one source of random choices; seeded, so a run with the same seed repeats exactly.
class Random {
public:
    static void Seed(uint64_t seed);
    // [min, max) for ints, as the content expects of a pick among N items; min when the range is empty.
    static int Range(int min, int max);
    // [min, max] for floats.
    static float Range(float min, float max);
    static float Value(); // [0, 1]
};

} // namespace dp
