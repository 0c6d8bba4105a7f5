#pragma once
#include <cstdint>

namespace dp {

// The time scale goes from 0 to this: past it a frame would take longer than the time it stands for.
constexpr float kMaxTimeScale = 100.0f;

// The frame clock, sampled once a frame so every component and routine sees the same time.
struct Time {
    static inline double time = 0; // game time since start (scaled)
    static inline double realtimeSinceStartup = 0;
    static inline float deltaTime = 0; // scaled, clamped to maximumDeltaTime
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 0.1f;
    static inline double fixedTime = 0;
    static inline int64_t frameCount = 0;
    static inline bool inPhysicsStep = false;

    static void Reset() {
        time = realtimeSinceStartup = fixedTime = 0;
        deltaTime = unscaledDeltaTime = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 0.1f;
        frameCount = 0;
        inPhysicsStep = false;
    }
};

// Where frame times come from: a manual clock (tests, the scenario runner) or the real one (the desktop).
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds of real time since the previous frame; may sleep to pace the frame rate.
    virtual double NextFrame(int targetFrameRate) = 0;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(double frameSeconds = 1.0 / 60.0) : step(frameSeconds) {}
    double NextFrame(int) override { return step; }
    double step;
};

class RealClock : public Clock {
public:
    RealClock();
    double NextFrame(int targetFrameRate) override;

private:
    int64_t lastNanos;
};

} // namespace dp
