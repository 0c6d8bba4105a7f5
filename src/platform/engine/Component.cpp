/*
 * Implements a component's enable switch, its routines and its timed calls. After() and Every()
 * wrap a plain function in a small coroutine and pass it to StartRoutine(), which registers it
 * with the engine under this component. The Invoke functions look a bindable method up by name,
 * run it through the same two helpers and note the handle in `invocations`, where CancelInvoke()
 * and IsInvoking() find it by name.
 */
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Time.h"

namespace dp {

Component::~Component() = default;

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On an inactive object just the flag changes; ActivateTree() reads it later, when the object
    // wakes.
    if (!owner || !owner->activeInHierarchy()) return;
    auto& in = Engine::Get().internal();
    if (value)
        in.AwakeAndEnable(this);
    else
        in.Disable(this);
}

bool Component::isActiveAndEnabled() const {
    return enabledState;
}

const ComponentDesc* Component::Desc() const {
    return Registry::Of(typeid(*this));
}

const std::string& Component::TypeName() const {
    static const std::string unknown = "Component";
    const ComponentDesc* d = Desc();
    return d ? d->name : unknown;
}

// The component becomes the routine's owner, so deactivating the object or destroying the
// component stops it. Disabling the component alone does not.
RoutineHandle Component::StartRoutine(Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->activeInHierarchy()) {
        // The coroutine frame is destroyed on this path because it never reaches the engine's
        // routine list.
        h.destroy();
        Log::Error("Routine couldn't be started because the object '" +
                   (owner ? owner->Path() : std::string("?")) + "' is inactive");
        return {};
    }
    return RoutineHandle{Engine::Get().internal().Start(h, this, 0)};
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) Engine::Get().internal().StopRoutine(handle.id);
}

void Component::StopAllRoutines() {
    Engine::Get().internal().StopOwnedBy(this);
    // Invoked calls are routines of this component too, so their handles are stale by now.
    invocations.clear();
}

namespace {
Routine DelayedCall(double seconds, std::function<void()> call) {
    co_await WaitSeconds(seconds);
    call();
}
// Each wait runs to the next due time rather than a full interval from a late frame, so calls do not drift.
Routine RepeatedCall(double delay, double interval, std::function<void()> call) {
    double due = Time::time + delay;
    co_await WaitSeconds(delay);
    while (true) {
        call();
        // With delay and interval 1, started at time 0, a first call at 1.05 moves `due` to 2 and
        // waits 0.95.
        due += interval;
        co_await WaitSeconds(due - Time::time);
    }
}
} // namespace

RoutineHandle Component::After(double seconds, std::function<void()> call) {
    return StartRoutine(DelayedCall(seconds, std::move(call)));
}

RoutineHandle Component::Every(double delay, double interval, std::function<void()> call) {
    return StartRoutine(RepeatedCall(delay, interval, std::move(call)));
}

static std::function<void()> BoundCall(Component* self, const std::string& method) {
    const ComponentDesc* d = self->Desc();
    const MethodDesc* m = d ? d->FindMethod(method) : nullptr;
    if (!m) {
        Log::Error("Trying to invoke method " + self->TypeName() + "." + method + " which does not exist");
        return {};
    }
    return [self, m] { m->call(*self, Arg{}); };
}

void Component::Invoke(const std::string& method, double seconds) {
    if (auto call = BoundCall(this, method)) invocations.push_back({method, After(seconds, std::move(call))});
}

void Component::InvokeRepeating(const std::string& method, double delay, double interval) {
    if (auto call = BoundCall(this, method))
        invocations.push_back({method, Every(delay, interval, std::move(call))});
}

void Component::CancelInvoke(const std::string& method) {
    std::erase_if(invocations, [&](Invocation& i) {
        if (i.method != method) return false;
        StopRoutine(i.handle);
        return true;
    });
}

void Component::CancelInvoke() {
    for (auto& i : invocations)
        StopRoutine(i.handle);
    invocations.clear();
}

// An entry stays in `invocations` after its call has run, so the handle is checked against the
// engine's unfinished routines.
bool Component::IsInvoking(const std::string& method) const {
    auto& routines = Engine::Get().internal().routines;
    for (auto& i : invocations) {
        if (i.method != method) continue;
        for (auto& e : routines)
            if (e.id == i.handle.id && !e.finished) return true;
    }
    return false;
}

} // namespace dp
