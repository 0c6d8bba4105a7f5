#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// Marks the item in use in a list: of `marks` (one per item, in the list's order) only the one at the index
// stored under the preference `preferenceKey` shows, so the player sees which car or weapon is chosen now.
// The card that shows one item at a time has its own mark, `shownMark`, up while the item shown
// (`shownIndex`, set by whoever shows it) is the one in use.
class SelectionMarks : public Component {
public:
    std::string preferenceKey;
    std::vector<Ref<GameObject>> marks;
    Ref<GameObject> shownMark;
    int32_t shownIndex = -1; // none shown

    // The index stored under `preferenceKey`.
    int32_t Selected() const;
    void Show();
    static void Describe(TypeInfo<SelectionMarks>& t);

protected:
    void OnEnable() override { Show(); }
    // A selection made while the list shows moves the mark at once.
    void OnLateUpdate() override { Show(); }
};

} // namespace dp
