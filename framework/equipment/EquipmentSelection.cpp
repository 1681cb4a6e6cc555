/*
 * Turns number keys and scrolling into a selected slot of the player's holster container and asks
 * the player to equip what lies in it. Start must find the container; without it the component
 * switches itself off. Both kinds of input end in SelectSlot, share one wait time,
 * m_NextTimeCanSelect, and stop during healing. OnHolsterChanged keeps the held item in step when
 * the contents of the selected slot change.
 */
#include "framework/equipment/EquipmentSelection.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/StdCompat.h"
#include "framework/items/Inventory.h"

namespace Vardex {

void EquipmentSelection::Start() {
    auto* player = Player();
    auto* inventory = player ? player->Inventory() : nullptr;
    m_HolsterContainer = inventory ? inventory->GetContainerWithName(m_HolsterContainerName) : nullptr;
    if (!m_HolsterContainer) {
        engine::Debug::LogWarning("No container named '" + m_HolsterContainerName +
                                  "' in the player's inventory: holster selection is off.");
        SetEnabled(false);
        return;
    }
    m_HolsterContainer->Changed.AddListener({this, &EquipmentSelection::OnHolsterChanged});
    const int equipped = m_HolsterContainer->GetPositionOfItem(player->EquippedItem.Get());
    SelectAtIndex(player->EquippedItem.Get() && equipped >= 0 ? equipped : m_FirstSelected);
    m_HolsterContainer->Changed.AddListener({this, &EquipmentSelection::OnHolsterSlotChanged});
}

void EquipmentSelection::SelectAtIndex(int index) {
    const int count = m_HolsterContainer ? m_HolsterContainer->Count() : 0;
    if (count == 0) return;
    // Indices out of range land on the nearest end: with 4 slots, index 8 gives slot 3 and -1
    // gives slot 0.
    SelectSlot(m_HolsterContainer->Slots()[std::clamp(index, 0, count - 1)]);
}

void EquipmentSelection::SelectSlot(const ItemSlotPtr& slot) {
    auto* player = Player();
    if (!player || !slot) return;
    // Recorded whether or not the player accepts the item, so OnHolsterChanged follows this slot
    // from now on.
    m_SelectedSlot = slot;
    player->EquipItem.Try(slot->Item(), false);
    const auto& slots = m_HolsterContainer->Slots();
    const auto found = std::find(slots.begin(), slots.end(), slot);
    m_HolsterContainer->SetSelectedSlot(found == slots.end() ? -1 : static_cast<int>(found - slots.begin()));
}

void EquipmentSelection::OnHolsterChanged(const ItemSlotPtr& slot) {
    auto* player = Player();
    if (!player || slot != m_SelectedSlot) return;
    const auto& equipped = player->EquippedItem.Get();
    // An emptied slot takes the item out of the hands at once, a new item goes through the timed
    // change, and a change that leaves the held item in the slot does nothing.
    if (equipped && !slot->HasItem()) {
        player->EquipItem.Try(nullptr, true);
    } else if (slot->HasItem() && slot->Item() != equipped) {
        player->EquipItem.Try(slot->Item(), false);
    }
}

void EquipmentSelection::Update() {
    auto* player = Player();
    if (!player || player->Healing.Active() || !m_HolsterContainer) return;
    const float now = engine::Time::GameTime();
    if (m_SelectByDigits) SelectByDigits(now);
    if (m_EnableScrolling && !player->Pause.Active()) Scroll(*player, now);
}

void EquipmentSelection::SelectByDigits(float now) {
    if (!engine::Input::AnyKeyDown() || now < m_NextTimeCanSelect) return;
    const std::string& typed = engine::Input::InputString();
    int number = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), number);
    // The whole text must be a number: 2 selects index 1, while 2a, an empty text or an
    // overflowing number selects nothing.
    if (error == std::errc() && end == typed.data() + typed.size()) SelectAtIndex(number - 1);
    m_NextTimeCanSelect = now + m_SelectThreshold;
}

void EquipmentSelection::Scroll(Vardex::Player& player, float now) {
    const float scroll = player.ScrollValue.Get();
    m_CurScrollValue = std::clamp(m_CurScrollValue + scroll, -m_ScrollThreshold, m_ScrollThreshold);
    const bool positive = scroll >= 0.0f;
    const bool reached =
        positive ? m_CurScrollValue >= m_ScrollThreshold : m_CurScrollValue <= -m_ScrollThreshold;
    const int count = m_HolsterContainer->Count();
    if (!reached || now < m_NextTimeCanSelect || count == 0) return;
    m_CurScrollValue = 0.0f;
    // Without the clamp, an index beyond a container that has shrunk would never come round to
    // start again, and the loop would not end if all slots were empty.
    const int start = std::clamp(m_CurrentScrollIndex, 0, count - 1);
    m_CurrentScrollIndex = start;
    do {
        // Wraps both ways: with 4 slots, one step back from 0 gives (-1 + 4) % 4 = 3.
        m_CurrentScrollIndex = ((m_CurrentScrollIndex + (positive ? 1 : -1)) % count + count) % count;
        const ItemSlotPtr& slot = m_HolsterContainer->Slots()[m_CurrentScrollIndex];
        if (slot->HasItem()) {
            SelectSlot(slot);
            break;
        }
    } while (m_CurrentScrollIndex != start);
    m_NextTimeCanSelect = now + m_ScrollPause;
}

}  // namespace Vardex
