/*
 * Loads animation state machines from JSON and plays them. Parsing refuses a controller whose
 * transitions name unknown states or parameters, and the playing code relies on that when it looks
 * them up. A loaded controller is shared and read-only; each Animator keeps its own parameter
 * values, in the order of the controller's parameters, with its current state and the time spent
 * in it. Setters change the values, and OnUpdate tests them once a frame to pick a transition.
 */
#include "platform/graphics/Animator.h"
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <type_traits>
#include "platform/engine/Engine.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace dp {

namespace {

using P = AnimatorController::ParameterType;
using M = AnimatorController::Condition::Mode;

// The result is always false, so a caller can report and fail in one return statement.
bool Wrong(const std::string& where, const char* key, const char* kind, std::string& error) {
    error = where + "'" + key + "' is not " + kind;
    return false;
}

// A member of `j` read as T, `fallback` when it is absent; false with `error` when it holds another kind.
template <class T>
bool Member(const Json& j, const char* key, T& out, T fallback, const std::string& where,
            std::string& error) {
    const auto it = j.find(key);
    // Set before the lookup is judged, so an absent member leaves the fallback in place and counts
    // as success.
    out = std::move(fallback);
    if (it == j.end()) return true;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return Wrong(where, key, "a text", error);
        out = it->template get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) return Wrong(where, key, "true or false", error);
        out = it->template get<bool>();
    } else {
        // Types other than text and bool end up here as float. The range is checked on the JSON
        // number, before the narrowing cast.
        if (!FitsFloat(*it)) return Wrong(where, key, "a number", error);
        out = static_cast<float>(it->template get<double>());
    }
    return true;
}

// The objects of an array member, none when it is absent.
bool Objects(const Json& j, const char* key, std::vector<const Json*>& out, std::string& error) {
    // ParseTransitions reuses one vector for the conditions of every transition, so old entries
    // must go first.
    out.clear();
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array()) return Wrong("", key, "an array", error);
    for (const Json& item : *it) {
        if (!item.is_object())
            return error = std::string("an entry of '") + key + "' is not an object", false;
        // Points into `j`, which must outlive the list.
        out.push_back(&item);
    }
    return true;
}

bool ParseParameters(const Json& j, AnimatorController& c, std::string& error) {
    static const std::map<std::string, P> types = {
        {"float", P::Float}, {"int", P::Int}, {"bool", P::Bool}, {"trigger", P::Trigger}};
    std::vector<const Json*> items;
    if (!Objects(j, "parameters", items, error)) return false;
    // An entry without a type is a trigger, and one without a default starts at 0. The default is
    // read as a number for every type, so a bool's is written 0 or 1.
    for (const Json* p : items) {
        AnimatorController::Parameter param;
        std::string type;
        if (!Member(*p, "name", param.name, std::string(), "a parameter's ", error) ||
            !Member(*p, "type", type, std::string("trigger"), "a parameter's ", error) ||
            !Member(*p, "default", param.defaultValue, 0.0f, "a parameter's ", error))
            return false;
        auto t = types.find(type);
        if (param.name.empty() || t == types.end())
            return error = "a parameter needs a name and a known type", false;
        param.type = t->second;
        c.parameters.push_back(param);
    }
    return true;
}

bool ParseStates(const Json& j, AnimatorController& c, std::string& error) {
    std::vector<const Json*> items;
    if (!Objects(j, "states", items, error)) return false;
    for (const Json* s : items) {
        AnimatorController::State state;
        if (!Member(*s, "name", state.name, std::string(), "a state's ", error) ||
            !Member(*s, "length", state.length, 1.0f, "a state's ", error) ||
            !Member(*s, "loop", state.loop, true, "a state's ", error))
            return false;
        // Written as a negation so that NaN fails too. NormalizedTime divides by the length and
        // counts on it being above zero.
        if (state.name.empty() || !(state.length > 0))
            return error = "a state needs a name and a positive length", false;
        c.states.push_back(state);
    }
    return true;
}

