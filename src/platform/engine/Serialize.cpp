/*
 * Moves described values between memory, JSON and plain text. A FieldType tells which kind of
 * value an untyped pointer leads to and hands out the members of a record or the elements of a
 * list, and ToJson and FromJson recurse along it. FromJson either stops at the first mismatch or,
 * when the context is lenient, notes it and goes on; FromJsonText uses the lenient way. References
 * and hooks are passed to callbacks in the context, since only the caller can find their targets.
 * FindField follows a dotted path to a FieldRef, which FieldToText prints and FieldFromText sets.
 */
#include "platform/engine/Serialize.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include "platform/engine/Engine.h"
#include "platform/engine/Hook.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Utf8.h"

namespace dp {

// Gives the fewest digits that read back as the same float. The longest such text is far shorter
// than the buffer, so `ec` is not looked at. NaN and infinities get fixed words first.
std::string FloatText(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, p);
}

// Only a space calls for quotes: Canvas/Panel stays as it is, while Canvas/Main Menu comes back
// inside double quotes.
std::string QuotePath(const std::string& path) {
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

// JSON numbers are held as doubles or 64-bit integers, and one beyond the range of float must be
// caught before it is converted. 1e39 is a fine double but is above the largest float, about
// 3.4e38, so it is refused.
bool FitsFloat(const Json& j) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    return std::isfinite(d) && std::abs(d) <= double(std::numeric_limits<float>::max());
}

