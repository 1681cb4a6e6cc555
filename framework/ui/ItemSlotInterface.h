#pragma once
// The view of one item slot: the item's icon, and its stack ("x5") when it holds more than one unit. It
// redraws whenever the linked slot changes and can make a see-through copy of itself showing an item (the
// picture that follows the pointer while an item is dragged).

#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/items/ItemSlot.h"
#include "framework/ui/Slot.h"

namespace Vardex::UserInterface {

class ItemContainerInterface;

class ItemSlotInterface : public Slot {
public:
    engine::Ref<engine::Image> m_Icon;
    engine::Ref<engine::Text> m_Stack;
    engine::Color m_NormalStackColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color m_HighlightStackColor{0.0f, 0.0f, 0.0f, 1.0f};

    // The item container view in the parents.
    ItemContainerInterface* Parent() const;
    // The linked slot; none (with an error logged) when the view is not linked.
    const ItemSlotPtr& ItemSlot() const;
    bool IsLinked() const { return m_ItemSlot != nullptr; }
    bool HasItem() const { return m_ItemSlot && m_ItemSlot->HasItem(); }
    // The item in the linked slot, or none.
    SaveableItemPtr Item() const { return m_ItemSlot ? m_ItemSlot->Item() : nullptr; }

    void Awake() override;
    void OnDestroy() override;

    void LinkToSlot(const ItemSlotPtr& itemSlot);
    void UnlinkFromSlot();
    void DoRefresh();
    // A copy of this view showing `item` at that alpha, which takes no pointer events, under `parent` (this
    // view's parent when none). Its rectangle, or none for a missing item.
    engine::RectTransform* GetItemUI(const SaveableItemPtr& item, float alpha,
                                     engine::Transform* parent = nullptr);

private:
    void OnSlotChanged(const ItemSlotPtr& slot);
    void OnStateChanged(const State& state);

    engine::Ref<ItemContainerInterface> m_Parent;
    ItemSlotPtr m_ItemSlot;
};

// The stack text of an item: "x5" (only shown when above 1).
std::string StackText(int stack);

}  // namespace Vardex::UserInterface
