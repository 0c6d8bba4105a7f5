// Scenario commands for the world: holding the car's and the character's controls, reading places and speeds.
#include <charconv>
#include <cmath>
#include "app/Session.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"
#include "platform/packages/CarController.h"
#include "platform/packages/OnFootCharacter.h"
#include "platform/physics/Rigidbody.h"

namespace dp {

namespace {

bool ParseUnit(const std::string& s, float& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v) && v >= -1.0f && v <= 1.0f;
}

std::string Vec3Text(const glm::vec3& v) {
    return FloatText(v.x) + " " + FloatText(v.y) + " " + FloatText(v.z);
}

GameObject* At(const std::vector<std::string>& w, std::string& error) {
    GameObject* go = Engine::Get().FindPath(w[2]);
    if (!go) error = "no object at " + QuotePath(w[2]);
    return go;
}

[[maybe_unused]] const bool registered = [] {
    Session::AddCommand("drive", [](Session&, const std::vector<std::string>& w, const Session::Answerer&,
                                    std::string& error) {
        float throttle = 0, steer = 0;
        if (w.size() != 3) return error = "usage: drive THROTTLE STEER", false;
        if (!ParseUnit(w[1], throttle) || !ParseUnit(w[2], steer))
            return error = "drive wants a throttle and a steer, each from -1 to 1", false;
        CarController* car = CarController::Live();
        if (!car) return error = "no car is being driven (none has its engine running)", false;
        car->SetExternalInput(throttle, steer);
        return true;
    });
    Session::AddCommand("walk", [](Session&, const std::vector<std::string>& w, const Session::Answerer&,
                                   std::string& error) {
        float x = 0, z = 0;
        if (w.size() != 3) return error = "usage: walk X Z", false;
        if (!ParseUnit(w[1], x) || !ParseUnit(w[2], z))
            return error = "walk wants X and Z, each from -1 to 1", false;
        OnFootCharacter* hero = OnFootCharacter::Live();
        if (!hero) return error = "no character is on foot", false;
        hero->SetExternalMove({x, z});
        return true;
    });
    Session::AddPrint("position", [](Session&, const std::vector<std::string>& w,
                                     const Session::Answerer& answer, std::string& error) {
        if (w.size() != 3) return error = "usage: print position PATH", false;
        GameObject* go = At(w, error);
        if (!go) return false;
        answer(Vec3Text(go->transform.position()));
        return true;
    });
    Session::AddPrint("velocity", [](Session&, const std::vector<std::string>& w,
                                     const Session::Answerer& answer, std::string& error) {
        if (w.size() != 3) return error = "usage: print velocity PATH", false;
        GameObject* go = At(w, error);
        if (!go) return false;
        auto* rb = go->GetComponent<Rigidbody>();
        if (!rb) return error = QuotePath(w[2]) + " has no Rigidbody", false;
        answer(Vec3Text(rb->velocity));
        return true;
    });
    return true;
}();

} // namespace

} // namespace dp
