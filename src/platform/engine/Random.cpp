#include "platform/engine/Random.h"
#include <random>

namespace dp {

namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(std::random_device{}());
    return engine;
}
} // namespace

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Not std::uniform_int_distribution: its sequence differs between standard libraries, and seeded runs
    // must repeat everywhere.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Engine()() % span));
}

float Random::Value() {
    return static_cast<float>(static_cast<double>(Engine()() >> 11) / 9007199254740991.0);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

} // namespace dp
