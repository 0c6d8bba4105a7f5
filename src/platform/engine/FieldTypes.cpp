// The plain field types and references: each one's operations, in one table a type.
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include "platform/engine/Engine.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Serialize.h"
#include "platform/engine/Utf8.h"

namespace dp {

// Converts field values to and from JSON and text through tables of function pointers, one
// FieldOps per kind of value. Each function receives an untyped pointer and relies on the
// FieldType it came with to match the stored type. Plain values share templates, vectors and
// rotations go through a float array reader, and references go through the accessors of their
// FieldType. The Make functions at the end attach each plain type to its table. Float output
// passes through decimal text, so if FloatText gives "0.1" the JSON number is 0.1, not the widened
// 0.10000000149; infinities and NaN become null.
Json FloatJson(float v) {
    if (!std::isfinite(v)) return Json(nullptr);
    return Json(std::strtod(FloatText(v).c_str(), nullptr));
}

namespace {

// Unchecked: the pointer must address a live T, which holds only while each table is paired with
// its own type.
template <class T>
T& As(void* value) {
    return *static_cast<T*>(value);
}
template <class T>
const T& As(const void* value) {
    return *static_cast<const T*>(value);
}

template <class T>
void Assign(void* to, const void* from, const FieldType&) {
    As<T>(to) = As<T>(from);
}

// Returns false so a parser can report and fail in one statement. The table's name completes the
// sentence, as in "'abc' is not a 32-bit integer", so names must read well after "is not".
bool NotA(const std::string& text, const FieldType& type, std::string& error) {
    error = "'" + text + "' is not " + type.ops->name;
    return false;
}

// Parses text as the runner reads a method's argument of `kind` and stores it as T.
template <class T, ArgKind kind, class Parsed>
bool FromArgText(const std::string& text, void* value, const FieldType& type, std::string& error) {
    Arg parsed;
    if (!ParseArg(text, kind, parsed)) return NotA(text, type, error);
    // Parsed must be the alternative ParseArg stores for this kind, or std::get throws. The value
    // is written only after a successful parse, so bad text leaves the old one.
    As<T>(value) = static_cast<T>(std::get<Parsed>(parsed));
    return true;
}

// ---------------------------------------------------------------- numbers and words

template <class T>
Json PlainJson(const void* value, const FieldType&) {
    return Json(As<T>(value));
}

// Reads a JSON value that `fits` the type; any other is a wrong one.
template <class T, bool (*fits)(const Json&)>
bool ReadFitting(void* value, const JsonRead& r) {
    // The check must come first because get<T> converts between number kinds silently: 3.7 read as
    // an int would become 3. The result of Wrong() is passed on, as a lenient read may skip the
    // value without failing.
    if (!fits(r.value)) return r.Wrong();
    As<T>(value) = r.value.get<T>();
    return true;
}

template <class T>
std::string NumberText(const void* value, const FieldType&) {
    return std::to_string(As<T>(value));
}

bool IsBool(const Json& j) {
    return j.is_boolean();
}
// Unsigned values are compared as unsigned, since 18446744073709551615 fetched as int64_t would
// wrap to -1 and pass. 2147483647 fits and 2147483648 does not; 3.0 is refused because it is
// stored as a floating-point number.
bool FitsInt32(const Json& j) {
    if (!j.is_number_integer()) return false;
    return j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                  : j.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        j.get<int64_t>() <= std::numeric_limits<int32_t>::max();
}
bool FitsInt64(const Json& j) {
    // A signed value fits by definition, so only unsigned ones above 9223372036854775807 need
    // refusing.
    return j.is_number_integer() && !(j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX));
}
bool FitsDouble(const Json& j) {
    // Integers are accepted too, though beyond 2^53 they may round to a neighbouring double.
    return j.is_number() && std::isfinite(j.get<double>());
}
bool IsString(const Json& j) {
    return j.is_string();
}

// A type written to JSON as itself and read back from any JSON value that `fits` it.
template <class T, bool (*fits)(const Json&)>
constexpr FieldOps PlainOps(const char* name, decltype(FieldOps::toText) toText,
                            decltype(FieldOps::fromText) fromText) {
    // The order here must follow the members of FieldOps. Being constexpr, it lets the constinit
    // tables exist before any dynamic initialisation runs.
    return {name, PlainJson<T>, ReadFitting<T, fits>, toText, fromText, Assign<T>};
}

constinit const FieldOps kBoolOps = PlainOps<bool, IsBool>(
    "true or false",
    [](const void* v, const FieldType&) { return std::string(As<bool>(v) ? "true" : "false"); },
    FromArgText<bool, ArgKind::Bool, bool>);

constinit const FieldOps kInt32Ops = PlainOps<int32_t, FitsInt32>("a 32-bit integer", NumberText<int32_t>,
                                                                  FromArgText<int32_t, ArgKind::Int, int>);

constinit const FieldOps kInt64Ops = PlainOps<int64_t, FitsInt64>(
    "a 64-bit integer", NumberText<int64_t>,
    [](const std::string& text, void* v, const FieldType& t, std::string& error) {
        int64_t n = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // from_chars stops at the first character it can't use, so the end pointer is checked too:
        // "12x" parses 12 but is refused. Empty and out-of-range text come back through ec.
        if (ec != std::errc() || p != text.data() + text.size()) return NotA(text, t, error);
        As<int64_t>(v) = n;
        return true;
    });

// Written out instead of using PlainOps because its JSON form needs FloatJson rather than a direct
// widening.
constinit const FieldOps kFloatOps = {
    "a number",
    [](const void* v, const FieldType&) { return FloatJson(As<float>(v)); },
    ReadFitting<float, FitsFloat>,
    [](const void* v, const FieldType&) { return FloatText(As<float>(v)); },
    FromArgText<float, ArgKind::Float, float>,
    Assign<float>,
};

constinit const FieldOps kDoubleOps = PlainOps<double, FitsDouble>(
    "a number", [](const void* v, const FieldType&) { return DumpJson(Json(As<double>(v))); },
    [](const std::string& text, void* v, const FieldType& t, std::string& error) {
        Arg parsed; // the runner's number check; the value itself is read at double precision
        if (!ParseArg(text, ArgKind::Float, parsed)) return NotA(text, t, error);
        // Taking the parsed float instead would turn 0.1 into 0.10000000149.
        As<double>(v) = std::strtod(text.c_str(), nullptr);
        return true;
    });

constinit const FieldOps kStringOps = PlainOps<std::string, IsString>(
    "a string", [](const void* v, const FieldType&) { return As<std::string>(v); },
    [](const std::string& text, void* v, const FieldType&, std::string&) {
        // Any text is accepted, so this never reports an error; what is stored is the ValidUtf8
        // result, not the raw input.
        As<std::string>(v) = ValidUtf8(text);
        return true;
    });

// ---------------------------------------------------------------- vectors

// Whether `j` is an array of `n` numbers that floats hold; `tooBig` is the first number one cannot.
bool IsFloatArray(const Json& j, size_t n, const Json*& tooBig) {
    if (!j.is_array() || j.size() != n) return false;
    // Types are checked across the whole array before ranges, so an array holding a string is
    // reported as the wrong shape even if an earlier number is too big. tooBig then stays null.
    for (const Json& e : j)
        if (!e.is_number()) return false;
    for (const Json& e : j)
        if (!FitsFloat(e)) return tooBig = &e, false;
    return true;
}

// Reads the array into `out` only when all of it is good, so a value skipped by a lenient read stays whole.
bool ReadFloats(const JsonRead& r, float* out, size_t n, bool& read) {
    // `read` is separate from the return value because a lenient skip can return true with nothing
    // written to `out`.
    read = false;
    const Json* tooBig = nullptr;
    if (!IsFloatArray(r.value, n, tooBig))
        return tooBig ? r.Wrong("an array of " + std::to_string(n) + " numbers a float holds", *tooBig)
                      : r.Wrong();
    for (size_t i = 0; i < n; ++i)
        out[i] = r.value[i].get<float>();
    return read = true;
}

template <class V>
Json FloatsJson(const V& v) {
    Json arr = Json::array();
    for (int i = 0; i < V::length(); ++i)
        arr.push_back(FloatJson(v[i]));
    return arr;
}

template <class V>
constexpr FieldOps VectorOps(const char* name) {
    return {
        name,
        [](const void* v, const FieldType&) { return FloatsJson(As<V>(v)); },
        [](void* v, const JsonRead& r) {
            bool read = false;
            // Treats the vector as V::length() consecutive floats starting at x. `read` is ignored
            // because no work follows the copy.
            return ReadFloats(r, &As<V>(v).x, V::length(), read);
        },
        TextViaJson,
        FromTextViaJson,
        Assign<V>,
    };
}

constinit const FieldOps kVec2Ops = VectorOps<glm::vec2>("an array of 2 numbers");
constinit const FieldOps kVec3Ops = VectorOps<glm::vec3>("an array of 3 numbers");
constinit const FieldOps kVec4Ops = VectorOps<glm::vec4>("an array of 4 numbers");

// Three angles in degrees (as scene files turn objects), or a quaternion x, y, z, w.
constinit const FieldOps kQuatOps = {
    "an array of 3 angles in degrees or 4 quaternion numbers",
    [](const void* v, const FieldType&) {
        // Always written as four numbers, even if read from three angles, with w last.
        const glm::quat& q = As<glm::quat>(v);
        return FloatsJson(glm::vec4(q.x, q.y, q.z, q.w));
    },
    [](void* v, const JsonRead& r) {
        const size_t n = r.value.is_array() ? r.value.size() : 0;
        if (n != 3 && n != 4) return r.Wrong();
        float f[4];
        bool read = false;
        const bool ok = ReadFloats(r, f, n, read);
        // Without this test a skipped value would build the rotation from uninitialised floats.
        if (!read) return ok; // failed, or skipped by a lenient read
        // Angles become radians first: [0, 90, 0] gives y and w of about 0.707. The glm
        // constructor takes w first, hence f[3] leading. Four numbers are scaled to unit length,
        // so [0, 0, 0, 2] becomes the identity.
        As<glm::quat>(v) = n == 3 ? glm::quat(glm::radians(glm::vec3(f[0], f[1], f[2])))
                                  : glm::normalize(glm::quat(f[3], f[0], f[1], f[2]));
        return true;
    },
    TextViaJson,
    FromTextViaJson,
    Assign<glm::quat>,
};

// ---------------------------------------------------------------- references

// What a reference is written as: its object's path (a component's object, for a component).
std::optional<std::string> TargetPath(Object* o) {
    // A null reference fails both casts and yields no path. A component's path does not say which
    // component was meant; the field's type settles that on reading.
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->Path();
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->Path();
    return std::nullopt;
}

} // namespace

