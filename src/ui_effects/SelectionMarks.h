#pragma once
#include <string>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// Marks the item in use in a list: of `marks` (one per item, in the list's order) only the one at the index
// stored under the preference `preferenceKey` shows, so the player sees which car or weapon is chosen now.
class SelectionMarks : public Component {
public:
    std::string preferenceKey;
    std::vector<Ref<GameObject>> marks;

    static void Describe(TypeInfo<SelectionMarks>& t);

protected:
    void OnEnable() override { Show(); }
    // A selection made while the list shows moves the mark at once.
    void OnLateUpdate() override { Show(); }

private:
    void Show();
};

} // namespace dp
