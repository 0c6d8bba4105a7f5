#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/UI.h"
#include "home/SaleItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

// One item the player can own and choose. Its name is also its entry in the record's unlocked list.
struct ItemData : SaleItem {
    Ref<GameObject> itemPrefab; // the preview model
    float health = 0.0f;
    float damage = 0.0f;
    float clipSize = 0.0f;
    float accuracy = 0.0f;
    float range = 0.0f;
    void Describe(Fields& f);
};

// The carousel of the item selection panel: steps through the items, shows the current one's preview model
// and figures, and offers one button that unlocks it with coins, selects it, or plays with it.
class ItemSelection : public Component {
public:
    static inline Ref<ItemSelection> instance;
    Ref<UI> uiManager;
    int32_t currentItemIndex = 0;
    float targetPosition = 0.0f;
    float scrollSpeed = 1.0f;
    Ref<ScrollList> currentScrollRect;
    Ref<ScrollList> weaponSelectionItems;
    std::vector<ItemData> currentItems;
    std::vector<ItemData> vehicle;
    std::string stringWRTSelectionFor;
    bool can_select = false;
    Hook<> onEnable;
    Hook<> onDisable;

    void OnClickClosePanel();
    void ShowItem();
    void NextItem();
    void PreviousItem();
    void SelectItemIndex();
    void UpdateUi();
    void Select_BuyItem();
    void Select_BuyItem_withAd();
    void SetSelectionItemToSelect();
    // The cars tab: the way back from SetSelectionItemToSelect (the list shown, the tab pictures swapped).
    void SetSelectionVehicleToSelect();
    void SelectionBarLeftBtn();
    void SelectionBarRightBtn();
    // The current item, or null when the index is outside the list.
    ItemData* CurrentItem();
    // The stored selection (under stringWRTSelectionFor), read as the nearest item when it is out of range.
    int32_t StoredSelection() const;
    static void Describe(TypeInfo<ItemSelection>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HideModels();
    void ShowLocked(const ItemData& item);
    void ShowSelectable();
    void Buy(ItemData& item, bool listed);
    void Step(int32_t step);
    void StartSmoothScroll();
    Routine SmoothScroll();
    RoutineHandle scrolling;
};

} // namespace dp
