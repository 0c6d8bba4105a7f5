/*
 * Plays a timed list of tracks on scene objects. Each update advances `time`, stops it at the
 * length and hands the old and new moments to Apply, which runs only what falls between them, so a
 * switch is not repeated on later frames. Enabled cutscenes also stand in a shared list, which
 * OwnsCamera searches for a playing one that holds the live camera.
 */
#include "platform/packages/Cutscene.h"
#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/packages/VirtualCamera.h"

namespace dp {
namespace {

std::vector<Cutscene*>& Enabled() {
    static std::vector<Cutscene*> list;
    return list;
}

} // namespace

void CutsceneTrack::Describe(Fields& f) {
    f("kind", kind);
    f("target", target);
    f("start", start);
    f("end", end);
    f("active", active);
    f("fromPosition", fromPosition);
    f("toPosition", toPosition);
    f("fromRotation", fromRotation);
    f("toRotation", toRotation);
    f("smooth", smooth);
}

float Cutscene::Duration() const {
    if (duration > 0) return duration;
    float last = 0;
    // Starts count too: a switch at 5 with end left at 0 still makes the length 5.
    for (auto& t : tracks)
        last = std::max({last, t.start, t.end});
    return last;
}

void Cutscene::Play() {
    time = 0;
    isPlaying = true;
    // The window leaves out its lower end, so -1 lets switches and moves at 0 take effect at once.
    Apply(-1.0f, 0.0f);
}

void Cutscene::Stop() {
    isPlaying = false;
}

void Cutscene::OnEnable() {
    Enabled().push_back(this);
    if (playOnEnable) Play();
}

void Cutscene::OnDisable() {
    std::erase(Enabled(), this);
}

bool Cutscene::OwnsCamera() {
    const VirtualCamera* live = VirtualCamera::Live();
    if (!live) return false;
    const GameObject* shot = live->gameObject();
    for (const Cutscene* c : Enabled()) {
        if (!c->isPlaying) continue;
        for (const Transform* t = &shot->transform; t; t = t->parent())
            if (t == &c->transform()) return true;
        for (const CutsceneTrack& t : c->tracks)
            if (t.target.get() == shot) return true;
    }
    return false;
}

void Cutscene::OnUpdate() {
    if (!isPlaying) return;
    const float before = time;
    // Stopping exactly at the length keeps a switch at the very end inside the last window.
    time = std::min(time + Time::deltaTime, Duration());
    Apply(before, time);
    if (time >= Duration()) {
        // Cleared before the hook runs, so a listener may call Play and the restart holds.
        isPlaying = false;
        onFinished.Invoke();
    }
}

// Plays the part of every track between two moments: switches that fall in (from, to], moves that overlap it.
void Cutscene::Apply(float from, float to) {
    for (auto& t : tracks) {
        GameObject* go = t.target.get();
        if (!go) continue;
        if (t.kind == CutsceneTrack::Kind::Activation) {
            if (t.start > from && t.start <= to) go->SetActive(t.active);
            // Comes after the start switch, so a track that begins and ends within one frame is
            // left switched back.
            if (t.end > t.start && t.end > from && t.end <= to) go->SetActive(!t.active);
            continue;
        }
        // A move that ended by `from` got its final pose in an earlier window and no longer holds
        // its object.
        if (to < t.start || from >= std::max(t.end, t.start)) continue;
        const float span = t.end - t.start;
        float u = span > 0 ? std::clamp((to - t.start) / span, 0.0f, 1.0f) : 1.0f;
        // Smoothstep: 0.25 becomes 0.156, while 0, 0.5 and 1 stay put.
        if (t.smooth) u = u * u * (3 - 2 * u);
        go->transform.localPosition = glm::mix(t.fromPosition, t.toPosition, u);
        go->transform.localRotation =
            glm::slerp(glm::quat(glm::radians(t.fromRotation)), glm::quat(glm::radians(t.toRotation)), u);
    }
}

void Cutscene::Describe(TypeInfo<Cutscene>& t) {
    t.Field("duration", &Cutscene::duration);
    t.Field("playOnEnable", &Cutscene::playOnEnable);
    t.Field("tracks", &Cutscene::tracks);
    t.Field("onFinished", &Cutscene::onFinished);
    t.Field("isPlaying", &Cutscene::isPlaying);
    t.Field("time", &Cutscene::time);
    t.Method("Play", &Cutscene::Play);
    t.Method("Stop", &Cutscene::Stop);
}

DP_COMPONENT(Cutscene);

} // namespace dp
