#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "platform/engine/Arg.h"
#include "platform/engine/Component.h"

namespace dp {

class HookBase;
struct FieldOps;

// How to reach one kind of field value without knowing its C++ type. One per type, made on first use. What
// the type does (to and from JSON and runner text, copy) is its table of operations, `ops`; the members
// below it are what those operations need of the C++ type.
struct FieldType {
    const FieldOps* ops = nullptr;
    void (*visit)(void* value, class Fields& f) = nullptr; // Record
    const FieldType* element = nullptr;                    // List
    size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, size_t n) = nullptr;
    void* (*at)(void* list, size_t i) = nullptr;
    size_t elementSize = 0;                              // List: bytes an element takes in the list's storage
    Object* (*getRef)(const void* ref) = nullptr;        // Ref
    void (*setRef)(void* ref, Object* target) = nullptr; // target already of the right kind (or null)
    Object* (*pick)(GameObject* go) = nullptr;           // what a path names: the object or its component
    Object* (*accept)(Object* o) = nullptr;              // o if it fits the reference, else null
    HookBase* (*hook)(void* value) = nullptr;            // Hook

    bool IsRecord() const { return visit != nullptr; }
    bool IsList() const { return element != nullptr; }
};

// Visits the fields of a record or component, in declaration order.
class Fields {
public:
    virtual ~Fields() = default;
    virtual void Visit(const char* name, void* value, const FieldType& type) = 0;
    template <class T>
    void operator()(const char* name, T& value);
};

// Hands each field visited to `f(name, value, type)`.
template <class F>
struct FieldsBy : Fields {
    F& f;
    explicit FieldsBy(F& fn) : f(fn) {}
    void Visit(const char* name, void* value, const FieldType& type) override { f(name, value, type); }
};

template <class T>
struct FieldTypeFor;

template <class T>
const FieldType& TypeOf() {
    static const FieldType type = FieldTypeFor<T>::Make();
    return type;
}

template <class T>
void Fields::operator()(const char* name, T& value) {
    Visit(name, &value, TypeOf<T>());
}

// The plain value types, described (with their operations) in FieldTypes.cpp.
#define DP_PLAIN_FIELD(T)                                                                                    \
    template <>                                                                                              \
    struct FieldTypeFor<T> {                                                                                 \
        static FieldType Make();                                                                             \
    };
DP_PLAIN_FIELD(bool)
DP_PLAIN_FIELD(int32_t)
DP_PLAIN_FIELD(int64_t)
DP_PLAIN_FIELD(float)
DP_PLAIN_FIELD(double)
DP_PLAIN_FIELD(std::string)
DP_PLAIN_FIELD(glm::vec2)
DP_PLAIN_FIELD(glm::vec3)
DP_PLAIN_FIELD(glm::vec4)
DP_PLAIN_FIELD(glm::quat)
#undef DP_PLAIN_FIELD

// Enums are stored as 32-bit ints.
template <class T>
requires std::is_enum_v<T>
struct FieldTypeFor<T> {
    static_assert(sizeof(T) == sizeof(int32_t));
    static FieldType Make() { return TypeOf<int32_t>(); }
};

// The operations of records, lists and references: the same for every C++ type of each.
extern const FieldOps kRecordOps; // Serialize.cpp
extern const FieldOps kListOps;   // Serialize.cpp
extern const FieldOps kRefOps;    // FieldTypes.cpp

// A plain record: any type with `void Describe(Fields&)`.
template <class T>
concept Record = requires(T& t, Fields& f) {
    t.Describe(f);
};

template <Record T>
struct FieldTypeFor<T> {
    static FieldType Make() {
        FieldType t{&kRecordOps};
        t.visit = [](void* v, Fields& f) { static_cast<T*>(v)->Describe(f); };
        return t;
    }
};

template <class T>
struct FieldTypeFor<std::vector<T>> {
    static FieldType Make() {
        FieldType t{&kListOps};
        t.element = &TypeOf<T>();
        t.size = [](const void* v) { return static_cast<const std::vector<T>*>(v)->size(); };
        t.resize = [](void* v, size_t n) { static_cast<std::vector<T>*>(v)->resize(n); };
        t.at = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(v))[i]; };
        t.elementSize = sizeof(T);
        return t;
    }
};