// Needs the parameters to be parsed already, since it looks up both the name and the type of the
// one it tests.
bool ParseCondition(const Json& cj, const AnimatorController& c, AnimatorController::Transition& tr,
                    std::string& error) {
    static const std::map<std::string, M> modes = {{"if", M::If},
                                                   {"ifNot", M::IfNot},
                                                   {"greater", M::Greater},
                                                   {"less", M::Less},
                                                   {"equals", M::Equals}};
    const std::string where = "transition " + tr.from + " -> " + tr.to;
    AnimatorController::Condition cond;
    std::string mode;
    if (!Member(cj, "parameter", cond.parameter, std::string(), where + ": a condition's ", error) ||
        !Member(cj, "mode", mode, std::string("if"), where + ": a condition's ", error) ||
        !Member(cj, "value", cond.value, 0.0f, where + ": a condition's ", error))
        return false;
    const int index = c.FindParameter(cond.parameter);
    if (index < 0) return error = where + " tests unknown parameter '" + cond.parameter + "'", false;
    auto m = modes.find(mode);
    if (m == modes.end()) return error = "unknown condition mode in " + where, false;
    // A trigger can only be tested for being set, whatever mode the asset gives. The mode text
    // must still be a known one.
    cond.mode = c.parameters[index].type == P::Trigger ? M::If : m->second;
    tr.conditions.push_back(cond);
    return true;
}

bool ParseTransitions(const Json& j, AnimatorController& c, std::string& error) {
    std::vector<const Json*> items, conditions;
    if (!Objects(j, "transitions", items, error)) return false;
    for (const Json* t : items) {
        AnimatorController::Transition tr;
        // Without "from" the transition leaves any state, and the default exit time of -1 means
        // there is none to wait for. A missing "to" becomes an empty name, which the state check
        // below refuses because no state has one.
        if (!Member(*t, "from", tr.from, std::string("*"), "a transition's ", error) ||
            !Member(*t, "to", tr.to, std::string(), "a transition's ", error) ||
            !Member(*t, "exitTime", tr.exitTime, -1.0f, "a transition's ", error))
            return false;
        if ((tr.from != "*" && !c.FindState(tr.from)) || !c.FindState(tr.to))
            return error = "transition " + tr.from + " -> " + tr.to + " names a state that does not exist",
                   false;
        if (!Objects(*t, "conditions", conditions, error)) return false;
        for (const Json* cj : conditions)
            if (!ParseCondition(*cj, c, tr, error)) return false;
        // The asset's order is kept because it is the priority: OnUpdate takes the first
        // transition that holds.
        c.transitions.push_back(tr);
    }
    return true;
}

bool ParseController(const Json& j, AnimatorController& c, std::string& error) {
    // The key is tested before it is read, as a lookup in a const object needs it to exist.
    // Refusing an empty array lets the first state serve as the default below.
    if (!j.is_object() || !j.contains("states") || !j["states"].is_array() || j["states"].empty())
        return error = "expected an object with a non-empty \"states\" array", false;
    if (!ParseParameters(j, c, error) || !ParseStates(j, c, error)) return false;
    if (!Member(j, "defaultState", c.defaultState, c.states.front().name, "", error)) return false;
    if (!c.FindState(c.defaultState))
        return error = "default state '" + c.defaultState + "' does not exist", false;
    // Transitions come last because they are checked against the parameters and states read above.
    return ParseTransitions(j, c, error);
}

} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name,
                                                                   std::string& error) {
    // Holds successes only, so a file that failed is read again on the next call. Animators using
    // the same file share one controller.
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
    auto c = Parse(name, ss.str(), error);
    if (!c) {
        error = file + ": " + error;
        return nullptr;
    }
    cache[file] = c;
    return c;
}

// Through the engine's JSON reader, so an asset nested past its depth limit is refused as every other file
// is.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& name,
                                                              const std::string& text, std::string& error) {
    Json j;
    std::string why;
    if (!ParseJson(text, j, why)) {
        error = "not valid JSON: " + why;
        return nullptr;
    }
    // Filled as a fresh object that is dropped on failure, so a caller never gets a half-read
    // controller.
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    if (!ParseController(j, *c, error)) return nullptr;
    return c;
}

