/*
 * Builds a container from the settings and puts each generated item straight into its slot.
 */
#include "framework/items/ContainerGenerator.h"

#include <algorithm>

namespace Vardex {

ItemContainerPtr ContainerGenerator::GenerateContainer(engine::Transform* parent) const {
    ItemContainerPtr container =
        ItemContainer::Create(m_Name, m_Size, parent, m_Flag, m_ValidCategories, m_RequiredProperties);
    // With 10 slots and 3 generators only slots 0 to 2 are tried; a generator yielding null leaves
    // its slot empty.
    const int filled = std::min(container->Count(), m_ItemGenerators.Count());
    for (int i = 0; i < filled; ++i)
        if (SaveableItemPtr item = m_ItemGenerators[i].GenerateItem())
            (*container)[i]->SetItem(std::move(item));
    return container;
}

}  // namespace Vardex
