#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// An animation state machine asset: content/animators/NAME.json. States with their lengths, parameters the
// game sets, and transitions between states taken when their conditions hold.
class AnimatorController {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Trigger;
        float defaultValue = 0;
    };
    struct State {
        std::string name;
        float length = 1.0f; // seconds
        bool loop = true;
    };
    struct Condition {
        enum class Mode { If, IfNot, Greater, Less, Equals };
        std::string parameter;
        Mode mode = Mode::If;
        float value = 0;
    };
    struct Transition {
        std::string from; // a state name, or "*" for any state
        std::string to;
        std::vector<Condition> conditions; // all must hold
        float exitTime = -1;               // >= 0: also wait until the state has played this fraction
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState;

    // Loaded once and shared; null with `error` naming the file and what is wrong.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name, std::string& error);
    // Reads a controller from the text of its file; null with `error` saying what is wrong.
    static std::shared_ptr<AnimatorController> Parse(const std::string& name, const std::string& text,
                                                     std::string& error);
    int FindParameter(const std::string& parameter) const; // index, or -1
    const State* FindState(const std::string& state) const;
};

// Plays an animator controller on its object: keeps the current state and the parameter values, and moves
// between states in game time. The controller can be swapped while playing; triggers stay set until a
// transition uses them.
class Animator : public Component {
public:
    std::string controller; // asset name under content/animators/
    float speed = 1.0f;
    bool unscaledTime = false; // runs in real time, for screens that keep moving while the game is paused
    std::string currentState;  // read by the game and the runner; set by the animator
    float stateTime = 0;       // seconds in the current state

    // Switches to another controller asset, starting at its default state with its default parameter values.
    void SetController(const std::string& name);
    const AnimatorController* runtimeController() const { return asset.get(); }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;
    bool IsInState(const std::string& state) const { return currentState == state; }
    // Fraction of the current state played (above 1 for a state that has played through).
    float NormalizedTime() const;
    // Jumps straight to a state of the controller.
    void Play(const std::string& state);
    static void Describe(TypeInfo<Animator>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    int Parameter(const std::string& name, const char* operation) const;
    void Set(const std::string& name, float value, const char* operation);
    bool Holds(const AnimatorController::Condition& c) const;
    std::shared_ptr<const AnimatorController> asset;
    std::vector<float> values; // one per parameter; triggers and bools are 0 or 1
};

} // namespace dp
