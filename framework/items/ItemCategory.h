#pragma once
// A named group of item definitions in the database ("Guns", "Ammunition", "Heals"). Containers filter
// by category name and the equipment reads it to know what an item is.

#include <string>
#include <vector>

#include "framework/items/ItemData.h"

namespace Vardex {

class ItemCategory {
public:
    std::string m_Name;
    std::vector<ItemData> m_Items;

    const std::string& Name() const noexcept { return m_Name; }
    const std::vector<ItemData>& Items() const noexcept { return m_Items; }
};

}  // namespace Vardex
