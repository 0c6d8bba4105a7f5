#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "core/UI.h"
#include "home/SaleItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// One weapon on sale. Its name is also its display name; its preference key holds 1 once owned.
struct ShopItemList : SaleItem {
    Ref<GameObject> itemGameobject; // the display model
    float power = 0.0f;
    float damage = 0.0f;
    float health = 0.0f;
    void Describe(Fields& f);
};

// The weapons shop: shows one weapon at a time with its name, price and damage, highlights its index
// button, and buys the shown weapon with the record's coins or selects an owned one.
class ShopManager : public Component {
public:
    static inline Ref<ShopManager> instance;
    Ref<UI> uiManager;
    std::vector<ShopItemList> weaponsItem;
    std::vector<ShopItemList> currentItems;
    int32_t currentItemIndex = 0;
    float scrollSpeed = 1.0f;
    float smoothScrollTime = 0.75f;
    float smoothScrollTimer = 0.0f;
    float startPosition = 0.0f;
    float targetPosition = 0.0f;
    Ref<GameObject> currentBtn;
    std::vector<Ref<GameObject>> indexSelectionBtn;
    Ref<ScrollList> currentScrollRect;
    Ref<ScrollList> weaponSelectionItems;
    glm::vec4 selectedColor{1.0f, 0.55f, 0.1f, 1.0f};
    glm::vec4 defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string playerPrefWRTSelectionFor;
    bool can_select = false;

    void ShowItem();
    void UpdateUi();
    void Select_BuyItem();
    void SelectItemIndex();
    // Steps the shown weapon; a step past either end stops at that end.
    void SelectIndex(int32_t step);
    void SelectionBarRight_LeftBtn();
    void StartSmoothScroll(float delta);
    void OnClickClosePanel();
    // The shown weapon, or null when the index is outside the list.
    ShopItemList* CurrentItem();
    static void Describe(TypeInfo<ShopManager>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void HideModels();
    void TintIndexButtons();
    // The weapon in use: "SelectedPlayerIndex", read as the nearest weapon when it is out of range.
    int32_t StoredSelection() const;
};

} // namespace dp
