// The walk over records, lists and dotted paths; each field type's own reading and writing is in its table of
// operations (FieldTypes.cpp, Hook.cpp).
#include "platform/engine/Serialize.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include "platform/engine/JsonFields.h"
#include "platform/engine/Utf8.h"

namespace dp {

// Turns reflected values into JSON and back, copies them, and finds single fields by dotted path,
// working through the operations table of each FieldType. The record and list tables recurse by
// way of ToJson and FromJson, which dispatch to the table of the member or element at hand. One
// JsonReadContext travels down a whole read and decides whether a mismatch ends it or is noted and
// passed over. FromJsonText depends on that: it reads leniently, then hands the paths it skipped
// to a copy from the fallback.
std::string FloatText(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // The shortest form of a float takes well under 32 characters, so the conversion can't run out
    // of room and `ec` needs no check.
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, p);
}

std::string QuotePath(const std::string& path) {
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

// The range is tested on the double, before any narrowing: 1e39 is finite as a double but beyond
// the largest float, so it is refused here instead of turning into infinity.
bool FitsFloat(const Json& j) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    return std::isfinite(d) && std::abs(d) <= double(std::numeric_limits<float>::max());
}

namespace {

template <class F>
void ForEachField(void* record, const FieldType& type, F&& f) {
    FieldsBy<F> v(f);
    type.visit(record, v);
}

template <class F>
void ForEachComponentField(Component& c, F&& f) {
    FieldsBy<F> v(f);
    // A component without a description shows no fields, so lookups by name on it end in their "no
    // field" errors.
    if (const ComponentDesc* d = c.Desc()) d->VisitFields(c, v);
}

// Copies each field of `from` into the same field of `to`, two values walked alike by `walk`; with `only`,
// just the fields it names.
template <class Walk>
void CopyFieldsBy(Walk walk, void* to, const void* from, const std::vector<std::string>* only = nullptr) {
    // Values are paired by position, not by name: this walk collects the source addresses and the
    // next uses them up in the same order. Both walks must therefore visit the same fields in the
    // same order, which holds when both sides have the same type.
    std::vector<void*> source;
    walk(const_cast<void*>(from), [&](const char*, void* v, const FieldType&) { source.push_back(v); });
    size_t i = 0;
    walk(to, [&](const char* name, void* v, const FieldType& t) {
        // Taken before the filter, so a field that `only` leaves out still uses up its slot and
        // the later pairs stay aligned.
        const void* value = source[i++];
        if (!only || std::find(only->begin(), only->end(), name) != only->end()) t.ops->copy(v, value, t);
    });
}

auto RecordWalk(const FieldType& type) {
    return [&type](void* record, auto&& f) { ForEachField(record, type, f); };
}

// Counts brackets outside strings: too deep a text is turned away before the parser builds it.
bool NestedDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so the quote in \" does not end the string and
            // brackets after it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[1]]" passes and "[[[" stops at its third bracket.
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            // Stray closers can take the depth below zero; the parser rejects such text itself.
            --depth;
        }
    }
    return false;
}

// Join("", "coins") gives "coins" and Join("levels.2", "reward") gives "levels.2.reward", the form
// that FindField accepts.
std::string Join(const std::string& where, const std::string& name) {
    return where.empty() ? name : where + "." + name;
}

bool Read(const std::string& subject, const std::string& where, const Json& j, void* value,
          const FieldType& type, JsonReadContext& ctx, std::string& error) {
    return type.ops->fromJson(value, JsonRead{ctx, error, where, subject, j, type});
}

} // namespace

bool JsonRead::Wrong() const {
    return Wrong(type.ops->name, value);
}

// The result is meant to be returned by the calling reader as its own, as the record and list
// readers do. In a lenient read that is true, with `error` untouched and the mismatch recorded in
// whichever lists the context carries; in a strict read it is false.
bool JsonRead::Wrong(const std::string& wanted, const Json& found) const {
    const std::string msg = subject + " must be " + wanted + ", not " + DescribeJson(found);
    if (ctx.lenient) {
        if (ctx.problems) ctx.problems->push_back(msg);
        if (ctx.skipped) ctx.skipped->push_back(where);
        return true; // skip this member, keep the rest
    }
    error = msg;
    return false;
}

Json ToJson(const void* value, const FieldType& type) {
    return type.ops->toJson(value, type);
}

bool FromJson(const Json& j, void* value, const FieldType& type, JsonReadContext& ctx, std::string& error,
              const std::string& where) {
    return Read("field '" + where + "'", where, j, value, type, ctx, error);
}

