#include "platform/graphics/Animator.h"
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <nlohmann/json.hpp>
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace dp {

namespace {

using Json = nlohmann::json;

bool ParseController(const Json& j, AnimatorController& c, std::string& error) {
    using P = AnimatorController::ParameterType;
    using M = AnimatorController::Condition::Mode;
    static const std::map<std::string, P> types = {
        {"float", P::Float}, {"int", P::Int}, {"bool", P::Bool}, {"trigger", P::Trigger}};
    static const std::map<std::string, M> modes = {{"if", M::If},
                                                   {"ifNot", M::IfNot},
                                                   {"greater", M::Greater},
                                                   {"less", M::Less},
                                                   {"equals", M::Equals}};
    if (!j.is_object() || !j.contains("states") || !j["states"].is_array() || j["states"].empty())
        return error = "expected an object with a non-empty \"states\" array", false;
    for (const Json& p : j.value("parameters", Json::array())) {
        AnimatorController::Parameter param;
        param.name = p.value("name", "");
        auto t = types.find(p.value("type", "trigger"));
        if (param.name.empty() || t == types.end())
            return error = "a parameter needs a name and a known type", false;
        param.type = t->second;
        param.defaultValue = p.value("default", 0.0f);
        c.parameters.push_back(param);
    }
    for (const Json& s : j["states"]) {
        AnimatorController::State state;
        state.name = s.value("name", "");
        state.length = s.value("length", 1.0f);
        state.loop = s.value("loop", true);
        if (state.name.empty() || !(state.length > 0))
            return error = "a state needs a name and a positive length", false;
        c.states.push_back(state);
    }
    c.defaultState = j.value("defaultState", c.states.front().name);
    if (!c.FindState(c.defaultState))
        return error = "default state '" + c.defaultState + "' does not exist", false;
    for (const Json& t : j.value("transitions", Json::array())) {
        AnimatorController::Transition tr;
        tr.from = t.value("from", "*");
        tr.to = t.value("to", "");
        tr.exitTime = t.value("exitTime", -1.0f);
        if ((tr.from != "*" && !c.FindState(tr.from)) || !c.FindState(tr.to))
            return error = "transition " + tr.from + " -> " + tr.to + " names a state that does not exist",
                   false;
        for (const Json& cj : t.value("conditions", Json::array())) {
            AnimatorController::Condition cond;
            cond.parameter = cj.value("parameter", "");
            if (c.FindParameter(cond.parameter) < 0)
                return error = "transition " + tr.from + " -> " + tr.to + " tests unknown parameter '" +
                               cond.parameter + "'",
                       false;
            const bool isTrigger = c.parameters[c.FindParameter(cond.parameter)].type == P::Trigger;
            auto m = modes.find(cj.value("mode", "if"));
            if (m == modes.end())
                return error = "unknown condition mode in " + tr.from + " -> " + tr.to, false;
            cond.mode = isTrigger ? M::If : m->second;
            cond.value = cj.value("value", 0.0f);
            tr.conditions.push_back(cond);
        }
        c.transitions.push_back(tr);
    }
    return true;
}

} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name,
                                                                   std::string& error) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    const std::string file = Engine::Get().ContentRoot() + "/animators/" + name + ".json";
    // Keyed by file so that tests with their own content folder get their own assets.
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::ifstream in(file);
    if (!in) {
        error = "animator controller " + file + " cannot be opened";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Json j = Json::parse(ss.str(), nullptr, false);
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    if (j.is_discarded()) {
        error = file + ": not valid JSON";
        return nullptr;
    }
    if (!ParseController(j, *c, error)) {
        error = file + ": " + error;
        return nullptr;
    }
    cache[file] = c;
    return c;
}

