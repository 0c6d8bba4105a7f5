#pragma once
#include <glm/glm.hpp>

namespace dp {

// The device's accelerometer, read once a frame into the tilt the car's tilt steering takes. Opened on the
// first read; a device without one (a desktop) reads as no sensor.
class MotionSensor {
public:
    MotionSensor() = default;
    MotionSensor(const MotionSensor&) = delete;
    MotionSensor& operator=(const MotionSensor&) = delete;
    ~MotionSensor();
    void Poll();

    // The sideways tilt in degrees (right positive) of a screen held in `orientation` (SDL's display
    // orientation), from the accelerometer's reading in the device's own axes (x right and y up in its
    // natural portrait, z out of the screen; at rest it reads straight up, away from the ground).
    static float Degrees(glm::vec3 reading, int orientation);

private:
    void* sensor = nullptr; // SDL_Sensor
    bool tried = false, subsystem = false;
};

} // namespace dp