// `subject` words only a mismatch of the value itself. Members and elements below it go through
// FromJson and are named as fields, with paths that start here because `where` is empty.
bool FromJsonAs(const std::string& subject, const Json& j, void* value, const FieldType& type,
                JsonReadContext& ctx, std::string& error) {
    return Read(subject, "", j, value, type, ctx, error);
}

std::string TextViaJson(const void* value, const FieldType& type) {
    return DumpJson(ToJson(value, type));
}

bool FromTextViaJson(const std::string& text, void* value, const FieldType& type, std::string& error) {
    Json j;
    std::string parseError;
    if (!ParseJson(text, j, parseError)) {
        error = "not valid JSON: " + parseError;
        return false;
    }
    JsonReadContext ctx;
    return FromJson(j, value, type, ctx, error);
}

// ---------------------------------------------------------------- records and lists: the walk

extern constinit const FieldOps kRecordOps = {
    "an object",
    [](const void* value, const FieldType& type) {
        Json obj = Json::object();
        ForEachField(const_cast<void*>(value), type,
                     [&](const char* name, void* v, const FieldType& t) { obj[name] = ToJson(v, t); });
        return obj;
    },
    [](void* value, const JsonRead& r) {
        if (!r.value.is_object()) return r.Wrong();
        bool ok = true;
        ForEachField(value, r.type, [&](const char* name, void* v, const FieldType& t) {
            // The walk can't be broken off, so after a failure the remaining fields pass through
            // here untouched and the first error is kept.
            if (!ok) return;
            auto it = r.value.find(name);
            // A member absent from the JSON leaves the field with the value it already had.
            if (it != r.value.end()) ok = FromJson(*it, v, t, r.ctx, r.error, Join(r.where, name));
        });
        if (!ok || r.ctx.lenient) return ok;
        // A scene file naming a member the record lacks is a mistake worth stopping for.
        for (auto it = r.value.begin(); it != r.value.end(); ++it) {
            bool known = false;
            // Walks the record once more for each key. The known members have been written by now,
            // so a failure over an unknown one does not leave the record as it was.
            ForEachField(value, r.type,
                         [&](const char* name, void*, const FieldType&) { known |= it.key() == name; });
            if (!known) {
                r.error = "field '" + Join(r.where, it.key()) + "' does not exist";
                return false;
            }
        }
        return true;
    },
    TextViaJson,
    FromTextViaJson,
    [](void* to, const void* from, const FieldType& type) { CopyFieldsBy(RecordWalk(type), to, from); },
};

extern constinit const FieldOps kListOps = {
    "an array",
    [](const void* value, const FieldType& type) {
        void* list =
            const_cast<void*>(value); // reaching an element needs a mutable pointer; nothing is written
        Json arr = Json::array();
        for (size_t i = 0, n = type.size(list); i < n; ++i)
            arr.push_back(ToJson(type.at(list, i), *type.element));
        return arr;
    },
    [](void* value, const JsonRead& r) {
        if (!r.value.is_array()) return r.Wrong();
        const FieldType& type = r.type;
        if (const size_t old = type.size(value); old > 0 && r.ctx.onDiscard) {
            // Reports the old elements as one half-open byte range, which needs them to lie side
            // by side: 3 elements of 16 bytes give 48 bytes from the first. It must come before
            // the resize, while those addresses still belong to the list.
            const char* begin = static_cast<const char*>(type.at(value, 0));
            r.ctx.onDiscard(begin, begin + old * type.elementSize);
        }
        // Sized before reading so that each index has a slot to read into. If an element then
        // fails, the list keeps its new length.
        type.resize(value, r.value.size());
        for (size_t i = 0; i < r.value.size(); ++i)
            if (!FromJson(r.value[i], type.at(value, i), *type.element, r.ctx, r.error,
                          Join(r.where, std::to_string(i))))
                return false;
        return true;
    },
    TextViaJson,
    FromTextViaJson,
    [](void* to, const void* from, const FieldType& type) {
        void* source = const_cast<void*>(from);
        const size_t n = type.size(source);
        type.resize(to, n);
        for (size_t i = 0; i < n; ++i)
            type.element->ops->copy(type.at(to, i), type.at(source, i), *type.element);
    },
};

bool ReadComponentField(Component& c, const std::string& name, const Json& j, JsonReadContext& ctx,
                        std::string& error) {
    bool found = false, ok = true;
    ForEachComponentField(c, [&](const char* n, void* v, const FieldType& t) {
        // The first field of that name wins; a read that fails still counts as found, so its own
        // error is not replaced by the one below.
        if (found || name != n) return;
        found = true;
        ok = FromJson(j, v, t, ctx, error, name);
    });
    if (!found) error = "field '" + name + "' does not exist on " + c.TypeName();
    return found && ok;
}

