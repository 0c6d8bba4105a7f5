#pragma once
#include <string>
#include <variant>

namespace dp {

class Object;

// A value passed to a bindable method: none, or a constant (or the hook's own value) of one of these kinds.
using Arg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

enum class ArgKind { None, Bool, Int, Float, String, Object };

template <class T>
constexpr ArgKind ArgKindOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<U>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<U, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_pointer_v<U>)
        return ArgKind::Object;
    else
        return ArgKind::None;
}

// Converts to the method's parameter kind; false when the value does not fit.
bool ConvertArg(const Arg& in, ArgKind kind, Arg& out);
// Parses a runner or scene text into the given kind ("true", "3", "0.5", "text", an object path).
bool ParseArg(const std::string& text, ArgKind kind, Arg& out);

} // namespace dp