// One table serves every referenced type, because access goes through the getRef, setRef and pick
// of the FieldType.
constinit const FieldOps kRefOps = {
    "an object path or null",
    [](const void* v, const FieldType& t) {
        const auto path = TargetPath(t.getRef(v));
        return path ? Json(*path) : Json(nullptr);
    },
    [](void* v, const JsonRead& r) {
        // Handled before onRef is looked at, so null clears a reference even when the context has
        // no handler.
        if (r.value.is_null()) {
            r.type.setRef(v, nullptr);
            return true;
        }
        if (!r.value.is_string() || !r.ctx.onRef) return r.Wrong();
        // The path is handed to the context with the field's address; this function does not set
        // the reference itself. On failure the handler's message gains the subject as a prefix.
        if (!r.ctx.onRef(v, r.type, r.value.get<std::string>(), r.where, r.error)) {
            r.error = r.subject + ": " + r.error;
            return false;
        }
        return true;
    },
    [](const void* v, const FieldType& t) {
        const auto path = TargetPath(t.getRef(v));
        return path ? QuotePath(*path) : std::string("none");
    },
    [](const std::string& text, void* v, const FieldType& t, std::string& error) {
        // The word is taken before any lookup, so a root object named "none" can't be chosen by
        // its bare path.
        if (text == "none") {
            t.setRef(v, nullptr);
            return true;
        }
        GameObject* go = Engine::Get().FindPath(text);
        // Text is resolved at once against the loaded scenes. The two failures get different
        // messages, and either leaves the old reference in place.
        Object* target = go ? t.pick(go) : nullptr;
        if (!target) {
            error = go ? "object '" + text + "' has no component of the referenced kind"
                       : "no object '" + text + "'";
            return false;
        }
        t.setRef(v, target);
        return true;
    },
    [](void* to, const void* from, const FieldType& t) { t.setRef(to, t.getRef(from)); },
};

// Only the table pointer is given, since the plain operations never use the reference accessors.
#define DP_PLAIN_FIELD(T, OPS)                                                                               \
    FieldType FieldTypeFor<T>::Make() {                                                                      \
        return FieldType{&OPS};                                                                              \
    }
DP_PLAIN_FIELD(bool, kBoolOps)
DP_PLAIN_FIELD(int32_t, kInt32Ops)
DP_PLAIN_FIELD(int64_t, kInt64Ops)
DP_PLAIN_FIELD(float, kFloatOps)
DP_PLAIN_FIELD(double, kDoubleOps)
DP_PLAIN_FIELD(std::string, kStringOps)
DP_PLAIN_FIELD(glm::vec2, kVec2Ops)
DP_PLAIN_FIELD(glm::vec3, kVec3Ops)
DP_PLAIN_FIELD(glm::vec4, kVec4Ops)
DP_PLAIN_FIELD(glm::quat, kQuatOps)
#undef DP_PLAIN_FIELD

} // namespace dp
