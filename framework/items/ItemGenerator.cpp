/*
 * Picks a definition from the shared database, by name or by random draw, and makes one new item
 * of it with a random count. A failed lookup gives null.
 */
#include "framework/items/ItemGenerator.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "framework/items/ItemDatabase.h"

namespace Vardex {

SaveableItemPtr ItemGenerator::GenerateItem() const {
    const ItemDatabase* database = ItemDatabase::Default();
    if (!database || m_Method == Method::Empty) return nullptr;
    const ItemData* data = nullptr;
    if (m_Method == Method::CustomItem) {
        data = database->GetItemData(m_Item);
    } else {
        // RandomItem draws the category, then the item: with two categories of 1 and 9 items, the
        // lone item has a chance of 1/2 and each other 1/18.
        const ItemCategory* category = m_Method == Method::RandomItemFromCategory
                                           ? database->GetCategoryByName(m_Category)
                                           : database->GetRandomCategory();
        if (!category || category->Items().empty()) return nullptr;
        data = &category->Items()[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(category->Items().size())))];
    }
    if (!data) return nullptr;
    // Integer ranges exclude the top, so the top of the count range is one past the larger bound.
    const auto [low, high] = std::minmax(m_CountMin, m_CountMax);
    return SaveableItem::Create(*data, engine::Random::Range(low, high + 1));
}

}  // namespace Vardex
