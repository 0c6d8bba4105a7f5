/*
 * Deep-copies a game object tree by walking reflected fields, without knowing any component class.
 * CopyObject picks the scene and starts CopyInto, which builds one object, recreates its described
 * components, pairs up their fields and recurses into the children. Each pair goes to CopyValue,
 * which switches on the field kind and comes back to itself for record members and list elements.
 */
#include "platform/engine/ObjectCopy.h"
#include <utility>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {
namespace {

// Keeps field addresses in visiting order, so two values of one type can be matched by index. The
// pointers lead into the visited object and hold only while its storage stays put.
struct Collect : Fields {
    std::vector<std::pair<void*, const FieldType*>> values;
    void Visit(const char*, void* value, const FieldType& type) override {
        values.emplace_back(value, &type);
    }
};

void CopyValue(void* dst, void* src, const FieldType& type);

void CopyRecord(void* dst, void* src, const FieldType& type) {
    Collect from, to;
    type.visit(src, from);
    type.visit(dst, to);
    for (size_t i = 0; i < from.values.size() && i < to.values.size(); ++i)
        CopyValue(to.values[i].first, from.values[i].first, *from.values[i].second);
}

template <class T>
void Assign(void* dst, void* src) {
    *static_cast<T*>(dst) = *static_cast<T*>(src);
}

void CopyValue(void* dst, void* src, const FieldType& type) {
    switch (type.kind) {
    case FieldKind::Bool:
        return Assign<bool>(dst, src);
    case FieldKind::Int32:
        return Assign<int32_t>(dst, src);
    case FieldKind::Int64:
        return Assign<int64_t>(dst, src);
    case FieldKind::Float:
        return Assign<float>(dst, src);
    case FieldKind::Double:
        return Assign<double>(dst, src);
    case FieldKind::String:
        return Assign<std::string>(dst, src);
    case FieldKind::Vec2:
        return Assign<glm::vec2>(dst, src);
    case FieldKind::Vec3:
        return Assign<glm::vec3>(dst, src);
    case FieldKind::Vec4:
        return Assign<glm::vec4>(dst, src);
    case FieldKind::Quat:
        return Assign<glm::quat>(dst, src);
    case FieldKind::Record:
        return CopyRecord(dst, src, type);
    case FieldKind::List: {
        const size_t n = type.size(src);
        // Resized before any element address is taken, since resizing may move the elements.
        type.resize(dst, n);
        for (size_t i = 0; i < n; ++i)
            CopyValue(type.at(dst, i), type.at(src, i), *type.element);
        return;
    }
    case FieldKind::Ref:
        // The target is carried over as it is: a reference from the source to its own child still
        // names the source's child, not the copied one.
        return type.setRef(dst, type.getRef(src));
    case FieldKind::Hook:
        type.hook(dst)->persistent = type.hook(src)->persistent;
        return;
    }
}

GameObject* CopyInto(const GameObject& source, Scene* scene, Transform* parent, bool active) {
    GameObject* copy = GameObject::Create(source.name, scene);
    // Inactive before any component is added, so the object cannot wake with its fields half
    // filled.
    copy->SetActive(false);
    copy->tag = source.tag;
    copy->layer = source.layer;
    if (parent) copy->transform.SetParent(parent, false);
    // Written after SetParent, so these local values stand whatever parenting did to them.
    copy->transform.localPosition = source.transform.localPosition;
    copy->transform.localRotation = source.transform.localRotation;
    copy->transform.localScale = source.transform.localScale;
    for (auto& c : source.Components()) {
        const ComponentDesc* desc = c->Desc();
        // Without a descriptor there is no way to create the component or visit its fields, so the
        // copy goes without it.
        if (!desc) continue;
        Component* made = copy->AddComponent(desc->create());
        Collect from, to;
        desc->VisitFields(*c, from);
        desc->VisitFields(*made, to);
        for (size_t i = 0; i < from.values.size() && i < to.values.size(); ++i)
            CopyValue(to.values[i].first, from.values[i].first, *from.values[i].second);
        made->SetEnabled(c->enabled());
    }
    // Children get their own active flag back while this object is still inactive; only the root
    // is forced to stay off.
    for (Transform* child : source.transform.children())
        CopyInto(*child->gameObject(), scene, &copy->transform, child->gameObject()->activeSelf());
    copy->SetActive(active);
    return copy;
}

} // namespace

GameObject* CopyObject(const GameObject& source, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : nullptr;
    return CopyInto(source, scene, parent, false);
}

} // namespace dp
