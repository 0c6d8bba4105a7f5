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

// One read of a value from JSON under way: what a type's reader reports a value of the wrong kind through.
struct JsonRead {
    JsonReadContext& ctx;
    std::string& error;
    const std::string& where;   // the member path ("daily.amount"), for the walk's own messages
    const std::string& subject; // what an error calls the value ("field 'daily.amount'")
    const Json& value;
    const FieldType& type;

    // `value` is not what the type takes: the read fails, or a lenient one notes it and skips the member.
    bool Wrong() const;
    // The same, naming what was wanted and the part of `value` that is not it.
    bool Wrong(const std::string& wanted, const Json& found) const;
};

// What one field type does, whatever its C++ type: one table a type, filled where the type is described
// (FieldTypes.cpp, Hook.cpp; records and lists, which are the walk, in Serialize.cpp).
struct FieldOps {
    // What a value of the type must be, as an error says it: "a 32-bit integer".
    const char* name;
    Json (*toJson)(const void* value, const FieldType& type);
    // Reads `read.value` into `value`; one of the wrong kind goes to `read.Wrong()`.
    bool (*fromJson)(void* value, const JsonRead& read);
    // As the scenario runner prints and sets it.
    std::string (*toText)(const void* value, const FieldType& type);
    bool (*fromText)(const std::string& text, void* value, const FieldType& type, std::string& error);
    // Same type on both sides; a reference keeps its target, a hook its wired listeners.
    void (*copy)(void* to, const void* from, const FieldType& type);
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
// A float written with its shortest digits ("0.7", not "0.699999988079071"); null when it is not finite.
Json FloatJson(float v);

Json ToJson(const void* value, const FieldType& type);
// On failure `error` names the member path that is wrong and why.
bool FromJson(const Json& j, void* value, const FieldType& type, JsonReadContext& ctx, std::string& error,
              const std::string& where = "");
// As FromJson, for a value that is not a field: a wrong one is called `subject` in the error
// ("\"position\"").
bool FromJsonAs(const std::string& subject, const Json& j, void* value, const FieldType& type,
                JsonReadContext& ctx, std::string& error);
// The runner's text of a value the type has no words of its own for (a vector, record, list or hook): compact
// JSON, read back with no references or hooks allowed.
std::string TextViaJson(const void* value, const FieldType& type);
bool FromTextViaJson(const std::string& text, void* value, const FieldType& type, std::string& error);
// Reads one named field of a component from JSON.
bool ReadComponentField(Component& c, const std::string& name, const Json& j, JsonReadContext& ctx,
                        std::string& error);
bool JsonToArg(const Json& j, Arg& out);

} // namespace dp
