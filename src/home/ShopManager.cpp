/*
 * Shows one weapon at a time from currentItems and lets the player buy or select it. The ways of
 * changing currentItemIndex lead to ShowItem, which swaps the model, tints the index buttons and
 * calls UpdateUi. UpdateUi reads ownership from the preferences and sets can_select, which decides
 * what the next press in Select_BuyItem does. Scrolling runs beside this in OnUpdate, driven by a
 * timer that StartSmoothScroll resets.
 */
#include "home/ShopManager.h"
#include <algorithm>
#include "core/GameDataManager.h"
#include "home/ControlHelpers.h"
#include "ui_effects/ScrollEase.h"
#include "ui_effects/SelectionMarks.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"

namespace dp {

// The shared sale fields come first, with the model under this list's own name for it, and the
// weapon's figures follow.
void ShopItemList::Describe(Fields& f) {
    DescribeSale(f, "itemGameobject", itemGameobject);
    f("power", power);
    f("damage", damage);
    f("health", health);
}

void ShopManager::OnCreate() {
    instance = Ref<ShopManager>(this);
}

void ShopManager::OnStart() {
    currentItems = weaponsItem;
    // The list must be filled before this call, because StoredSelection bounds the index by the
    // size of currentItems; with the list still empty it would yield 0.
    currentItemIndex = StoredSelection();
    currentScrollRect = weaponSelectionItems;
    ShowItem(); // tints every index button too
}

// A stored index outside the list would show an empty card with a live button: it reads as the nearest.
int32_t ShopManager::StoredSelection() const {
    return Prefs::GetIntWithin("SelectedPlayerIndex", 0, 0,
                               std::max<int32_t>(0, static_cast<int32_t>(currentItems.size()) - 1));
}

// The ease starts with start and target at 0, so the list is first driven to its left end.
void ShopManager::OnUpdate() {
    // The timer doubles as the running flag: once it reaches smoothScrollTime the list is left
    // alone until StartSmoothScroll sets it back to 0.
    if (smoothScrollTimer >= smoothScrollTime) return;
    smoothScrollTimer += Time::deltaTime;
    EaseScroll(currentScrollRect.get(), startPosition, targetPosition,
               EaseProgress(smoothScrollTimer, smoothScrollTime));
}

void ShopManager::OnDisable() {
    HideModels();
}

void ShopManager::OnClickClosePanel() {
    HideModels();
}

// Goes through the whole list, since the index may already have moved on from the weapon whose
// model is showing.
void ShopManager::HideModels() {
    for (ShopItemList& item : currentItems)
        if (item.itemGameobject) item.itemGameobject->SetActive(false);
}

ShopItemList* ShopManager::CurrentItem() {
    if (currentItemIndex < 0 || currentItemIndex >= static_cast<int32_t>(currentItems.size())) return nullptr;
    return &currentItems[currentItemIndex];
}

void ShopManager::TintIndexButtons() {
    // Buttons pair with weapons by position, so button 2 lights up for index 2. Empty entries and
    // buttons without an Image are passed over, and the others are recoloured on each call, which
    // clears the previous highlight.
    for (size_t i = 0; i < indexSelectionBtn.size(); ++i)
        if (indexSelectionBtn[i])
            if (auto* image = indexSelectionBtn[i]->GetComponent<Image>())
                image->color = static_cast<int32_t>(i) == currentItemIndex ? selectedColor : defaultColor;
}

void ShopManager::ShowItem() {
    // Models go off before the current one goes on, so a changed index leaves no second model
    // visible.
    HideModels();
    if (ShopItemList* item = CurrentItem(); item && item->itemGameobject)
        item->itemGameobject->SetActive(true);
    TintIndexButtons();
    UpdateUi();
}

void ShopManager::UpdateUi() {
    // Ownership is the value 1 stored under the weapon's name, the same key a purchase writes. The
    // flag is only raised, so a missing key does not lock a weapon again.
    for (ShopItemList& item : currentItems)
        if (Prefs::GetInt(item.itemName, 0) == 1) item.is_itemUnlocked = true;
    ShopItemList* item = CurrentItem();
    if (!item) return;
    ItemSelectionUi& ui = uiManager->itemSelectionUi;
    if (ui.itemNameText) ui.itemNameText->SetText(item->itemName);
    if (ui.itemPriceText) ui.itemPriceText->SetText(std::to_string(item->itemPrice));
    if (ui.itemSpecs_damageSlider) ui.itemSpecs_damageSlider->SetValue(item->damage);
    if (ui.itemSelectionMarks) {
        ui.itemSelectionMarks->shownIndex = currentItemIndex;
        ui.itemSelectionMarks->Show();
    }
    // A weapon priced 0 skips the purchase branch even while its flag is down, and can be selected
    // straight away.
    if (!item->is_itemUnlocked && item->itemPrice != 0) {
        can_select = false;
        ControlHelpers::ShowPurchase(ui, std::to_string(item->itemPrice) + " \n buy", item->itemPrice);
    } else {
        can_select = true;
        // The weapon in use is the one under "SelectedPlayerIndex"; a purchase alone does not make it so.
        if (currentItemIndex == StoredSelection())
            ControlHelpers::ShowBuyButton(ui, "Selected", 1);
        else
            ControlHelpers::ShowBuyButton(ui, "Select", 0);
    }
}

void ShopManager::Select_BuyItem() {
    Log::Info(std::string("can_select ") + (can_select ? "True" : "False"));
    ShopItemList* item = CurrentItem();
    // The flag dates from the last UpdateUi, so the press does what the button offered when it was
    // drawn.
    if (can_select) {
        Prefs::SetInt(playerPrefWRTSelectionFor, currentItemIndex);
        // StoredSelection reads this key, so this write is what makes the caption turn to
        // "Selected" in the redraw below.
        Prefs::SetInt("SelectedPlayerIndex", currentItemIndex);
    } else if (item && GameDataManager::instance &&
               GameDataManager::instance->gameData.coins >= item->itemPrice) {
        // The coins and the ownership are stored as one step, or the weapon is not bought.
        GameDataManager& owner = *GameDataManager::instance;
        // The first step takes the price off the record's coins, so 300 coins less a price of 250
        // leaves 50; the second writes the preferences. The unlocked flag waits for Commit to
        // succeed, because it is not lowered again.
        if (owner.Commit(
                [&] {
                    owner.AddCoins(-item->itemPrice);
                    return true;
                },
                [&] {
                    Prefs::SetInt(item->itemName, 1);
                    Prefs::SetInt(playerPrefWRTSelectionFor, currentItemIndex);
                },
                "The purchase of " + item->itemName))
            item->is_itemUnlocked = true;
    }
    // Redraws after a selection, a purchase and a refused press alike, so the caption and
    // can_select match what is now stored.
    UpdateUi();
}

void ShopManager::SelectItemIndex() {
    ItemSelectionUi& ui = uiManager->itemSelectionUi;
    const PictureList& sprites = ui.itemIndexBtnSprites;
    // Prefers the picture that belongs to the button control and falls back to an Image on the
    // object itself. A null button or a sprite index past the end of the list changes nothing.
    auto give = [&](GameObject* button, size_t sprite) {
        Image* image = button ? ControlHelpers::ButtonImage(button->GetComponent<Button>()) : nullptr;
        if (!image) image = button ? button->GetComponent<Image>() : nullptr;
        if (image && sprite < sprites.size()) image->sprite = sprites[sprite];
    };
    // The old button gets the plain sprite before currentBtn is replaced, as it could not be found
    // afterwards. Pressing the same button twice still ends on sprite 1, because that is given
    // last.
    if (currentBtn) give(currentBtn.get(), 0);
    currentBtn = Ref<GameObject>(EventSystem::Selected());
    give(currentBtn.get(), 1);
    if (!ControlHelpers::SelectedIndex(currentItems.size(), currentItemIndex)) return;
    ShowItem();
}

void ShopManager::SelectIndex(int32_t step) {
    const auto n = static_cast<int32_t>(currentItems.size());
    if (n == 0) return;
    // Unlike the item carousel, this one does not wrap: with 4 weapons, a step of 1 from index 3
    // stays at 3.
    currentItemIndex = std::clamp(currentItemIndex + step, 0, n - 1);
    ShowItem();
}

void ShopManager::SelectionBarRight_LeftBtn() {
    const std::string name = ControlHelpers::SelectedName();
    const auto n = static_cast<int32_t>(currentItems.size());
    // At either end neither the index nor the scroll target moves, so a press there leaves both in
    // step.
    if (name == "right" && currentItemIndex < n - 1) {
        ++currentItemIndex;
        ShowItem();
        StartSmoothScroll(scrollSpeed);
    } else if (name == "left" && currentItemIndex > 0) {
        --currentItemIndex;
        ShowItem();
        StartSmoothScroll(-scrollSpeed);
    }
}

void ShopManager::StartSmoothScroll(float delta) {
    smoothScrollTimer = 0.0f;
    // The ease starts again from where the list has got to, so a press during a scroll causes no
    // jump.
    startPosition = currentScrollRect ? currentScrollRect->horizontalNormalizedPosition : 0.0f;
    // The step is added to the previous target, not to the current position: two quick presses at
    // a scrollSpeed of 0.25 move the target by 0.5 in all, even if the first ease was cut short.
    targetPosition += delta;
}

// StartSmoothScroll and the scroll timer are registered as well, so their names here are strings
// to keep in mind when renaming the members.
void ShopManager::Describe(TypeInfo<ShopManager>& t) {
    t.Field("uiManager", &ShopManager::uiManager);
    t.Field("weaponsItem", &ShopManager::weaponsItem);
    t.Field("currentItems", &ShopManager::currentItems);
    t.Field("currentItemIndex", &ShopManager::currentItemIndex);
    t.Field("scrollSpeed", &ShopManager::scrollSpeed);
    t.Field("smoothScrollTime", &ShopManager::smoothScrollTime);
    t.Field("smoothScrollTimer", &ShopManager::smoothScrollTimer);
    t.Field("startPosition", &ShopManager::startPosition);
    t.Field("targetPosition", &ShopManager::targetPosition);
    t.Field("currentBtn", &ShopManager::currentBtn);
    t.Field("indexSelectionBtn", &ShopManager::indexSelectionBtn);
    t.Field("currentScrollRect", &ShopManager::currentScrollRect);
    t.Field("weaponSelectionItems", &ShopManager::weaponSelectionItems);
    t.Field("selectedColor", &ShopManager::selectedColor);
    t.Field("defaultColor", &ShopManager::defaultColor);
    t.Field("playerPrefWRTSelectionFor", &ShopManager::playerPrefWRTSelectionFor);
    t.Field("can_select", &ShopManager::can_select);
    t.Method("ShowItem", &ShopManager::ShowItem);
    t.Method("UpdateUi", &ShopManager::UpdateUi);
    t.Method("Select_BuyItem", &ShopManager::Select_BuyItem);
    t.Method("SelectItemIndex", &ShopManager::SelectItemIndex);
    t.Method("SelectIndex", &ShopManager::SelectIndex);
    t.Method("SelectionBarRight_LeftBtn", &ShopManager::SelectionBarRight_LeftBtn);
    t.Method("StartSmoothScroll", &ShopManager::StartSmoothScroll);
    t.Method("OnClickClosePanel", &ShopManager::OnClickClosePanel);
}

DP_COMPONENT(ShopManager);

} // namespace dp
