#pragma once
// Picks the held item from the inventory's holster: digit keys select a slot ("1" is the first), the
// scroll wheel steps to the next filled slot, and a change of the selected slot (emptied, filled,
// replaced) re-equips. Without a holster container selection is off (one warning says so).

#include <string>

#include "framework/core/PlayerComponent.h"
#include "framework/items/ItemContainer.h"

namespace Vardex {

class EquipmentSelection : public PlayerComponent {
public:
    std::string m_HolsterContainerName = "Holster";
    int m_FirstSelected = 0;
    bool m_EnableScrolling = true;
    float m_ScrollThreshold = 0.3f;
    float m_ScrollPause = 0.3f;
    bool m_SelectByDigits = true;
    float m_SelectThreshold = 0.3f;

    // Selects the holster slot at the index clamped into the holster.
    void SelectAtIndex(int index);
    const ItemSlotPtr& SelectedSlot() const { return m_SelectedSlot; }
    const ItemContainerPtr& HolsterContainer() const { return m_HolsterContainer; }

    void Start() override;
    void Update() override;

private:
    void SelectSlot(const ItemSlotPtr& slot);
    void OnHolsterChanged(const ItemSlotPtr& slot);
    void OnHolsterSlotChanged(const ItemSlotPtr& slot) { SelectSlot(slot); }
    void SelectByDigits(float now);
    void Scroll(Vardex::Player& player, float now);

    ItemContainerPtr m_HolsterContainer;
    ItemSlotPtr m_SelectedSlot;
    int m_CurrentScrollIndex = 0;
    float m_CurScrollValue = 0.0f;
    float m_NextTimeCanSelect = 0.0f;
};

}  // namespace Vardex