namespace {

// A float written with its shortest digits ("0.7", not "0.699999988079071").
Json FloatJson(float v) {
    // JSON has no NaN or infinity, so these become null. FromJson does not take null for a float:
    // a strict read fails on it and a lenient one skips the member.
    if (!std::isfinite(v)) return Json(nullptr);
    // Going through text picks the double nearest to the short digits. Widening the float directly
    // would keep its rounding error and write the long form.
    return Json(std::strtod(FloatText(v).c_str(), nullptr));
}

// Lets a lambda stand in for a Fields visitor. The visit cannot be cut short, so callers that want
// only one field keep a flag and ignore the rest.
template <class F>
void ForEachField(void* record, const FieldType& type, F&& f) {
    struct V : Fields {
        F& f;
        explicit V(F& fn) : f(fn) {}
        void Visit(const char* name, void* value, const FieldType& t) override { f(name, value, t); }
    } v(f);
    type.visit(record, v);
}

template <class F>
void ForEachComponentField(Component& c, F&& f) {
    struct V : Fields {
        F& f;
        explicit V(F& fn) : f(fn) {}
        void Visit(const char* name, void* value, const FieldType& t) override { f(name, value, t); }
    } v(f);
    // A component without a description visits nothing, so a search in it ends as "no such field".
    if (const ComponentDesc* d = c.Desc()) d->VisitFields(c, v);
}

// The wording has to fit after "must be" in FromJson and after "is not" in FieldFromText.
const char* KindName(FieldKind k) {
    switch (k) {
    case FieldKind::Bool:
        return "true or false";
    case FieldKind::Int32:
        return "a 32-bit integer";
    case FieldKind::Int64:
        return "a 64-bit integer";
    case FieldKind::Float:
    case FieldKind::Double:
        return "a number";
    case FieldKind::String:
        return "a string";
    case FieldKind::Vec2:
        return "an array of 2 numbers";
    case FieldKind::Vec3:
        return "an array of 3 numbers";
    case FieldKind::Vec4:
        return "an array of 4 numbers";
    case FieldKind::Quat:
        return "an array of 3 angles in degrees or 4 quaternion numbers";
    case FieldKind::Record:
        return "an object";
    case FieldKind::List:
        return "an array";
    case FieldKind::Ref:
        return "an object path or null";
    case FieldKind::Hook:
        return "an array of listeners";
    }
    return "a value";
}

// `out` must point to at least `n` floats in a row; for a vector that is the address of its x. The
// length has to match exactly, which is how a quaternion tells 3 angles from 4 components.
bool ReadFloats(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!FitsFloat(j[i])) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Counts brackets outside strings: too deep a text is turned away before the parser builds it.
bool NestedDeeperThan(const std::string& text, int limit) {
    // With a limit of 2, "[[1]]" reaches depth 2 and passes, and "[[[1]]]" is refused at its third
    // bracket. Whether the brackets match is left to the parser.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character as well, so an escaped quote does not end the
            // string and brackets after it are still not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Gives each member the fallback's value whose read was skipped.
void TakeFallbacks(void* value, const void* fallback, const FieldType& type,
                   const std::vector<std::string>& skipped) {
    // The members of the fallback are listed first and then paired with those of `value` by
    // position. This relies on both being of the same `type`, so that both visits run in the same
    // order.
    std::vector<std::pair<void*, const FieldType*>> spare;
    ForEachField(const_cast<void*>(fallback), type,
                 [&](const char*, void* v, const FieldType& t) { spare.emplace_back(v, &t); });
    size_t i = 0;
    ForEachField(value, type, [&](const char* name, void* v, const FieldType& t) {
        // Taken before the early return, so the index moves on for members that were read well too
        // and the pairs stay in step.
        const auto [from, fromType] = spare[i++];
        if (std::find(skipped.begin(), skipped.end(), name) == skipped.end()) return;
        JsonReadContext strict;
        std::string ignored;
        // Copies the member by writing it to JSON and reading it back, which serves numbers,
        // strings, records and lists through one route.
        FromJson(ToJson(from, *fromType), v, t, strict, ignored);
    });
}

// Builds the dotted path used in messages, such as "items.0.name". At the top `where` is empty and
// no dot is put in front.
std::string Join(const std::string& where, const std::string& name) {
    return where.empty() ? name : where + "." + name;
}

} // namespace

Json ToJson(const void* cvalue, const FieldType& type) {
    void* value = const_cast<void*>(cvalue); // visiting needs a mutable pointer; nothing is written
    switch (type.kind) {
    case FieldKind::Bool:
        return *static_cast<bool*>(value);
    case FieldKind::Int32:
        return *static_cast<int32_t*>(value);
    case FieldKind::Int64:
        return *static_cast<int64_t*>(value);
    case FieldKind::Float:
        return FloatJson(*static_cast<float*>(value));
    case FieldKind::Double:
        return *static_cast<double*>(value);
    case FieldKind::String:
        return *static_cast<std::string*>(value);
    case FieldKind::Vec2: {
        auto& v = *static_cast<glm::vec2*>(value);
        return Json::array({FloatJson(v.x), FloatJson(v.y)});
    }
    case FieldKind::Vec3: {
        auto& v = *static_cast<glm::vec3*>(value);
        return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
    }
    case FieldKind::Vec4: {
        auto& v = *static_cast<glm::vec4*>(value);
        return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)});
    }
    case FieldKind::Quat: {
        auto& q = *static_cast<glm::quat*>(value);
        // Written as x, y, z, w, the order in which FromJson reads four numbers back.
        return Json::array({FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)});
    }
    case FieldKind::Record: {
        Json obj = Json::object();
        ForEachField(value, type,
                     [&](const char* name, void* v, const FieldType& t) { obj[name] = ToJson(v, t); });
        return obj;
    }
    case FieldKind::List: {
        // Each element is written by the element type's own rule, so lists of records or of lists
        // need no case of their own.
        Json arr = Json::array();
        for (size_t i = 0, n = type.size(value); i < n; ++i)
            arr.push_back(ToJson(type.at(value, i), *type.element));
        return arr;
    }
    case FieldKind::Ref: {
        // A component is written as the path of its object, without its type: on reading, pick
        // finds the component again from the kind of the field. A null reference becomes JSON
        // null, which FromJson takes as "clear it".
        Object* o = type.getRef(value);
        if (!o) return nullptr;
        if (auto* go = dynamic_cast<GameObject*>(o)) return go->Path();
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->Path();
        return nullptr;
    }
    case FieldKind::Hook: {
        Json arr = Json::array();
        // Writes the persistent listeners in the shape that scene files use, with "target",
        // "component", "method" and an optional "arg".
        for (auto& call : type.hook(value)->persistent) {
            Json l = {{"target", call.target ? Json(call.target->Path()) : Json(nullptr)},
                      {"component", call.component},
                      {"method", call.method}};
            if (call.hasArg) {
                // Writes the argument as the type it holds, with floats in their short form. An
                // empty argument matches no branch and adds no "arg".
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
    }
    }
    return nullptr;
}

