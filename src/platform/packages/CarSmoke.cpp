#include "platform/packages/CarSmoke.h"
#include <algorithm>
#include <cmath>
#include <string>
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Renderers.h"

namespace dp {

void CarSmoke::Make() {
    out.clear();
    const int count = std::clamp(puffs, 1, 32);
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Puff" + std::to_string(i + 1), gameObject()->scene());
        go->transform.SetParent(&transform(), false);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(PrimitiveMesh::Sphere);
        r->material.name = "smoke";
        r->castShadows = r->receiveShadows = false;
        // Started a share of a lifetime apart, so one leaves the car at a steady beat.
        out.push_back({Ref<GameObject>(go), transform().position(), lifetime * i / count});
    }
}

void CarSmoke::OnUpdate() {
    if (out.empty() || !out.front().object) Make();
    const float thick = std::clamp(amount, 0.0f, 1.0f);
    const int count = static_cast<int>(out.size());
    const int shown = static_cast<int>(std::ceil(thick * static_cast<float>(count)));
    const float life = std::max(lifetime, 0.1f);
    for (size_t i = 0; i < out.size(); ++i) {
        Puff& p = out[i];
        if (!p.object) continue;
        p.age += Time::deltaTime;
        if (p.age >= life) {
            p.age = std::fmod(p.age, life);
            p.from = transform().position();
        }
        // The puffs out are spread evenly over the beat, so thin smoke is a thinner column, not a gap.
        const int k = static_cast<int>(i);
        const bool on = (k + 1) * shown / count > k * shown / count;
        p.object->SetActive(on);
        if (!on) continue;
        const float t = p.age / life;
        // Each puff drifts its own way as it rises: spread round the circle by the golden angle.
        const float way = static_cast<float>(i) * 2.39996f;
        const glm::vec3 drift = glm::vec3(std::cos(way), 0, std::sin(way)) * (0.35f * t);
        p.object->transform.SetPosition(p.from + glm::vec3(0, rise * p.age, 0) + drift);
        const float size = glm::mix(startSize, endSize, std::sqrt(t)) * (0.6f + 0.4f * thick);
        p.object->transform.localScale = glm::vec3(size);
        // In quickly, out slowly; thicker smoke is darker.
        const float fade = std::min(t / 0.1f, 1.0f) * (1.0f - t);
        auto* r = p.object->GetComponent<MeshRenderer>();
        r->material.color =
            glm::vec4(glm::vec3(color) * (1.15f - 0.3f * thick), color.a * fade * (0.5f + 0.5f * thick));
    }
}

void CarSmoke::Describe(TypeInfo<CarSmoke>& t) {
    t.Field("amount", &CarSmoke::amount);
    t.Field("puffs", &CarSmoke::puffs);
    t.Field("lifetime", &CarSmoke::lifetime);
    t.Field("rise", &CarSmoke::rise);
    t.Field("startSize", &CarSmoke::startSize);
    t.Field("endSize", &CarSmoke::endSize);
    t.Field("color", &CarSmoke::color);
}

DP_COMPONENT(CarSmoke);

} // namespace dp
