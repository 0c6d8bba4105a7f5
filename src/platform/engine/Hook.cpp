/*
 * Runs the listeners a hook was wired with, and defines how a hook field is written, read and
 * copied. InvokePersistent resolves every wired call anew on each invocation: target object,
 * component by registered name, method, then the argument converted to what the method takes. A
 * step that fails ends that call alone and the loop moves on. kHookOps turns the same wired list
 * into JSON, while a read leaves the wiring itself to the context's onHook callback.
 */
#include "platform/engine/Hook.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Log.h"

namespace dp {

namespace {
// When several components fit, the first in component order wins; those without a description are
// passed over.
Component* FindComponent(GameObject& go, const ComponentDesc* desc) {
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
        // A constant wired with the call wins over the value the hook was invoked with.
        const Arg& given = call.hasArg ? call.arg : value;
        // The try sits inside the loop, so a listener that throws a std::exception is logged and
        // the ones after it still run.
        try {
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

bool JsonToArg(const Json& j, Arg& out) {
    // Integers are tested before numbers in general because is_number() is true for them too: 3
    // becomes an int, 3.5 a float. Null gives an empty Arg; an array or object returns false and
    // leaves `out` as it was.
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer())
        out = j.get<int>();
    else if (j.is_number())
        out = j.get<float>();
    else if (j.is_string())
        out = j.get<std::string>();
    else if (j.is_null())
        out = std::monostate{};
    else
        return false;
    return true;
}

// A hook's field value is its wired listeners; those added by code belong to the running game, not the value.
constinit const FieldOps kHookOps = {
    "an array of listeners",
    [](const void* value, const FieldType& type) {
        Json arr = Json::array();
        for (auto& call : type.hook(const_cast<void*>(value))->persistent) {
            Json l = {{"target", call.target ? Json(call.target->Path()) : Json(nullptr)},
                      {"component", call.component},
                      {"method", call.method}};
            if (call.hasArg) {
                std::visit(
                    [&](auto& a) {
                        using A = std::decay_t<decltype(a)>;
                        if constexpr (std::is_same_v<A, bool> || std::is_same_v<A, int> ||
                                      std::is_same_v<A, std::string>)
                            l["arg"] = a;
                        else if constexpr (std::is_same_v<A, float>)
                            l["arg"] = FloatJson(a);
                    },
                    call.arg);
            }
            arr.push_back(l);
        }
        return arr;
    },
    // Listeners name objects by path: only a reader that can find them (a scene's) takes a hook.
    [](void* value, const JsonRead& r) {
        if (!r.value.is_array() || !r.ctx.onHook) return r.Wrong();
        if (!r.ctx.onHook(*r.type.hook(value), r.value, r.where, r.error)) {
            // The callback's reason gets the subject put in front, as in "field 'onDone': reason".
            r.error = r.subject + ": " + r.error;
            return false;
        }
        return true;
    },
    TextViaJson,
    FromTextViaJson,
    [](void* to, const void* from, const FieldType& type) {
        // Replaces the wired list only; listeners that code added to `to` stay.
        type.hook(to)->persistent = type.hook(const_cast<void*>(from))->persistent;
    },
};

} // namespace dp
