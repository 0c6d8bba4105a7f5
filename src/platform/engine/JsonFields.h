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
    // Lenient: a wrong-typed member is skipped and noted instead of failing the whole read.
    bool lenient = false;
    std::vector<std::string>* problems = nullptr;
};

Json ToJson(const void* value, const FieldType& type);
// On failure `error` names the member path that is wrong and why.
bool FromJson(const Json& j, void* value, const FieldType& type, JsonReadContext& ctx, std::string& error,
              const std::string& where = "");
// Reads one named field of a component from JSON.
bool ReadComponentField(Component& c, const std::string& name, const Json& j, JsonReadContext& ctx,
                        std::string& error);
bool JsonToArg(const Json& j, Arg& out);

} // namespace dp
