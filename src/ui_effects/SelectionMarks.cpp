#include "ui_effects/SelectionMarks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"

namespace dp {

void SelectionMarks::Show() {
    const int32_t selected = Prefs::GetInt(preferenceKey, 0);
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i] && marks[i]->activeSelf() != (static_cast<int64_t>(i) == selected))
            marks[i]->SetActive(static_cast<int64_t>(i) == selected);
}

void SelectionMarks::Describe(TypeInfo<SelectionMarks>& t) {
    t.Field("preferenceKey", &SelectionMarks::preferenceKey);
    t.Field("marks", &SelectionMarks::marks);
}

DP_COMPONENT(SelectionMarks);

} // namespace dp
