#include "ui_effects/SelectionMarks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"

namespace dp {

int32_t SelectionMarks::Selected() const {
    return Prefs::GetInt(preferenceKey, 0);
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