// The index also serves for an Animator's `values`, which follow the same order. Of two parameters
// with one name, the first is found.
int AnimatorController::FindParameter(const std::string& parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the `states` vector and holds only while that is left unchanged.
const AnimatorController::State* AnimatorController::FindState(const std::string& state) const {
    for (auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

void Animator::OnCreate() {
    // An asset that is already set is left alone, so a controller chosen earlier is not started
    // over.
    if (!controller.empty() && !asset) SetController(controller);
}

// An empty name removes the controller. Naming the current one again starts it over from its
// default state with fresh values.
void Animator::SetController(const std::string& name) {
    std::string error;
    auto loaded = name.empty() ? nullptr : AnimatorController::Load(name, error);
    // Returns before anything is changed, so after a failed load the previous controller plays on.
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
    // One value per parameter, in the same order. Triggers start unset even if the asset gives
    // them a default.
    for (auto& p : asset->parameters)
        values.push_back(p.type == AnimatorController::ParameterType::Trigger ? 0 : p.defaultValue);
    currentState = asset->defaultState;
}

// Index of the parameter, or -1 with a warning that names the attempted operation. The setters and
// getters pass through here, so a misspelt name shows up in the log and otherwise does nothing.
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

// The trigger stays set until a transition that tests it is taken or ResetTrigger clears it, so it
// can wait over many frames.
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
    // Every kind of parameter is stored as a float, which is exact for whole numbers up to
    // 16,777,216.
    Set(name, static_cast<float>(value), "SetInteger");
}

// Asks the asset directly, so unlike the getters it can probe for a name without a warning.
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
    // Rounds to the nearest whole number, halves away from zero: 2.5 reads as 3.
    return i >= 0 ? static_cast<int>(std::lround(values[i])) : 0;
}

// Counts on past 1 and does not wrap: 3 seconds into a 2-second state gives 1.5. Without a
// controller or a known state it is 0.
float Animator::NormalizedTime() const {
    const AnimatorController::State* s = asset ? asset->FindState(currentState) : nullptr;
    return s ? stateTime / s->length : 0.0f;
}

void Animator::Play(const std::string& state) {
    if (!asset || !asset->FindState(state)) {
        Log::Warning("Animator on '" + gameObject()->Path() + "': no state '" + state + "' to play");
        return;
    }
    // Switches at once, with no regard to transitions or conditions, and restarts the state if it
    // is already current. Parameter values, set triggers included, stay as they are.
    currentState = state;
    stateTime = 0;
}

bool Animator::Holds(const AnimatorController::Condition& c) const {
    using M = AnimatorController::Condition::Mode;
    // The index needs no check because ParseCondition refused unknown parameters.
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
    // An exact comparison, suited to bools and whole numbers rather than to computed fractions.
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
        // "*" fits every state except the transition's own target; otherwise one without
        // conditions would enter its target again each frame. A transition that names its target
        // as "from" may still restart it.
        if (t.from != currentState && !(t.from == "*" && t.to != currentState)) continue;
        // The exit time is a fraction of the state's length: 0.5 in a 2-second state opens the
        // transition after 1 second, and it stays open from then on.
        if (t.exitTime >= 0 && NormalizedTime() < t.exitTime) continue;
        // With no conditions this stays true, so the transition is taken as soon as its exit time
        // allows.
        bool ok = true;
        for (auto& c : t.conditions)
            ok = ok && Holds(c);
        if (!ok) continue;
        // Triggers are used up only when the whole transition is taken. One whose companion
        // condition failed stays set for a later transition or frame.
        for (auto& c : t.conditions) {
            const int i = asset->FindParameter(c.parameter);
            if (asset->parameters[i].type == AnimatorController::ParameterType::Trigger) values[i] = 0;
        }
        currentState = t.to;
        // Time beyond the exit point is not carried over; the new state starts at 0.
        stateTime = 0;
        break;
    }
}

// Makes these members reachable by name through reflection. The controller is described by its
// name alone, and OnCreate turns that into the loaded asset, setting the current state and its
// time anew.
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
