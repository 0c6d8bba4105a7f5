/*
 * Runs a carousel over currentItems, where currentItemIndex decides which model, figures and
 * button caption are shown. Every step or pick ends in ShowItem, which swaps the model and calls
 * UpdateUi. UpdateUi also sets can_select, and Select_BuyItem reads that flag to tell a selection
 * from a purchase, so the panel must be redrawn whenever the index or the ownership changes.
 * Ownership comes from the record's unlocked list, while the selection is kept both in the record
 * and under a preference key. The bar's scrolling is separate: a coroutine eases the assigned list
 * towards targetPosition.
 */
#include "home/ItemSelection.h"
#include <algorithm>
#include "actors/PlayerManager.h"
#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "home/ControlHelpers.h"
#include "home/HomeSceneManager.h"
#include "ui_effects/ScrollEase.h"
#include "ui_effects/SelectionMarks.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"

namespace dp {

namespace {
// Matches the exact name by a linear search; without a record nothing counts as owned.
bool Owned(const GameData* data, const std::string& name) {
    return data && std::find(data->unlockedWeapons.begin(), data->unlockedWeapons.end(), name) !=
                       data->unlockedWeapons.end();
}

void SetImageEnabled(const Ref<Button>& button, bool on) {
    if (Image* image = ControlHelpers::ButtonImage(button.get())) image->SetEnabled(on);
}
} // namespace

// The shared sale fields go first with the model second, and the item's own figures follow; the
// order is part of the written form.
void ItemData::Describe(Fields& f) {
    DescribeSale(f, "itemPrefab", itemPrefab);
    f("health", health);
    f("damage", damage);
    f("clipSize", clipSize);
    f("accuracy", accuracy);
    f("range", range);
}

void ItemSelection::OnCreate() {
    instance = Ref<ItemSelection>(this);
    // This copies the list, so the unlocked flags raised later land in currentItems and leave
    // vehicle as it was loaded.
    currentItems = vehicle;
    const GameData* data = GameDataManager::Record();
    if (!data) return;
    // A broken record's index would show an empty card with a live button: it reads as the nearest item.
    const int32_t last = std::max<int32_t>(0, static_cast<int32_t>(currentItems.size()) - 1);
    // With five items last is 4, so a stored 7 reads as 4 and a stored -2 as 0. An empty list
    // gives last 0 instead of -1, because clamp needs its lower bound not to exceed the upper.
    currentItemIndex = std::clamp(data->selectedItemIndex, 0, last);
    if (currentItemIndex != data->selectedItemIndex)
        Log::Warning("Item selection: the record's selectedItemIndex " +
                     std::to_string(data->selectedItemIndex) + " is outside 0 to " + std::to_string(last) +
                     "; it is read as " + std::to_string(currentItemIndex));
}

int32_t ItemSelection::StoredSelection() const {
    // The upper bound follows the current list and stays at 0 when the list is empty, so the range
    // is never inverted.
    return Prefs::GetIntWithin(stringWRTSelectionFor, 0, 0,
                               std::max<int32_t>(0, static_cast<int32_t>(currentItems.size()) - 1));
}

void ItemSelection::OnEnable() {
    onEnable.Invoke();
}

void ItemSelection::OnDisable() {
    HideModels();
    onDisable.Invoke();
}

// The pointer refers into currentItems and holds only until that list is resized or replaced.
ItemData* ItemSelection::CurrentItem() {
    if (currentItemIndex < 0 || currentItemIndex >= static_cast<int32_t>(currentItems.size())) return nullptr;
    return &currentItems[currentItemIndex];
}

// Every model is switched off, not just the current one, because callers have often moved
// currentItemIndex already and the model shown before is no longer known.
void ItemSelection::HideModels() {
    for (ItemData& item : currentItems)
        if (item.itemPrefab) item.itemPrefab->SetActive(false);
}

void ItemSelection::OnClickClosePanel() {
    HideModels();
}

// Hiding comes first, so that at most the current item's model is left on. An index outside the
// list leaves no model showing.
void ItemSelection::ShowItem() {
    HideModels();
    if (ItemData* item = CurrentItem(); item && item->itemPrefab) item->itemPrefab->SetActive(true);
    UpdateUi();
}

// Stepped in 64 bits: an index set at either end of the int range still wraps into the list.
void ItemSelection::Step(int32_t step) {
    const auto n = static_cast<int64_t>(currentItems.size());
    // The remainder keeps the sign of its left side, so n is added before the second one. With 5
    // items, a step of -1 from 0 gives (-1 + 5) % 5 = 4, and a step of 1 from 4 gives 0. An empty
    // list keeps its index and avoids a division by zero.
    if (n > 0) currentItemIndex = static_cast<int32_t>(((int64_t(currentItemIndex) + step) % n + n) % n);
    ShowItem();
    AudioManager::Play("click");
}

void ItemSelection::NextItem() {
    Step(1);
}

void ItemSelection::PreviousItem() {
    Step(-1);
}

void ItemSelection::SelectItemIndex() {
    // Only a true answer redraws; otherwise the panel stays on what it showed.
    if (!ControlHelpers::SelectedIndex(currentItems.size(), currentItemIndex)) return;
    ShowItem();
}

// Brings the unlocked flags up to date from the record before choosing the button, so the caption
// and can_select follow current ownership. Flags are only raised here: a name absent from the
// record does not lock an item again.
void ItemSelection::UpdateUi() {
    GameData* data = GameDataManager::Record();
    for (ItemData& item : currentItems)
        if (Owned(data, item.itemName)) item.is_itemUnlocked = true;
    ItemData* item = CurrentItem();
    if (!item) return;
    ItemSelectionUi& ui = uiManager->itemSelectionUi;
    if (ui.itemNameText) ui.itemNameText->SetText(item->itemName);
    if (ui.itemPriceText) ui.itemPriceText->SetText(std::to_string(item->itemPrice));
    if (ui.itemSelectionMarks) {
        ui.itemSelectionMarks->shownIndex = currentItemIndex;
        ui.itemSelectionMarks->Show();
    }
    // A price of 0 needs no purchase, so a free item is selectable even while its flag is down;
    // one priced 500 with the flag down is shown as locked.
    if (!item->is_itemUnlocked && item->itemPrice != 0)
        ShowLocked(*item);
    else
        ShowSelectable();
    if (ui.itemSpecs_healthSlider) ui.itemSpecs_healthSlider->SetValue(item->health);
    if (ui.itemSpecs_damageSlider) ui.itemSpecs_damageSlider->SetValue(item->damage);
}

void ItemSelection::ShowLocked(const ItemData& item) {
    // The next press of the button will try to buy, since Select_BuyItem goes by this flag and not
    // by the caption.
    can_select = false;
    ControlHelpers::ShowPurchase(uiManager->itemSelectionUi,
                                 "Unlock in- " + std::to_string(item.itemPrice) + " Coins", item.itemPrice);
}

// The car in use says so; pressing it still goes on to the modes, as a press on any car the player has does.
void ItemSelection::ShowSelectable() {
    can_select = true;
    ItemSelectionUi& ui = uiManager->itemSelectionUi;
    // The comparison uses the preference, not the record's selectedItemIndex. Buy writes that
    // preference too, so an item just bought reads "Selected" although the record still names
    // another.
    if (currentItemIndex == StoredSelection())
        ControlHelpers::ShowBuyButton(ui, "Selected", 1);
    else
        ControlHelpers::ShowBuyButton(ui, "Select", 0);
}

void ItemSelection::Select_BuyItem() {
    ItemData* item = CurrentItem();
    GameData* data = GameDataManager::Record();
    if (!item || !data) return;
    // Looked up once, before either branch can add the name, so that neither enters it a second
    // time.
    const bool listed = Owned(data, item->itemName);
    Log::Info(std::string("can_select ") + (can_select ? "True" : "False"));
    if (can_select) {
        Prefs::SetInt(stringWRTSelectionFor, currentItemIndex);
        data->selectedItemIndex = currentItemIndex;
        // A selectable item may be missing from the record's list, as a free one is at first;
        // selecting it enters it there.
        if (listed)
            Log::Info("The string exists in the list.");
        else
            GameDataManager::instance->AddUnlockedWeapon(item->itemName);
        if (HomeSceneManager::instance) HomeSceneManager::instance->ShowModeSelectionPanel();
    } else if (data->coins >= item->itemPrice) {
        // Coins equal to the price are enough: 500 coins buy an item at 500. With fewer, the press
        // only redraws the panel.
        Buy(*item, listed);
    }
    UpdateUi();
}

// A purchase keeps the player on the panel and does not make the item the record's selection. The coins, the
// record's list and the preferences are stored as one step, or the purchase does not happen.
void ItemSelection::Buy(ItemData& item, bool listed) {
    GameDataManager& owner = *GameDataManager::instance;
    // The first step changes the record and reports through its result whether the name could be
    // added; the second writes the preferences. Commit's answer covers both.
    const bool bought = owner.Commit(
        [&] {
            // The price is passed as a negative amount: an item at 300 adds -300 to the balance.
            owner.AddCoins(-item.itemPrice);
            if (!listed) return owner.AddUnlockedWeapon(item.itemName);
            Log::Info("The string exists in the list.");
            return true;
        },
        [&] {
            Prefs::SetInt(item.itemName, 1);
            Prefs::SetInt(stringWRTSelectionFor, currentItemIndex);
        },
        "The purchase of " + item.itemName);
    if (!bought) return;
    // Since the flag is not lowered again, it is raised only after Commit reports success. Raised
    // earlier, it would leave the item selectable after a failed purchase.
    item.is_itemUnlocked = true;
    if (PlayerManager::instance) PlayerManager::instance->AddUnlockedWeapon();
}

void ItemSelection::Select_BuyItem_withAd() {
    Log::Info("add not available");
}

void ItemSelection::SetSelectionItemToSelect() {
    // Acts only while the selected control bears this name; for another control the tabs, the list
    // and the scroll target stay as they are.
    if (ControlHelpers::SelectedName() != "p_weapon") return;
    if (weaponSelectionItems) weaponSelectionItems->gameObject()->SetActive(false);
    ItemSelectionUi& ui = uiManager->itemSelectionUi;
    SetImageEnabled(ui.characterSelectBtn, false);
    SetImageEnabled(ui.sWeaponSelectBtn, false);
    SetImageEnabled(ui.pWeaponSelectBtn, true);
    // The left and right bar buttons act on the list held here and do nothing while it is null.
    currentScrollRect = weaponSelectionItems;
}

void ItemSelection::SetSelectionVehicleToSelect() {
    if (weaponSelectionItems) weaponSelectionItems->gameObject()->SetActive(true);
    ItemSelectionUi& ui = uiManager->itemSelectionUi;
    SetImageEnabled(ui.characterSelectBtn, true);
    SetImageEnabled(ui.sWeaponSelectBtn, false);
    SetImageEnabled(ui.pWeaponSelectBtn, false);
}

void ItemSelection::SelectionBarLeftBtn() {
    if (!currentScrollRect) return;
    // The step is measured from where the list is now, so a press during an ease continues from
    // the position reached. Positions run from 0 to 1: at 0.9 with a scrollSpeed of 0.25, a press
    // to the right stops at 1.
    targetPosition = std::clamp(currentScrollRect->horizontalNormalizedPosition - scrollSpeed, 0.0f, 1.0f);
    StartSmoothScroll();
}

void ItemSelection::SelectionBarRightBtn() {
    if (!currentScrollRect) return;
    targetPosition = std::clamp(currentScrollRect->horizontalNormalizedPosition + scrollSpeed, 0.0f, 1.0f);
    StartSmoothScroll();
}

void ItemSelection::StartSmoothScroll() {
    // A running ease is stopped first, or two coroutines would pull the same list from different
    // starts.
    if (scrolling) StopRoutine(scrolling);
    scrolling = StartRoutine(SmoothScroll());
}

// Eases from where the list is to the target over one second of game time; the target is read afresh at
// each step.
Routine ItemSelection::SmoothScroll() {
    const float start = currentScrollRect ? currentScrollRect->horizontalNormalizedPosition : 0.0f;
    float elapsed = 0.0f;
    while (true) {
        elapsed += Time::deltaTime;
        // Progress is held at 1, so a long last frame does not overshoot: 0.98 plus 0.05 gives
        // 1.03, which is passed as 1.
        EaseScroll(currentScrollRect.get(), start, targetPosition, std::clamp(elapsed, 0.0f, 1.0f));
        if (elapsed >= 1.0f) break;
        co_await NextFrame();
    }
    // Clearing the handle tells StartSmoothScroll that there is no ease left to stop.
    scrolling = {};
}

// The registered names are separate strings, so renaming a member in C++ leaves its registered
// name unchanged unless the string is edited too.
void ItemSelection::Describe(TypeInfo<ItemSelection>& t) {
    t.Field("uiManager", &ItemSelection::uiManager);
    t.Field("currentItemIndex", &ItemSelection::currentItemIndex);
    t.Field("targetPosition", &ItemSelection::targetPosition);
    t.Field("scrollSpeed", &ItemSelection::scrollSpeed);
    t.Field("currentScrollRect", &ItemSelection::currentScrollRect);
    t.Field("weaponSelectionItems", &ItemSelection::weaponSelectionItems);
    t.Field("currentItems", &ItemSelection::currentItems);
    t.Field("vehicle", &ItemSelection::vehicle);
    t.Field("stringWRTSelectionFor", &ItemSelection::stringWRTSelectionFor);
    t.Field("can_select", &ItemSelection::can_select);
    t.Field("onEnable", &ItemSelection::onEnable);
    t.Field("onDisable", &ItemSelection::onDisable);
    t.Method("OnClickClosePanel", &ItemSelection::OnClickClosePanel);
    t.Method("ShowItem", &ItemSelection::ShowItem);
    t.Method("NextItem", &ItemSelection::NextItem);
    t.Method("PreviousItem", &ItemSelection::PreviousItem);
    t.Method("SelectItemIndex", &ItemSelection::SelectItemIndex);
    t.Method("UpdateUi", &ItemSelection::UpdateUi);
    t.Method("Select_BuyItem", &ItemSelection::Select_BuyItem);
    t.Method("Select_BuyItem_withAd", &ItemSelection::Select_BuyItem_withAd);
    t.Method("SetSelectionItemToSelect", &ItemSelection::SetSelectionItemToSelect);
    t.Method("SetSelectionVehicleToSelect", &ItemSelection::SetSelectionVehicleToSelect);
    t.Method("SelectionBarLeftBtn", &ItemSelection::SelectionBarLeftBtn);
    t.Method("SelectionBarRightBtn", &ItemSelection::SelectionBarRightBtn);
}

DP_COMPONENT(ItemSelection);

} // namespace dp
