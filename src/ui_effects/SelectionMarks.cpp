#include "ui_effects/SelectionMarks.h"
#include <algorithm>
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"

namespace dp {

// Read as the carousel and the shop read it: a stored index out of range is the nearest item.
int32_t SelectionMarks::Selected() const {
    return Prefs::GetIntWithin(preferenceKey, 0, 0,
                               std::max<int32_t>(0, static_cast<int32_t>(marks.size()) - 1));
}

void SelectionMarks::Show() {
    const int32_t selected = Selected();
    auto mark = [](const Ref<GameObject>& m, bool on) {
        if (m && m->activeSelf() != on) m->SetActive(on);
    };
    for (size_t i = 0; i < marks.size(); ++i)
        mark(marks[i], static_cast<int64_t>(i) == selected);
    mark(shownMark, shownIndex >= 0 && shownIndex == selected);
}

void SelectionMarks::Describe(TypeInfo<SelectionMarks>& t) {
    t.Field("preferenceKey", &SelectionMarks::preferenceKey);
    t.Field("marks", &SelectionMarks::marks);
    t.Field("shownMark", &SelectionMarks::shownMark);
    t.Field("shownIndex", &SelectionMarks::shownIndex);
}

DP_COMPONENT(SelectionMarks);

} // namespace dp
