/*
 * Runs the listeners wired in a scene file, one after another in list order. Each call is resolved
 * afresh by name, from component type to component to method, and its value is converted to the
 * kind the method takes. A listener that cannot be resolved, or that throws a standard exception,
 * does not stop the ones after it.
 */
#include "platform/engine/Hook.h"
#include "platform/engine/Log.h"

namespace dp {

namespace {
Component* FindComponent(GameObject& go, const ComponentDesc* desc) {
    // The first match in list order wins; a component with no description is passed over.
    for (auto& c : go.Components())
        if (const ComponentDesc* d = c->Desc(); d && d->IsA(desc)) return c.get();
    return nullptr;
}
} // namespace

void HookBase::InvokePersistent(const Arg& value) const {
    auto calls = persistent; // a listener may rewire the hook
    for (const PersistentCall& call : calls) {
        GameObject* go = call.target.get();
        if (!go) continue;
        // A constant from the scene file takes precedence over the value the hook was invoked
        // with.
        const Arg& given = call.hasArg ? call.arg : value;
        try {
            // A GameObject is not a Component, so its one callable method is handled here and not
            // through the registry.
            if (call.component == "GameObject") {
                Arg on;
                if (call.method == "SetActive" && ConvertArg(given, ArgKind::Bool, on))
                    go->SetActive(std::get<bool>(on));
                else
                    Log::Error("Hook calls unknown GameObject method " + call.method + " on " + go->Path());
                continue;
            }
            const ComponentDesc* desc = Registry::Find(call.component);
            Component* c = desc ? FindComponent(*go, desc) : nullptr;
            if (!c) continue; // the component is gone: skipped like a destroyed target
            const MethodDesc* m = desc->FindMethod(call.method);
            if (!m) {
                Log::Error("Hook calls unknown method " + call.component + "." + call.method + " on " +
                           go->Path());
                continue;
            }
            Arg converted;
            if (!ConvertArg(given, m->param, converted)) {
                Log::Error("Hook passes the wrong kind of value to " + call.component + "." + call.method);
                continue;
            }
            m->call(*c, converted);
        } catch (const std::exception& e) {
            Log::Error("Hook listener " + call.component + "." + call.method + " failed: " + e.what());
        }
    }
}

} // namespace dp
