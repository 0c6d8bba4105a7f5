#include "platform/render/MotionSensor.h"
#include <cmath>
#include <SDL.h>
#include "platform/packages/TiltSensor.h"

namespace dp {

MotionSensor::~MotionSensor() {
    if (sensor) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor));
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

float MotionSensor::Degrees(glm::vec3 g, int orientation) {
    // "Up" and "right" of the picture as the device's axes; a turn of the screen to the right (clockwise, as
    // a wheel) moves what reads as up towards the picture's left.
    glm::vec2 up(0, 1), right(1, 0); // portrait
    switch (orientation) {
    case SDL_ORIENTATION_LANDSCAPE: // the device's right side on top
        up = {1, 0}, right = {0, -1};
        break;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        up = {-1, 0}, right = {0, 1};
        break;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        up = {0, -1}, right = {-1, 0};
        break;
    default:
        break;
    }
    const glm::vec2 flat(g.x, g.y);
    return glm::degrees(std::atan2(-glm::dot(flat, right), glm::dot(flat, up)));
}

void MotionSensor::Poll() {
    if (TiltSensor::scripted) return;
    if (!tried) {
        tried = true;
        subsystem = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
        if (subsystem)
            for (int i = 0; i < SDL_NumSensors() && !sensor; ++i)
                if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor = SDL_SensorOpen(i);
    }
    float data[3] = {0, 0, 0};
    TiltSensor::present = sensor && SDL_SensorGetData(static_cast<SDL_Sensor*>(sensor), data, 3) == 0;
    // Lying flat it cannot tell which way is up: no tilt then.
    const glm::vec3 g(data[0], data[1], data[2]);
    const bool upright = std::hypot(g.x, g.y) > 0.2f * SDL_STANDARD_GRAVITY;
    TiltSensor::degrees = TiltSensor::present && upright ? Degrees(g, SDL_GetDisplayOrientation(0)) : 0.0f;
}

} // namespace dp
