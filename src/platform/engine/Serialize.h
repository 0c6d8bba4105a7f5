#pragma once
#include <string>
#include <vector>
#include "platform/engine/Reflect.h"

namespace dp {

// Records and fields as JSON text, driven by their reflection description (members in declaration order).
std::string ToJsonText(const void* value, const FieldType& type, int indent = 4);
template <Record T>
std::string ToJsonText(const T& record, int indent = 4) {
    return ToJsonText(&record, TypeOf<T>(), indent);
}

// Reads JSON text into a value. Members are matched by name; unknown members are ignored; a member of the
// wrong type (or a number that does not fit, or is not finite) is skipped and described in `problems`, so
// everything else still loads. Given a `fallback` record of the same type, a skipped member of the record
// takes the fallback's value instead of keeping its own. Returns false with `error` set only when the text is
// not JSON at all, is nested too deep, or is not the right shape at the top.
bool FromJsonText(const std::string& text, void* value, const FieldType& type, std::string& error,
                  std::vector<std::string>* problems = nullptr, const void* fallback = nullptr);
template <Record T>
bool FromJsonText(const std::string& text, T& record, std::string& error,
                  std::vector<std::string>* problems = nullptr, const T* fallback = nullptr) {
    return FromJsonText(text, &record, TypeOf<T>(), error, problems, fallback);
}

// A field reached by a dotted path ("gameData.coins", "splashUi.privacyPanel", "levels.2.reward").
struct FieldRef {
    void* value = nullptr;
    const FieldType* type = nullptr;
    explicit operator bool() const { return value != nullptr; }
};
FieldRef FindField(Component& component, const std::string& dottedPath, std::string& error);
FieldRef FindField(void* record, const FieldType& type, const std::string& dottedPath, std::string& error);

// As the scenario runner prints a field: texts verbatim, numbers in shortest form, a reference as its
// target's path (quoted when it holds a space) or "none", lists and records as compact JSON.
std::string FieldToText(const FieldRef& field);
// As the scene editor would set it from text; references take an object path (searched in every loaded
// scene). Text is made valid UTF-8.
bool FieldFromText(const FieldRef& field, const std::string& text, std::string& error);

// Gives `to` the field values of `from`, a component of the same type: references keep their targets and
// hooks their wired listeners.
void CopyFields(Component& to, const Component& from);

// A path in double quotes when it holds a space, so it can be pasted into a scenario line.
std::string QuotePath(const std::string& path);
// Shortest text that reads back to the same float.
std::string FloatText(float value);

} // namespace dp