int AnimatorController::FindParameter(const std::string& parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

const AnimatorController::State* AnimatorController::FindState(const std::string& state) const {
    for (auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

void Animator::OnCreate() {
    if (!controller.empty() && !asset) SetController(controller);
}

void Animator::SetController(const std::string& name) {
    std::string error;
    auto loaded = name.empty() ? nullptr : AnimatorController::Load(name, error);
    if (!name.empty() && !loaded) {
        Log::Error("Animator on '" + gameObject()->Path() + "': " + error);
        return;
    }
    controller = name;
    asset = loaded;
    values.clear();
    currentState.clear();
    stateTime = 0;
    if (!asset) return;
    for (auto& p : asset->parameters)
        values.push_back(p.type == AnimatorController::ParameterType::Trigger ? 0 : p.defaultValue);
    currentState = asset->defaultState;
}

int Animator::Parameter(const std::string& name, const char* operation) const {
    const int i = asset ? asset->FindParameter(name) : -1;
    if (i < 0)
        Log::Warning(std::string("Animator on '") + gameObject()->Path() + "': " + operation + " of '" +
                     name + "', which controller '" + controller + "' does not have");
    return i;
}

void Animator::Set(const std::string& name, float value, const char* operation) {
    if (int i = Parameter(name, operation); i >= 0) values[i] = value;
}

void Animator::SetTrigger(const std::string& name) {
    Set(name, 1, "SetTrigger");
}
void Animator::ResetTrigger(const std::string& name) {
    Set(name, 0, "ResetTrigger");
}
void Animator::SetBool(const std::string& name, bool value) {
    Set(name, value ? 1.0f : 0.0f, "SetBool");
}
void Animator::SetFloat(const std::string& name, float value) {
    Set(name, value, "SetFloat");
}
void Animator::SetInteger(const std::string& name, int value) {
    Set(name, static_cast<float>(value), "SetInteger");
}

bool Animator::HasParameter(const std::string& name) const {
    return asset && asset->FindParameter(name) >= 0;
}

bool Animator::GetBool(const std::string& name) const {
    const int i = Parameter(name, "GetBool");
    return i >= 0 && values[i] != 0;
}
float Animator::GetFloat(const std::string& name) const {
    const int i = Parameter(name, "GetFloat");
    return i >= 0 ? values[i] : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
    const int i = Parameter(name, "GetInteger");
    return i >= 0 ? static_cast<int>(std::lround(values[i])) : 0;
}

float Animator::NormalizedTime() const {
    const AnimatorController::State* s = asset ? asset->FindState(currentState) : nullptr;
    return s ? stateTime / s->length : 0.0f;
}

void Animator::Play(const std::string& state) {
    if (!asset || !asset->FindState(state)) {
        Log::Warning("Animator on '" + gameObject()->Path() + "': no state '" + state + "' to play");
        return;
    }
    currentState = state;
    stateTime = 0;
}

bool Animator::Holds(const AnimatorController::Condition& c) const {
    using M = AnimatorController::Condition::Mode;
    const float v = values[asset->FindParameter(c.parameter)];
    switch (c.mode) {
    case M::If:
        return v != 0;
    case M::IfNot:
        return v == 0;
    case M::Greater:
        return v > c.value;
    case M::Less:
        return v < c.value;
    case M::Equals:
        return v == c.value;
    }
    return false;
}

void Animator::OnUpdate() {
    if (!asset) return;
    stateTime += (unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed;
    // At most one transition a frame, the first that holds, as the asset lists them.
    for (auto& t : asset->transitions) {
        if (t.from != currentState && !(t.from == "*" && t.to != currentState)) continue;
        if (t.exitTime >= 0 && NormalizedTime() < t.exitTime) continue;
        bool ok = true;
        for (auto& c : t.conditions)
            ok = ok && Holds(c);
        if (!ok) continue;
        for (auto& c : t.conditions) {
            const int i = asset->FindParameter(c.parameter);
            if (asset->parameters[i].type == AnimatorController::ParameterType::Trigger) values[i] = 0;
        }
        currentState = t.to;
        stateTime = 0;
        break;
    }
}

void Animator::Describe(TypeInfo<Animator>& t) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Field("unscaledTime", &Animator::unscaledTime);
    t.Field("currentState", &Animator::currentState);
    t.Field("stateTime", &Animator::stateTime);
    t.Method("SetController", &Animator::SetController);
    t.Method("SetTrigger", &Animator::SetTrigger);
    t.Method("ResetTrigger", &Animator::ResetTrigger);
    t.Method("Play", &Animator::Play);
}

DP_COMPONENT(Animator);

} // namespace dp