template <class T>
struct FieldTypeFor<Ref<T>> {
    static FieldType Make() {
        FieldType t{&kRefOps};
        t.getRef = [](const void* v) -> Object* { return static_cast<const Ref<T>*>(v)->get(); };
        t.setRef = [](void* v, Object* o) { *static_cast<Ref<T>*>(v) = Ref<T>(dynamic_cast<T*>(o)); };
        t.pick = [](GameObject* go) -> Object* {
            if constexpr (std::is_same_v<T, GameObject>)
                return go;
            else
                return go ? go->GetComponent<T>() : nullptr;
        };
        t.accept = [](Object* o) -> Object* { return dynamic_cast<T*>(o); };
        return t;
    }
};

// A bindable method of a component.
struct MethodDesc {
    std::string name;
    ArgKind param = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

// Everything the engine knows of one component type: how to make it, its fields and its bindable methods.
struct ComponentDesc {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<std::function<void(Component&, Fields&)>> fields;
    std::vector<MethodDesc> methods;
    // A registered base type, looked up on first use so registration order never matters.
    std::string baseName;

    const ComponentDesc* Base() const;
    void VisitFields(Component& c, Fields& f) const;
    const MethodDesc* FindMethod(const std::string& method) const;
    bool IsA(const ComponentDesc* other) const;

private:
    mutable const ComponentDesc* base = nullptr; // found on first use; types never unregister
};

template <class P>
P ArgAs(const Arg& a) {
    using U = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<U, bool>)
        return std::get<bool>(a);
    else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>)
        return static_cast<U>(std::get<int>(a));
    else if constexpr (std::is_floating_point_v<U>)
        return static_cast<U>(std::get<float>(a));
    else if constexpr (std::is_same_v<U, std::string>)
        return std::get<std::string>(a);
    else if constexpr (std::is_pointer_v<U>)
        return dynamic_cast<U>(std::get<Object*>(a));
}

template <class T>
class TypeInfo {
public:
    explicit TypeInfo(ComponentDesc& d) : desc(d) {}

    template <class F>
    void Field(const char* name, F T::*member) {
        desc.fields.push_back(
            [name, member](Component& c, Fields& f) { f(name, static_cast<T&>(c).*member); });
    }
    template <class R, class... A>
    void Method(const char* name, R (T::*fn)(A...)) {
        AddMethod<A...>(name, [fn](T& t, auto&&... a) { (t.*fn)(a...); });
    }
    template <class R, class... A>
    void Method(const char* name, R (T::*fn)(A...) const) {
        AddMethod<A...>(name, [fn](T& t, auto&&... a) { (t.*fn)(a...); });
    }
    // Inherit a registered base component's fields and methods, by its registered name.
    void Base(const char* name) { desc.baseName = name; }

private:
    template <class... A, class Call>
    void AddMethod(const char* name, Call call) {
        static_assert(sizeof...(A) <= 1, "bindable methods take at most one argument");
        MethodDesc m;
        m.name = name;
        if constexpr (sizeof...(A) == 0) {
            m.call = [call](Component& c, const Arg&) { call(static_cast<T&>(c)); };
        } else {
            using P = std::tuple_element_t<0, std::tuple<A...>>;
            static_assert(ArgKindOf<P>() != ArgKind::None, "unsupported parameter type");
            m.param = ArgKindOf<P>();
            m.call = [call](Component& c, const Arg& a) { call(static_cast<T&>(c), ArgAs<P>(a)); };
        }
        desc.methods.push_back(std::move(m));
    }
    ComponentDesc& desc;
};

template <class T>
concept Describable = requires(TypeInfo<T>& t) {
    T::Describe(t);
};

class Registry {
public:
    static const ComponentDesc* Find(const std::string& name);
    static const ComponentDesc* Of(const std::type_info& type);
    static std::vector<const ComponentDesc*> All();

    template <class T>
    static const ComponentDesc& Register(const char* name) {
        auto desc = std::make_unique<ComponentDesc>();
        desc->name = name;
        desc->create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (Describable<T>) {
            TypeInfo<T> info(*desc);
            T::Describe(info);
        }
        return Add(std::move(desc), typeid(T));
    }

private:
    friend struct ComponentDesc;
    static const ComponentDesc& Add(std::unique_ptr<ComponentDesc> desc, const std::type_info& type);
};

// In a component's .cpp: registers the type under its class name for scene files, hooks and the runner.
#define DP_COMPONENT(T)                                                                                      \
    [[maybe_unused]] static const ::dp::ComponentDesc& dpRegistered_##T = ::dp::Registry::Register<T>(#T)

} // namespace dp
