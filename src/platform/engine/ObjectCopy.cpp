/*
 * Copies an object tree depth first: each object is created inactive, placed from its header,
 * given its components and children, and only then has its active switch set.
 */
#include "platform/engine/ObjectCopy.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectHeader.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Serialize.h"

namespace dp {
namespace {

// With `wake`, the copy takes the source's own active switch; else it stays inactive.
GameObject* CopyInto(const GameObject& source, Scene* scene, Transform* parent, bool wake) {
    const ObjectHeader header = ObjectHeader::Of(source);
    GameObject* copy = GameObject::Create(header.name, scene);
    copy->SetActive(false);
    if (parent) copy->transform.SetParent(parent, false);
    header.Place(*copy);
    for (auto& c : source.Components()) {
        const ComponentDesc* desc = c->Desc();
        // A component without a description cannot be recreated and is left out.
        if (!desc) continue;
        Component* made = copy->AddComponent(desc->create());
        CopyFields(*made, *c);
        made->SetEnabled(c->enabled());
    }
    // Children get their own switch back, while CopyObject passes false for the root, which keeps
    // it inactive.
    for (Transform* child : source.transform.children())
        CopyInto(*child->gameObject(), scene, &copy->transform, true);
    copy->SetActive(wake && header.active);
    return copy;
}

} // namespace

GameObject* CopyObject(const GameObject& source, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : nullptr;
    return CopyInto(source, scene, parent, false);
}

} // namespace dp
