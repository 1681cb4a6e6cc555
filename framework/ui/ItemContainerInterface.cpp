/*
 * Pairs slot views with the slots of one container by index. OnAttachment looks the container up
 * for a player view and hands it to AttachToContainer, which generates the views before it links
 * them.
 */
#include "framework/ui/ItemContainerInterface.h"

#include "engine/core/Debug.h"
#include "framework/items/Inventory.h"

namespace Vardex::UserInterface {

const ItemContainerPtr& ItemContainerInterface::ItemContainer() const {
    if (!m_ItemContainer) engine::Debug::LogError("There's no item container linked. Can't retrieve any!");
    return m_ItemContainer;
}

void ItemContainerInterface::OnAttachment() {
    if (!m_IsPlayerContainer) return;
    Vardex::Inventory* inventory = PlayerStorage();
    // A missing inventory or an unknown name leaves the view as it was.
    if (ItemContainerPtr container = inventory ? inventory->GetContainerWithName(m_ContainerName) : nullptr)
        AttachToContainer(container);
}

void ItemContainerInterface::AttachToContainer(const ItemContainerPtr& container) {
    // The container is stored only after the slots were generated, so HasContainer keeps its
    // earlier answer on failure.
    if (!container || !GenerateSlots(container->Count())) return;
    m_ItemContainer = container;
    for (size_t i = 0; i < m_SlotInterfaces.size(); ++i)
        if (ItemSlotInterface* view = m_SlotInterfaces[i].Get())
            view->LinkToSlot((*container)[static_cast<int>(i)]);
}

void ItemContainerInterface::DetachFromContainer() {
    if (!m_ItemContainer) return;
    for (const auto& entry : m_SlotInterfaces)
        if (ItemSlotInterface* view = entry.Get()) view->UnlinkFromSlot();
}

}  // namespace Vardex::UserInterface
