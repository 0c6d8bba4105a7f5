/*
 * Turns decibel volumes on a tree of groups into one linear factor per group. Game code writes a
 * volume through SetFloat, which finds the group by its exposed name; Gain later multiplies the
 * factors from that group up to the topmost one. Nothing is cached, so a new volume counts from
 * the next call to Gain.
 */
#include "platform/audio/AudioMixer.h"
#include <cmath>

namespace dp {

float DecibelsToGain(float decibels) {
    // One NaN would otherwise spread through the whole product in Gain.
    if (std::isnan(decibels)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

AudioMixerGroup* AudioMixerGroup::ParentGroup() const {
    // The search starts at the parent object so that a group is not taken for its own parent; the
    // loop in Gain needs this chain to end.
    Transform* p = transform().parent();
    return p ? p->gameObject()->GetComponentInParent<AudioMixerGroup>() : nullptr;
}

AudioMixer* AudioMixerGroup::Mixer() const {
    return gameObject()->GetComponentInParent<AudioMixer>();
}

float AudioMixerGroup::Gain() const {
    float gain = 1.0f;
    // Multiplying factors equals adding decibels: -20 dB under -20 dB gives 0.1 * 0.1 = 0.01,
    // which is -40 dB.
    for (const AudioMixerGroup* g = this; g; g = g->ParentGroup())
        gain *= DecibelsToGain(g->volume);
    return gain;
}

void AudioMixerGroup::Describe(TypeInfo<AudioMixerGroup>& t) {
    t.Field("volume", &AudioMixerGroup::volume);
    t.Field("exposedVolume", &AudioMixerGroup::exposedVolume);
}

AudioMixerGroup* AudioMixer::Exposing(const std::string& name) const {
    // Groups that are not exposed have an empty name and would match here.
    if (name.empty()) return nullptr;
    for (AudioMixerGroup* g : gameObject()->GetComponentsInChildren<AudioMixerGroup>(true))
        if (g->exposedVolume == name) return g;
    return nullptr;
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    AudioMixerGroup* g = Exposing(name);
    if (!g) return false;
    g->volume = decibels;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
    AudioMixerGroup* g = Exposing(name);
    if (!g) return false;
    decibels = g->volume;
    return true;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& name) const {
    std::vector<AudioMixerGroup*> out;
    for (AudioMixerGroup* g : gameObject()->GetComponentsInChildren<AudioMixerGroup>(true))
        if (g->name() == name) out.push_back(g);
    return out;
}

void AudioMixer::Describe(TypeInfo<AudioMixer>&) {}

DP_COMPONENT(AudioMixerGroup);
DP_COMPONENT(AudioMixer);

} // namespace dp
