#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>
#include "platform/engine/GameObject.h"

namespace dp {

class Component;
class Session;

// The arguments of one scenario line, as a command's handler reads them. Readers that resolve something
// (an object, a component, one of the usage's alternatives) set the line's error when they fail, so the
// handler can return false at once; the number readers leave the wording to the command.
class RunnerArgs {
public:
    // `shape` is the arguments as the usage shows them ("PATH true|false"); `words` the line's arguments.
    RunnerArgs(Session& session, const std::string& name, std::string shape, std::vector<std::string> words,
               std::string& error);

    // Splits a line into words; double quotes keep spaces, '#' outside quotes starts a comment.
    static bool Split(const std::string& line, std::vector<std::string>& words, std::string& error);

    Session& session;

    size_t Count() const { return words.size(); }
    const std::string& operator[](size_t i) const { return words.at(i); }

    void Answer(const std::string& value) const;
    bool Fail(const std::string& reason) const;
    // "'WORD' is not WHAT".
    bool NotA(size_t i, const std::string& what) const;
    // "usage: USAGE".
    bool Usage() const;

    // True when word i is a finite number within [lo, hi].
    bool Real(size_t i, double& value, double lo = -HUGE_VAL, double hi = HUGE_VAL) const;
    bool Real(size_t i, float& value, float lo = -HUGE_VALF, float hi = HUGE_VALF) const;
    // Words i and i + 1 as a point in screen pixels: two numbers a float holds.
    bool Point(size_t i, glm::vec2& point) const;
    bool Integer(size_t i, int64_t& value, int64_t lo = std::numeric_limits<int64_t>::min(),
                 int64_t hi = std::numeric_limits<int64_t>::max()) const;
    // Word i among the alternatives the usage shows at its place (`on|off`): their index, or -1 with the
    // usage as the error.
    int Choice(size_t i) const;
    // A two-way choice whose first alternative means true (`true|false`, `on|off`).
    bool Bool(size_t i, bool& value) const;

    // The object at the PATH in word i, searched in every loaded scene.
    GameObject* Object(size_t i) const;
    // The same, when a player could reach it: active in the hierarchy.
    GameObject* ActiveObject(size_t i) const;
    // The component on `go` of the type named by word i, or of a type derived from it.
    Component* ComponentOf(GameObject& go, size_t i) const;
    // The control of type T on the reachable object at word i; `kind` names T for the error.
    template <class T>
    T* Control(size_t i, const char* kind) const {
        GameObject* go = ActiveObject(i);
        T* control = go ? go->GetComponent<T>() : nullptr;
        if (go && !control) Fail(Quoted(i) + " is not a " + kind);
        return control;
    }
    // Word i as a path is written in answers and errors.
    std::string Quoted(size_t i) const;

private:
    std::string usage;
    std::string shape;
    std::vector<std::string> words;
    std::string& error;
};

} // namespace dp