// Both components must be of the same type: fields are matched by position and copied with the
// types that `to` reports.
void CopyFields(Component& to, const Component& from) {
    CopyFieldsBy([](void* c, auto&& f) { ForEachComponentField(*static_cast<Component*>(c), f); }, &to,
                 &from);
}

bool ParseJson(const std::string& text, Json& out, std::string& error) {
    if (NestedDeeperThan(text, kMaxJsonDepth)) {
        error = "arrays and objects are nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    // Without exceptions a failure comes back as a discarded value, so `out` is overwritten even
    // when the text is bad.
    out = Json::parse(text, nullptr, false);
    if (!out.is_discarded()) return true;
    // Parse again with exceptions for a message that says where the text breaks.
    try {
        Json discarded = Json::parse(text);
        (void)discarded;
    } catch (const std::exception& e) {
        // The parser quotes the token it stopped at, which can be the size of the file.
        error = e.what();
        // The cut is counted in characters so it can't fall inside a multi-byte one; 1000 bytes of
        // ASCII leave 200 and the dots.
        if (error.size() > 200) error = error.substr(0, Utf8PrefixLength(error, 200)) + "...";
    }
    return false;
}

// Strings and containers are described by size, so a message stays short whatever the value holds:
// "hello" gives "a string of 5 bytes" and [7] gives "an array of 1 element".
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

std::string DumpJson(const Json& j, int indent) {
    // With the replace handler, invalid UTF-8 in a string is written as U+FFFD; the library's
    // default would throw.
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string ToJsonText(const void* value, const FieldType& type, int indent) {
    return DumpJson(ToJson(value, type), indent);
}

bool FromJsonText(const std::string& text, void* value, const FieldType& type, std::string& error,
                  std::vector<std::string>* problems, const void* fallback) {
    Json j;
    if (!ParseJson(text, j, error)) return false;
    // Has to be checked here, since the lenient read below would note a wrong top-level shape as
    // one more skipped value and return true.
    if (type.IsRecord() && !j.is_object()) {
        error = "expected a JSON object at the top, found " + std::string(j.type_name());
        return false;
    }
    std::vector<std::string> skipped;
    JsonReadContext ctx;
    ctx.lenient = true;
    ctx.problems = problems;
    ctx.skipped = &skipped;
    if (!FromJson(j, value, type, ctx, error)) return false;
    // Each member whose read was skipped takes the fallback's value, references and hooks alike.
    if (fallback && type.IsRecord()) CopyFieldsBy(RecordWalk(type), value, fallback, &skipped);
    return true;
}

// ---------------------------------------------------------------- dotted paths

namespace {
// `from` is the first part not yet resolved. For "levels.2.reward" with `at` on levels and `from`
// 1, "2" picks the third element and "reward" is then looked up inside it.
FieldRef Descend(FieldRef at, const std::vector<std::string>& parts, size_t from, std::string& error) {
    for (size_t i = from; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (at.type->IsRecord()) {
            FieldRef next;
            ForEachField(at.value, *at.type, [&](const char* name, void* v, const FieldType& t) {
                if (!next && part == name) next = FieldRef{v, &t};
            });
            if (!next) {
                error = "no field '" + part + "'";
                return {};
            }
            at = next;
        } else if (at.type->IsList()) {
            size_t index = 0;
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            // The whole part must be a number inside the list: "", "-1" and "2x" are refused, and
            // so is "3" in a list of 3.
            if (ec != std::errc() || p != part.data() + part.size() || index >= at.type->size(at.value)) {
                error = "no element '" + part + "' in a list of " + std::to_string(at.type->size(at.value));
                return {};
            }
            // This points into the list's own storage, so a later resize of the list can leave the
            // reference dangling.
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
        // With no dot left the count is huge and substr stops at the end of the text. At least one
        // part comes back, since "" gives a single empty part, so callers may read parts[0]
        // unchecked.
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
    // A component is walked through its description and not through a FieldType, so the first part
    // is resolved here and Descend takes over from the second.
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

// The reference must be a found one: an empty FieldRef has no type to dispatch on, so callers test
// it first.
std::string FieldToText(const FieldRef& f) {
    return f.type->ops->toText(f.value, *f.type);
}

bool FieldFromText(const FieldRef& f, const std::string& text, std::string& error) {
    return f.type->ops->fromText(text, f.value, *f.type, error);
}

} // namespace dp
