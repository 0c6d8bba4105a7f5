#pragma once
// Shared by the world tests: a fresh engine on the real content, and small builders for bodies and ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace dp::worldtest {

// Notes every trigger and contact call it gets, as "enter OTHER TAG", "stay ...", "exit ...".
class Recorder : public Component {
public:
    std::vector<std::string> calls;
    int Count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls)
            n += c == call;
        return n;
    }
    void OnTriggerEnter(Collider& c) override { Note("enter", c); }
    void OnTriggerStay(Collider& c) override { Note("stay", c); }
    void OnTriggerExit(Collider& c) override { Note("exit", c); }
    void OnContactEnter(Collision& c) override { Note("contact-enter", *c.collider); }
    void OnContactStay(Collision& c) override { Note("contact-stay", *c.collider); }
    void OnContactExit(Collision& c) override { Note("contact-exit", *c.collider); }

private:
    void Note(const char* what, Collider& c) {
        calls.push_back(std::string(what) + " " + c.gameObject()->name + " " + c.gameObject()->tag);
    }
};

class WorldTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Engine::Get().SetContentRoot(DP_CONTENT_DIR);
        Input::SetScreenSize({1920.0f, 1080.0f});
        VehicleSettings::Instance().Reload();
    }
    void TearDown() override {
        Engine::Get().Reset();
        Physics::gravity = glm::vec3(0, -9.81f, 0);
        VehicleSettings::Instance().Reload();
    }

public:
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Get().Frame(1.0 / 60.0);
    }
    static void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60.0))); }

    // A static box standing on y = 0 (its top at `top`), or any box when `mass` is given a body.
    static GameObject* Box(const std::string& name, glm::vec3 centre, glm::vec3 size, float mass = 0,
                           bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform.localPosition = centre;
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        if (mass > 0) go->AddComponent<Rigidbody>()->mass = mass;
        return go;
    }
    static GameObject* Ground(float halfSize = 60) {
        return Box("Ground", {0, -0.5f, 0}, {2 * halfSize, 1, 2 * halfSize});
    }
};

inline float Horizontal(const glm::vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

} // namespace dp::worldtest
