#pragma once
#include <cstdint>
#include <cstddef>
#include <string>
#include "core/GameDataManager.h"
#include "core/HomeSceneUi.h"
#include "core/WholeNumber.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"

namespace dp {

// Small readings of the home scene's controls, shared by the menu, the carousel and the shop.
struct ControlHelpers {
    // The name of the control the player just used; empty when nothing is selected.
    static std::string SelectedName() {
        GameObject* go = EventSystem::Selected();
        return go ? go->name : std::string();
    }

    // A control's name read as an index: a whole decimal number and nothing else.
    static bool ParseIndex(const std::string& text, int32_t& value) { return ParseWholeNumber(text, value); }

    // The index the control just used names, into `index` only when it is one of `count` items.
    static bool SelectedIndex(size_t count, int32_t& index) {
        int32_t named = 0;
        if (!ParseIndex(SelectedName(), named) || named < 0 || static_cast<size_t>(named) >= count)
            return false;
        index = named;
        return true;
    }

    // A button's picture: its target graphic when that is an image, else the image on its own object.
    static Image* ButtonImage(Button* button) {
        if (!button) return nullptr;
        if (auto* image = dynamic_cast<Image*>(button->targetGraphic.get())) return image;
        return button->GetComponent<Image>();
    }

    // The carousel's and the shop's one buy button offering the item shown for use: its text and its picture
    // by index (left as it is when the list has no such picture).
    static void ShowBuyButton(ItemSelectionUi& ui, const std::string& text, size_t sprite) {
        ShowButton(ui, text, sprite, true);
        ShowPriceMarks(ui, false, 0);
    }

    // The same button offering a purchase of `price` coins (picture 2, the coin on it): shut, with the
    // coins still needed shown beside it, while the record holds fewer.
    static void ShowPurchase(ItemSelectionUi& ui, const std::string& text, int32_t price) {
        const GameData* data = GameDataManager::Record();
        const int64_t shortBy = data ? int64_t{price} - data->coins : int64_t{price};
        ShowButton(ui, text, 2, shortBy <= 0);
        ShowPriceMarks(ui, true, shortBy);
    }

private:
    static void ShowButton(ItemSelectionUi& ui, const std::string& text, size_t sprite, bool interactable) {
        if (ui.itemSelectBuyBtnText) ui.itemSelectBuyBtnText->SetText(text);
        Image* image = ButtonImage(ui.itemSelectBuyBtn.get());
        if (image && sprite < ui.itemSelectBuyBtnSprites.size())
            image->sprite = ui.itemSelectBuyBtnSprites[sprite];
        if (ui.itemSelectBuyBtn) ui.itemSelectBuyBtn->SetInteractable(interactable);
    }

    static void ShowPriceMarks(ItemSelectionUi& ui, bool purchase, int64_t shortBy) {
        if (ui.itemSelectBuyBtnCoin) ui.itemSelectBuyBtnCoin->SetActive(purchase);
        if (!ui.itemShortfallText) return;
        const bool short_ = purchase && shortBy > 0;
        ui.itemShortfallText->gameObject()->SetActive(short_);
        if (short_) ui.itemShortfallText->SetText("Need " + std::to_string(shortBy) + " more coins");
    }
};

} // namespace dp
