#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace dp {

class Collider;
struct Collision;
struct ComponentDesc;

// Base of every component. The engine calls the virtuals below at fixed moments, in the documented order.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    Transform& transform() const { return owner->transform; }
    const std::string& name() const { return owner->name; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    const ComponentDesc* Desc() const;
    const std::string& TypeName() const;

    template <class T>
    T* GetComponent() const {
        return owner->GetComponent<T>();
    }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Timed calls in game time; the returned handle stops them like a routine.
    RoutineHandle After(double seconds, std::function<void()> call);
    RoutineHandle Every(double delay, double interval, std::function<void()> call);
    // Timed calls of one of this component's bindable methods, by name.
    void Invoke(const std::string& method, double seconds);
    void InvokeRepeating(const std::string& method, double delay, double interval);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;

    // Called once, when the object is first active (even if the component is disabled).
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnContactEnter(Collision&) {}
    virtual void OnContactStay(Collision&) {}
    virtual void OnContactExit(Collision&) {}
    virtual void OnAppPause(bool) {}
    virtual void OnAppFocus(bool) {}
    virtual void OnAppQuit() {}

    // Per-frame calls. A component that does not override one drops out of that pass after its first call.
    virtual void OnUpdate() { passes &= ~kUpdatePass; }
    virtual void OnPhysicsStep() { passes &= ~kPhysicsPass; }
    virtual void OnLateUpdate() { passes &= ~kLatePass; }

protected:
    Component() = default;

private:
    static constexpr uint8_t kUpdatePass = 1, kPhysicsPass = 2, kLatePass = 4, kAllPasses = 7;
    GameObject* owner = nullptr;
    bool enabled_ = true;
    bool created = false;
    bool started = false;
    bool enabledState = false; // OnEnable has run and OnDisable has not
    uint8_t passes = kAllPasses;
    int32_t passIndex[3] = {-1, -1, -1}; // place in each of the engine's pass lists
    uint32_t liveRoutines = 0;
    struct Invocation {
        std::string method;
        RoutineHandle handle;
    };
    std::vector<Invocation> invocations;
    friend class Engine;
    friend class GameObject;
};

} // namespace dp
