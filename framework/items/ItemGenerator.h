#pragma once
// A rule that makes a new item from the database: a named item, a random item of a named category, a
// random item of any category, or nothing; with a count drawn from [m_CountMin, m_CountMax]. Containers
// fill their slots with them when they are built (ContainerGenerator).
//
//   ItemGenerator loot;  loot.m_Category = "Loot";  loot.m_CountMin = 1;  loot.m_CountMax = 3;
//   SaveableItemPtr item = loot.GenerateItem();   // null when the category is unknown or empty

#include <string>

#include "framework/core/ReorderableArray.h"
#include "framework/items/SaveableItem.h"

namespace Vardex {

class ItemGenerator {
public:
    enum class Method { CustomItem = 0, RandomItemFromCategory = 1, RandomItem = 2, Empty = 3 };

    Method m_Method = Method::RandomItemFromCategory;
    std::string m_Category;
    std::string m_Item;
    int m_CountMin = 1;
    int m_CountMax = 1;

    // A new item by the rule (the count clamped to the definition's stack size), or null.
    SaveableItemPtr GenerateItem() const;
};

using ItemGeneratorList = ReorderableArray<ItemGenerator>;

}  // namespace Vardex
