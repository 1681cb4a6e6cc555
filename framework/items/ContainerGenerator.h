#pragma once
// The settings of one container an inventory builds when it starts: name, purpose flag, slot count,
// filters, and one item generator per slot from the first (a starting pistol in the holster, a few
// bandages in the backpack).

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "framework/items/ItemContainer.h"
#include "framework/items/ItemGenerator.h"

namespace Vardex {

class ContainerGenerator {
public:
    std::string m_Name;
    ItemContainerFlags m_Flag = ItemContainerFlags::AmmoPouch;
    int m_Size = 10;
    ItemGeneratorList m_ItemGenerators;
    std::vector<std::string> m_ValidCategories;
    std::vector<std::string> m_RequiredProperties;

    // The container, its slots filled by the generators (no filter or stack rule applies to them).
    ItemContainerPtr GenerateContainer(engine::Transform* parent) const;
};

}  // namespace Vardex
