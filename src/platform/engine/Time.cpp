#include "platform/engine/Time.h"
#include <chrono>
#include <thread>

namespace dp {

namespace {
int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

RealClock::RealClock() : lastNanos(NowNanos()) {}

double RealClock::NextFrame(int targetFrameRate) {
    if (targetFrameRate > 0) {
        // Pace to the target: sleep most of the remainder, then spin the last fraction for even frames.
        const int64_t frameNanos = 1'000'000'000LL / targetFrameRate;
        const int64_t due = lastNanos + frameNanos;
        int64_t now = NowNanos();
        if (due - now > 2'000'000)
            std::this_thread::sleep_for(std::chrono::nanoseconds(due - now - 1'000'000));
        while ((now = NowNanos()) < due)
            std::this_thread::yield();
    }
    const int64_t now = NowNanos();
    const double delta = static_cast<double>(now - lastNanos) / 1e9;
    lastNanos = now;
    return delta;
}

} // namespace dp
