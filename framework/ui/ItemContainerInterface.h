#pragma once
// The view of an item container: one item slot view per slot of the container, each linked to its slot.
// A player container view finds its container in the player's inventory by name when the interface is
// attached to the player; any other view is given one with AttachToContainer.

#include <string>

#include "framework/items/ItemContainer.h"
#include "framework/ui/ContainerInterface.h"
#include "framework/ui/ItemSlotInterface.h"

namespace Vardex::UserInterface {

class ItemContainerInterface : public ContainerInterface<ItemSlotInterface> {
public:
    bool m_IsPlayerContainer = true;
    std::string m_ContainerName;

    // The attached container; none (with an error logged) before one was attached.
    const ItemContainerPtr& ItemContainer() const;
    bool HasContainer() const { return m_ItemContainer != nullptr; }

    void OnAttachment() override;

    // Makes one slot view per slot of the container and links each to its slot; nothing changes when the
    // slots cannot be made.
    void AttachToContainer(const ItemContainerPtr& container);
    // Unlinks every slot view; the container stays remembered.
    void DetachFromContainer();

private:
    ItemContainerPtr m_ItemContainer;
};

}  // namespace Vardex::UserInterface
