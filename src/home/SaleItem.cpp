/*
 * Lists the fields shared by sale items, placing the model second under the caller's name.
 */
#include "home/SaleItem.h"

namespace dp {

void SaleItem::DescribeSale(Fields& f, const char* modelName, Ref<GameObject>& model) {
    f("itemName", itemName);
    f(modelName, model);
    f("itemPrice", itemPrice);
    f("itemAdPrice", itemAdPrice);
    f("is_itemUnlocked", is_itemUnlocked);
}

} // namespace dp
