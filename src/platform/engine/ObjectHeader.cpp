/*
 * Gathers an object's name, tag, layer, active switch and local transform into one value, whose
 * fields can be described by name and put onto another object.
 */
#include "platform/engine/ObjectHeader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"

namespace dp {

void ObjectHeader::Describe(Fields& f) {
    f("name", name);
    f("tag", tag);
    f("layer", layer);
    f("active", active);
    f("position", position);
    f("rotation", rotation);
    f("scale", scale);
}

ObjectHeader ObjectHeader::Of(const GameObject& go) {
    const Transform& t = go.transform;
    return {go.name, go.tag, go.layer, go.activeSelf(), t.localPosition, t.localRotation, t.localScale};
}

// Leaves out name and active: the caller sets those, as CopyInto does at creation and at the end.
void ObjectHeader::Place(GameObject& go) const {
    go.tag = tag;
    go.layer = layer;
    go.transform.localPosition = position;
    go.transform.localRotation = rotation;
    go.transform.localScale = scale;
}

} // namespace dp
