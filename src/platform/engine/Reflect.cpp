/*
 * Keeps one description per registered component type and answers lookups by name or by C++ type.
 * A description resolves its base through the same table, and field visits, method searches and
 * type tests then follow that chain of bases. The rest turns a loosely typed or textual argument
 * into the exact kind a bound method expects, reporting a mismatch by returning false.
 */
#include "platform/engine/Reflect.h"
#include <charconv>
#include <cmath>
#include <map>
#include <typeindex>
#include "platform/engine/Engine.h"

namespace dp {

namespace {
struct RegistryData {
    std::map<std::string, std::unique_ptr<ComponentDesc>> byName;
    std::map<std::type_index, const ComponentDesc*> byType;
};
// Built on first call, because DP_COMPONENT registers from static initialisers in many .cpp files,
// whose order across files is not fixed.
RegistryData& Data() {
    static RegistryData data;
    return data;
}
} // namespace

const ComponentDesc& Registry::Add(std::unique_ptr<ComponentDesc> desc, const std::type_info& type) {
    auto& d = Data();
    const ComponentDesc* raw = desc.get();
    d.byType[std::type_index(type)] = raw;
    // The map owns the description, while byType only points at it. std::move is just a cast, so
    // desc->name can still be read for the key.
    d.byName[desc->name] = std::move(desc);
    return *raw;
}

const ComponentDesc* Registry::Find(const std::string& name) {
    auto& d = Data();
    auto it = d.byName.find(name);
    return it == d.byName.end() ? nullptr : it->second.get();
}

const ComponentDesc* Registry::Of(const std::type_info& type) {
    auto& d = Data();
    auto it = d.byType.find(std::type_index(type));
    return it == d.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentDesc*> Registry::All() {
    std::vector<const ComponentDesc*> out;
    for (auto& [name, desc] : Data().byName)
        out.push_back(desc.get());
    return out;
}

const ComponentDesc* ComponentDesc::Base() const {
    if (baseName.empty() || base) return base;
    base = Registry::Find(baseName);
    // A failed lookup caches nothing, so a later call searches again.
    if (!base) throw std::logic_error(name + " names an unregistered base type " + baseName);
    return base;
}

void ComponentDesc::VisitFields(Component& c, Fields& f) const {
    // Base fields come first, so the visiting order runs from the root type down to this one.
    if (const ComponentDesc* base = Base()) base->VisitFields(c, f);
    for (auto& field : fields)
        field(c, f);
}

const MethodDesc* ComponentDesc::FindMethod(const std::string& method) const {
    // Own methods are searched before the base's, so a method hides an inherited one of the same
    // name, whatever its parameter.
    for (auto& m : methods)
        if (m.name == method) return &m;
    const ComponentDesc* base = Base();
    return base ? base->FindMethod(method) : nullptr;
}

bool ComponentDesc::IsA(const ComponentDesc* other) const {
    for (const ComponentDesc* d = this; d; d = d->Base())
        if (d == other) return true;
    return false;
}

// Widens only: int 3 becomes true or 3.0f, but float 2.5 is refused for Int. On failure out keeps
// its old value.
bool ConvertArg(const Arg& in, ArgKind kind, Arg& out) {
    switch (kind) {
    case ArgKind::None:
        out = std::monostate{};
        return true;
    case ArgKind::Bool:
        if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
        if (auto* i = std::get_if<int>(&in)) return out = (*i != 0), true;
        return false;
    case ArgKind::Int:
        if (auto* i = std::get_if<int>(&in)) return out = *i, true;
        if (auto* b = std::get_if<bool>(&in)) return out = int(*b), true;
        return false;
    case ArgKind::Float:
        if (auto* f = std::get_if<float>(&in)) return out = *f, true;
        if (auto* i = std::get_if<int>(&in)) return out = float(*i), true;
        return false;
    case ArgKind::String:
        if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
        return false;
    case ArgKind::Object:
        if (auto* o = std::get_if<Object*>(&in)) return out = *o, true;
        // No argument counts as a null object.
        if (std::holds_alternative<std::monostate>(in)) return out = static_cast<Object*>(nullptr), true;
        return false;
    }
    return false;
}

bool ParseArg(const std::string& text, ArgKind kind, Arg& out) {
    // The number must use up the whole text: for "12px" parsing stops at "p", short of the end, so
    // it fails. Empty text, leading spaces and out-of-range values fail too.
    auto whole = [&](auto& value) {
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && p == text.data() + text.size();
    };
    switch (kind) {
    case ArgKind::None:
        out = std::monostate{};
        return text.empty();
    case ArgKind::Bool:
        if (text == "true" || text == "1") return out = true, true;
        if (text == "false" || text == "0") return out = false, true;
        return false;
    case ArgKind::Int: {
        int v = 0;
        if (!whole(v)) return false;
        out = v;
        return true;
    }
    case ArgKind::Float: {
        float v = 0;
        if (!whole(v) || !std::isfinite(v)) return false; // "nan" and "inf" parse, but are no value to set
        out = v;
        return true;
    }
    case ArgKind::String:
        out = text;
        return true;
    case ArgKind::Object: {
        // Null is a valid value here, whereas a path that finds no object is an error.
        if (text == "none" || text.empty()) return out = static_cast<Object*>(nullptr), true;
        GameObject* go = Engine::Get().FindPath(text);
        if (!go) return false;
        out = static_cast<Object*>(go);
        return true;
    }
    }
    return false;
}

} // namespace dp