// The order of the tests matters: is_number() is true for integers too, so they are tested first.
// 3 becomes an int and 3.5 a float. Arrays and objects are refused.
bool JsonToArg(const Json& j, Arg& out) {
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

// Reads `j` into the value at `value`, which must really be of the kind `type` describes, since
// the casts are unchecked. `where` is the dotted path so far, used in messages and in the list of
// skipped members.
bool FromJson(const Json& j, void* value, const FieldType& type, JsonReadContext& ctx, std::string& error,
              const std::string& where) {
    // Handles every value of the wrong kind. In lenient mode it notes the problem and the path and
    // returns true, so the surrounding record or list carries on; otherwise it sets `error` and
    // returns false. The two lists are optional.
    auto wrong = [&]() {
        const std::string msg =
            "field '" + where + "' must be " + KindName(type.kind) + ", not " + DescribeJson(j);
        if (ctx.lenient) {
            if (ctx.problems) ctx.problems->push_back(msg);
            if (ctx.skipped) ctx.skipped->push_back(where);
            return true; // skip this member, keep the rest
        }
        error = msg;
        return false;
    };
    switch (type.kind) {
    case FieldKind::Bool:
        if (!j.is_boolean()) return wrong();
        *static_cast<bool*>(value) = j.get<bool>();
        return true;
    case FieldKind::Int32:
        // A number written with a fraction is not an integer here, so 5.0 is refused although its
        // value is whole.
        if (!j.is_number_integer()) return wrong();
        // Unsigned values are compared as uint64_t first. 18446744073709551615 read as int64_t
        // would turn into -1 and pass the range test, while this way it is refused, as is
        // 3000000000, which is above 2147483647.
        if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                                   : (j.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                      j.get<int64_t>() > std::numeric_limits<int32_t>::max()))
            return wrong();
        *static_cast<int32_t*>(value) = j.get<int32_t>();
        return true;
    case FieldKind::Int64:
        // A signed JSON integer already fits. Only an unsigned one can lie above INT64_MAX, so
        // that is the one range to test.
        if (!j.is_number_integer() || (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX)))
            return wrong();
        *static_cast<int64_t*>(value) = j.get<int64_t>();
        return true;
    case FieldKind::Float:
        if (!FitsFloat(j)) return wrong();
        *static_cast<float*>(value) = j.get<float>();
        return true;
    case FieldKind::Double:
        if (!j.is_number() || !std::isfinite(j.get<double>())) return wrong();
        *static_cast<double*>(value) = j.get<double>();
        return true;
    case FieldKind::String:
        if (!j.is_string()) return wrong();
        *static_cast<std::string*>(value) = j.get<std::string>();
        return true;
    case FieldKind::Vec2:
        if (!ReadFloats(j, &static_cast<glm::vec2*>(value)->x, 2)) return wrong();
        return true;
    case FieldKind::Vec3:
        if (!ReadFloats(j, &static_cast<glm::vec3*>(value)->x, 3)) return wrong();
        return true;
    case FieldKind::Vec4:
        if (!ReadFloats(j, &static_cast<glm::vec4*>(value)->x, 4)) return wrong();
        return true;
    // Three numbers are angles in degrees; four are x, y, z, w, brought to unit length, so [0, 0,
    // 0, 2] gives the identity. The constructor of glm::quat takes w first, hence f[3] in front.
    case FieldKind::Quat: {
        float f[4];
        if (ReadFloats(j, f, 3))
            *static_cast<glm::quat*>(value) = glm::quat(glm::radians(glm::vec3(f[0], f[1], f[2])));
        else if (ReadFloats(j, f, 4))
            *static_cast<glm::quat*>(value) = glm::normalize(glm::quat(f[3], f[0], f[1], f[2]));
        else
            return wrong();
        return true;
    }
    case FieldKind::Record: {
        if (!j.is_object()) return wrong();
        // Members missing from the JSON keep the value they had. Once a member fails, `ok` makes
        // the remaining visits do nothing, so `error` keeps the first message.
        bool ok = true;
        ForEachField(value, type, [&](const char* name, void* v, const FieldType& t) {
            if (!ok) return;
            auto it = j.find(name);
            if (it != j.end()) ok = FromJson(*it, v, t, ctx, error, Join(where, name));
        });
        if (ok &&
            !ctx.lenient) { // a scene file naming a member the record lacks is a mistake worth stopping for
            for (auto it = j.begin(); it != j.end(); ++it) {
                bool known = false;
                ForEachField(value, type,
                             [&](const char* name, void*, const FieldType&) { known |= it.key() == name; });
                if (!known) {
                    error = "field '" + Join(where, it.key()) + "' does not exist";
                    return false;
                }
            }
        }
        return ok;
    }
    case FieldKind::List: {
        if (!j.is_array()) return wrong();
        // The callback must run before the resize, while the old elements still have their
        // addresses. The range covers `old` elements of elementSize bytes each, which takes them
        // to lie in one block.
        if (const size_t old = type.size(value); old > 0 && ctx.onDiscard) {
            const char* begin = static_cast<const char*>(type.at(value, 0));
            ctx.onDiscard(begin, begin + old * type.elementSize);
        }
        type.resize(value, j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FromJson(j[i], type.at(value, i), *type.element, ctx, error, Join(where, std::to_string(i))))
                return false;
        return true;
    }
    case FieldKind::Ref: {
        // Null needs no lookup, so the reference is cleared on the spot, even where no onRef is
        // set.
        if (j.is_null()) {
            type.setRef(value, nullptr);
            return true;
        }
        // Without an onRef callback, nobody could look the path up, so a path is treated as a
        // value of the wrong kind.
        if (!j.is_string() || !ctx.onRef) return wrong();
        if (!ctx.onRef(value, type, j.get<std::string>(), where, error)) {
            error = "field '" + where + "': " + error;
            return false;
        }
        return true;
    }
    case FieldKind::Hook: {
        if (!j.is_array() || !ctx.onHook) return wrong();
        if (!ctx.onHook(*type.hook(value), j, where, error)) {
            error = "field '" + where + "': " + error;
            return false;
        }
        return true;
    }
    }
    // Each case above returns, so this is reached only for a kind outside the enum.
    return wrong();
}

