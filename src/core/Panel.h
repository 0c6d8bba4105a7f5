#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Widgets.h"

namespace dp {

// Panel-group records: references to one screen's objects, filled in the scene file.
using Panel = Ref<GameObject>;

// Shows or hides a panel when it is wired; unwired panels are skipped.
inline void SetPanel(const Panel& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

} // namespace dp
