#pragma once

namespace dp {

// The phone's sideways tilt as its motion sensor reports it, for steering by tilt. The window feeds it on a
// device with an accelerometer; without one (a desktop, a browser that gives none) `present` stays false and
// tilt steering falls back to the on-screen arrows, so that mode still drives. A scenario can stand in for
// the sensor (`scripted`), and then the window leaves it alone.
struct TiltSensor {
    static inline bool present = false;
    static inline float degrees = 0.0f; // right positive: the top of the screen turned to the right
    static inline bool scripted = false;

    // Tilt steering reads the sensor, not the arrows.
    static bool Steers() { return present; }
    // Back to no sensor, for a fresh start.
    static void Reset() { present = false, degrees = 0.0f, scripted = false; }
};

} // namespace dp