// `name` is one field name, not a dotted path. It also becomes the start of `where`, so errors
// deeper down read like "field 'items.0.name'".
bool ReadComponentField(Component& c, const std::string& name, const Json& j, JsonReadContext& ctx,
                        std::string& error) {
    bool found = false, ok = true;
    ForEachComponentField(c, [&](const char* n, void* v, const FieldType& t) {
        if (found || name != n) return;
        found = true;
        ok = FromJson(j, v, t, ctx, error, name);
    });
    if (!found) error = "field '" + name + "' does not exist on " + c.TypeName();
    return found && ok;
}

bool ParseJson(const std::string& text, Json& out, std::string& error) {
    // Comes before any parsing, so `out` is left as it was when the text is too deep.
    if (NestedDeeperThan(text, kMaxJsonDepth)) {
        error = "arrays and objects are nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    // The arguments ask for no callback and no exceptions, so a broken text gives a discarded
    // value. The slower way through an exception is taken only after a failure, to get the
    // message.
    out = Json::parse(text, nullptr, false);
    if (!out.is_discarded()) return true;
    // Parse again with exceptions for a message that says where the text breaks.
    try {
        Json discarded = Json::parse(text);
        (void)discarded;
    } catch (const std::exception& e) {
        // The parser quotes the token it stopped at, which can be the size of the file.
        error = e.what();
        if (error.size() > 200) error = error.substr(0, Utf8PrefixLength(error, 200)) + "...";
    }
    return false;
}

// Describes strings, arrays and objects by size and not by content, so a message stays short
// however large the value is: "a string of 4 bytes", "an array of 1 element".
std::string DescribeJson(const Json& j) {
    const auto counted = [](size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    switch (j.type()) {
    case Json::value_t::string:
        return "a string of " + counted(j.get_ref<const std::string&>().size(), "byte", "bytes");
    case Json::value_t::array:
        return "an array of " + counted(j.size(), "element", "elements");
    case Json::value_t::object:
        return "an object of " + counted(j.size(), "member", "members");
    case Json::value_t::null:
        return "null";
    default:
        return j.dump(); // a number or true or false: short by nature
    }
}

// With the replace handler, bytes that are not valid UTF-8 come out as the replacement character,
// where the default handler would throw. A negative indent gives a single line.
std::string DumpJson(const Json& j, int indent) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string ToJsonText(const void* value, const FieldType& type, int indent) {
    return DumpJson(ToJson(value, type), indent);
}

// Reads saved text member by member. With a float member `volume`, {"volume": "loud"} adds "field
// 'volume' must be a number, not a string of 4 bytes" to `problems`, and `volume` takes its value
// from `fallback` if there is one.
bool FromJsonText(const std::string& text, void* value, const FieldType& type, std::string& error,
                  std::vector<std::string>* problems, const void* fallback) {
    Json j;
    if (!ParseJson(text, j, error)) return false;
    // Has to be checked apart from FromJson: in lenient mode a wrong top level would count as one
    // more skipped value, and the call would report success with nothing read.
    if (type.kind == FieldKind::Record && !j.is_object()) {
        error = "expected a JSON object at the top, found " + std::string(j.type_name());
        return false;
    }
    std::vector<std::string> skipped;
    JsonReadContext ctx;
    ctx.lenient = true;
    ctx.problems = problems;
    ctx.skipped = &skipped;
    if (!FromJson(j, value, type, ctx, error)) return false;
    // Only members noted as skipped are filled from the fallback. One that is merely absent from
    // the text keeps what `value` held before the call.
    if (fallback && type.kind == FieldKind::Record) TakeFallbacks(value, fallback, type, skipped);
    return true;
}

// ---------------------------------------------------------------- dotted paths

namespace {
// Follows parts[from] onwards, one step per part: a member name in a record, an index in a list.
// The result points into the live value, so it must not be used after a list on its way has been
// resized.
FieldRef Descend(FieldRef at, const std::vector<std::string>& parts, size_t from, std::string& error) {
    for (size_t i = from; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (at.type->kind == FieldKind::Record) {
            FieldRef next;
            ForEachField(at.value, *at.type, [&](const char* name, void* v, const FieldType& t) {
                // The visit goes on after a match, so `!next` keeps the first one.
                if (!next && part == name) next = FieldRef{v, &t};
            });
            if (!next) {
                error = "no field '" + part + "'";
                return {};
            }
            at = next;
        } else if (at.type->kind == FieldKind::List) {
            size_t index = 0;
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            // The whole part must be a number inside the list: an empty part and "-1" fail to
            // parse, "2x" leaves text over, and an index equal to the size is one too far.
            if (ec != std::errc() || p != part.data() + part.size() || index >= at.type->size(at.value)) {
                error = "no element '" + part + "' in a list of " + std::to_string(at.type->size(at.value));
                return {};
            }
            at = FieldRef{at.type->at(at.value, index), at.type->element};
        } else {
            error = "'" + parts[i - 1] + "' has no fields";
            return {};
        }
    }
    return at;
}

std::vector<std::string> SplitDots(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        // At the last part `dot` is npos, so the length is huge and substr cuts it at the end of
        // the text. "items.2.name" gives three parts, and an empty path gives one empty part, so
        // callers may read parts[0].
        parts.push_back(path.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}
} // namespace

FieldRef FindField(Component& component, const std::string& dottedPath, std::string& error) {
    auto parts = SplitDots(dottedPath);
    FieldRef first;
    // A component has no FieldType of its own, so the first part is looked up among its described
    // fields, and Descend takes over from the second.
    ForEachComponentField(component, [&](const char* name, void* v, const FieldType& t) {
        if (!first && parts[0] == name) first = FieldRef{v, &t};
    });
    if (!first) {
        error = "no field '" + parts[0] + "' on " + component.TypeName();
        return {};
    }
    return Descend(first, parts, 1, error);
}

FieldRef FindField(void* record, const FieldType& type, const std::string& dottedPath, std::string& error) {
    return Descend(FieldRef{record, &type}, SplitDots(dottedPath), 0, error);
}

// Unlike ToJson, this gives strings without quotes and floats that are not finite as words. Kinds
// without a case here are shown as JSON.
std::string FieldToText(const FieldRef& f) {
    switch (f.type->kind) {
    case FieldKind::Bool:
        return *static_cast<bool*>(f.value) ? "true" : "false";
    case FieldKind::Int32:
        return std::to_string(*static_cast<int32_t*>(f.value));
    case FieldKind::Int64:
        return std::to_string(*static_cast<int64_t*>(f.value));
    case FieldKind::Float:
        return FloatText(*static_cast<float*>(f.value));
    case FieldKind::Double:
        return DumpJson(Json(*static_cast<double*>(f.value)));
    case FieldKind::String:
        return *static_cast<std::string*>(f.value);
    case FieldKind::Ref: {
        // Casting a null pointer with dynamic_cast gives null, so an unset reference falls through
        // to "none", the word FieldFromText takes to clear one.
        Object* o = f.type->getRef(f.value);
        if (auto* go = dynamic_cast<GameObject*>(o)) return QuotePath(go->Path());
        if (auto* c = dynamic_cast<Component*>(o)) return QuotePath(c->gameObject()->Path());
        return "none";
    }
    default:
        return DumpJson(ToJson(f.value, *f.type));
    }
}

// A `break` out of the switch leads to the shared "is not ..." message at the end, while cases
// with more to say set `error` themselves and return. The field is left alone when a number, flag
// or reference is refused.
bool FieldFromText(const FieldRef& f, const std::string& text, std::string& error) {
    Arg parsed;
    switch (f.type->kind) {
    case FieldKind::Bool:
        if (!ParseArg(text, ArgKind::Bool, parsed)) break;
        *static_cast<bool*>(f.value) = std::get<bool>(parsed);
        return true;
    case FieldKind::Int32:
        if (!ParseArg(text, ArgKind::Int, parsed)) break;
        *static_cast<int32_t*>(f.value) = std::get<int>(parsed);
        return true;
    case FieldKind::Int64: {
        int64_t v = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text has to be used up, so "12abc" is refused and not read as 12.
        if (ec != std::errc() || p != text.data() + text.size()) break;
        *static_cast<int64_t*>(f.value) = v;
        return true;
    }
    case FieldKind::Float:
        if (!ParseArg(text, ArgKind::Float, parsed)) break;
        *static_cast<float*>(f.value) = std::get<float>(parsed);
        return true;
    case FieldKind::Double:
        // ParseArg only confirms that the text is a number. It is read again with strtod because
        // the parsed float has too few digits: 0.1 would arrive as about 0.100000001.
        if (!ParseArg(text, ArgKind::Float, parsed)) break;
        *static_cast<double*>(f.value) = std::strtod(text.c_str(), nullptr);
        return true;
    case FieldKind::String:
        *static_cast<std::string*>(f.value) = ValidUtf8(text);
        return true;
    case FieldKind::Ref: {
        if (text == "none") {
            f.type->setRef(f.value, nullptr);
            return true;
        }
        // The path is looked up at once among the engine's objects, with no later step as in a
        // scene load, so the target must already exist.
        GameObject* go = Engine::Get().FindPath(text);
        Object* target = go ? f.type->pick(go) : nullptr;
        if (!target) {
            error = go ? "object '" + text + "' has no component of the referenced kind"
                       : "no object '" + text + "'";
            return false;
        }
        f.type->setRef(f.value, target);
        return true;
    }
    default: {
        Json j;
        std::string parseError;
        if (!ParseJson(text, j, parseError)) {
            error = "not valid JSON: " + parseError;
            return false;
        }
        // No callbacks are set here, so hook listeners and object paths inside a list or record
        // are refused; null is still taken for a reference.
        JsonReadContext ctx;
        return FromJson(j, f.value, *f.type, ctx, error);
    }
    }
    error = "'" + text + "' is not " + KindName(f.type->kind);
    return false;
}

} // namespace dp
