#pragma once
#include <string>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class AudioMixer;

// Decibels to a linear factor: 0 dB is 1, -6.02 dB about 0.5, -inf (and anything that is not a number) 0.
float DecibelsToGain(float decibels);

// A group of a mixer. Players routed to it are attenuated by its volume and by that of every group above it
// in the object tree (Master, Master/Music, Master/SFX).
class AudioMixerGroup : public Component {
public:
    float volume = 0.0f;       // decibels
    std::string exposedVolume; // the name under which the mixer exposes `volume`; empty when not exposed

    AudioMixerGroup* ParentGroup() const;
    AudioMixer* Mixer() const;
    // This group's volume and those above it, as one linear factor.
    float Gain() const;
    static void Describe(TypeInfo<AudioMixerGroup>& t);
};

// The mixer: its groups are the AudioMixerGroup objects below it; game code sets their volumes through the
// exposed decibel parameters.
class AudioMixer : public Component {
public:
    // False when no group of this mixer exposes a parameter of that name.
    bool SetFloat(const std::string& name, float decibels);
    bool GetFloat(const std::string& name, float& decibels) const;
    // The groups whose object is named `name`, in tree order.
    std::vector<AudioMixerGroup*> FindMatchingGroups(const std::string& name) const;
    static void Describe(TypeInfo<AudioMixer>& t);

private:
    AudioMixerGroup* Exposing(const std::string& name) const;
};

} // namespace dp
