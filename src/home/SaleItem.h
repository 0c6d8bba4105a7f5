#pragma once
#include <cstdint>
#include <string>
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

namespace dp {

// What every item on sale has: a name and its prices. Each list also gives the item a model shown while it is
// current, under a name of its own, which its files write second.
struct SaleItem {
    std::string itemName;  // also its preference key
    int32_t itemPrice = 0; // in the record's coins; 0 is free
    int32_t itemAdPrice = 0;
    bool is_itemUnlocked = false; // raised at run time, never lowered

    void DescribeSale(Fields& f, const char* modelName, Ref<GameObject>& model);
};

} // namespace dp
