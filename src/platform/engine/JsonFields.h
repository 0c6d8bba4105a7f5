#pragma once
// JSON conversion of reflected values; included only by the engine's .cpp files.
#include <functional>
#include <nlohmann/json.hpp>
#include "platform/engine/Reflect.h"

namespace dp {

using Json = nlohmann::ordered_json;

struct JsonReadContext {
    // Called for each reference met while reading; null means references are not allowed here.
    std::function<bool(void* ref, const FieldType& type, const std::string& path, const std::string& where,
                       std::string& error)>
        onRef;
    // Called for each hook met while reading; null means hooks are not allowed here.
    std::function<bool(HookBase& hook, const Json& value, const std::string& where, std::string& error)>
        onHook;
    // Called before a list read over an earlier value replaces its storage: whatever was noted into
    // [begin, end) through onRef or onHook no longer exists.
    std::function<void(const char* begin, const char* end)> onDiscard;
    // Lenient: a wrong-typed member is skipped and noted instead of failing the whole read.
    bool lenient = false;
    std::vector<std::string>* problems = nullptr;
    // Lenient reads add the path of each member they skipped ("coins", "daily.amount").
    std::vector<std::string>* skipped = nullptr;
};

// Deeper input is refused before anything recursive (a dump, a copy, the readers here) meets it.
constexpr int kMaxJsonDepth = 64;
// Parses JSON text of at most kMaxJsonDepth nested arrays and objects. On failure `error` says why (where the
// text breaks, or that it is nested too deep).
bool ParseJson(const std::string& text, Json& out, std::string& error);
// A value as an error message shows it: its kind and size, never the whole of it.
std::string DescribeJson(const Json& j);
// Compact JSON text; invalid UTF-8 in strings comes out as U+FFFD instead of failing.
std::string DumpJson(const Json& j, int indent = -1);

// A JSON number that a 32-bit float holds without turning infinite.
bool FitsFloat(const Json& j);

Json ToJson(const void* value, const FieldType& type);
// On failure `error` names the member path that is wrong and why.
bool FromJson(const Json& j, void* value, const FieldType& type, JsonReadContext& ctx, std::string& error,
              const std::string& where = "");
// Reads one named field of a component from JSON.
bool ReadComponentField(Component& c, const std::string& name, const Json& j, JsonReadContext& ctx,
                        std::string& error);
bool JsonToArg(const Json& j, Arg& out);

} // namespace dp
