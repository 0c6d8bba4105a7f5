#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "platform/engine/Arg.h"
#include "platform/engine/Reflect.h"

namespace dp {

// A listener wired in a scene file: a method of a component on a target object, with an optional constant.
// Without a constant, a method taking one value receives the hook's own value.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component; // a registered component name, or "GameObject" for the object's own SetActive
    std::string method;
    bool hasArg = false;
    Arg arg;
};

class HookBase {
public:
    std::vector<PersistentCall> persistent;
    virtual ~HookBase() = default;
    virtual size_t RuntimeCount() const = 0;

protected:
    void InvokePersistent(const Arg& value) const;
};

// Listeners added by code, called in the order added: a class-wide event (`static inline Event<int>
// onObjectiveDone;`), and the code's half of every hook.
template <class... A>
class Event {
public:
    using Fn = std::function<void(A...)>;
    int Add(Fn fn) {
        listeners.emplace_back(nextId, std::move(fn));
        return nextId++;
    }
    void Remove(int id) {
        std::erase_if(listeners, [id](auto& l) { return l.first == id; });
    }
    void Clear() { listeners.clear(); }
    size_t Count() const { return listeners.size(); }
    void Invoke(A... args) const {
        auto copy = listeners; // listeners may add or remove listeners while running
        for (auto& l : copy)
            l.second(args...);
    }

private:
    std::vector<std::pair<int, Fn>> listeners;
    int nextId = 1;
};

// An event hook: persistent listeners from the scene file, then runtime listeners added by code, in order.
// Listeners whose target was destroyed are skipped.
template <class... A>
class Hook : public HookBase {
public:
    using Fn = std::function<void(A...)>;

    int AddListener(Fn fn) { return runtime.Add(std::move(fn)); }
    void RemoveListener(int id) { runtime.Remove(id); }
    void RemoveAllListeners() { runtime.Clear(); }
    size_t RuntimeCount() const override { return runtime.Count(); }

    void Invoke(A... args) const {
        if constexpr (sizeof...(A) == 1)
            InvokePersistent(ToArg(args...));
        else
            InvokePersistent(Arg{});
        runtime.Invoke(args...);
    }

private:
    template <class T>
    static Arg ToArg(const T& v) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, bool>)
            return v;
        else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>)
            return static_cast<int>(v);
        else if constexpr (std::is_floating_point_v<U>)
            return static_cast<float>(v);
        else if constexpr (std::is_convertible_v<U, std::string>)
            return std::string(v);
        else if constexpr (std::is_convertible_v<U, Object*>)
            return static_cast<Object*>(v);
        else
            return Arg{};
    }
    Event<A...> runtime; // the listeners added by code
};

extern const FieldOps kHookOps; // Hook.cpp: the same for every hook

template <class... A>
struct FieldTypeFor<Hook<A...>> {
    static FieldType Make() {
        FieldType t{&kHookOps};
        t.hook = [](void* v) -> HookBase* { return static_cast<Hook<A...>*>(v); };
        return t;
    }
};

} // namespace dp
