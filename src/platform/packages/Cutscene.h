#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

// One line of a cutscene: from `start` to `end` seconds it switches an object on (or off) or moves it.
struct CutsceneTrack {
    enum class Kind : int32_t { Activation, Move };
    Kind kind = Kind::Activation;
    Ref<GameObject> target;
    float start = 0;
    float end = 0;
    // Activation: the object is set to `active` at start, and back at end when end is after start.
    bool active = true;
    // Move: local position and rotation (degrees) blended from the first to the second pair over the track.
    glm::vec3 fromPosition{0.0f}, toPosition{0.0f};
    glm::vec3 fromRotation{0.0f}, toRotation{0.0f};
    bool smooth = true; // ease in and out rather than at an even pace

    void Describe(Fields& f);
};

// A cutscene of the sequencer: tracks played in game time. Its length is `duration`, or the end of its
// last track when that is 0. Plays when its object is enabled (with playOnEnable) or on Play.
class Cutscene : public Component {
public:
    float duration = 0;
    bool playOnEnable = true;
    std::vector<CutsceneTrack> tracks;
    Hook<> onFinished;
    bool isPlaying = false; // set by the sequencer
    float time = 0;         // seconds played

    // Starts from the beginning.
    void Play();
    void Stop();
    // Length in seconds.
    float Duration() const;
    // A playing cutscene has the screen: the live virtual camera is one of its shots (one of its tracks'
    // targets, or an object under the cutscene's own). The player's bodies take no input meanwhile.
    static bool OwnsCamera();
    static void Describe(TypeInfo<Cutscene>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Apply(float from, float to);
};

} // namespace dp
