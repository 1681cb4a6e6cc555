#pragma once
// The radial item wheel: while the manager's ItemWheel activity runs (the wheel key held), a needle
// follows the mouse and lights the segment it points at; closing the wheel equips the item of the segment
// lit last. Segment i shows slot i of the player's holster (the inventory container named
// m_ContainerName). Segments are numbered counter-clockwise from the top, segment 0 straight up.
//
// The wheel refuses to open without a holster or without segments, maps only as many segments as both
// have, and closing it with no segment lit equips nothing.

#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/items/ItemContainer.h"
#include "framework/ui/Panel.h"
#include "framework/ui/UI_WheelSlot.h"

namespace Vardex::UserInterface {

class ItemWheel : public UserInterfaceBehaviour {
public:
    enum class ItemWheelState { SelectItems = 0, InsertItems = 1 };

    engine::Ref<Panel> m_Panel;
    engine::Ref<engine::RectTransform> m_WheelArrow;
    float m_WheelToggleCooldown = 0.25f;
    std::string m_ContainerName;
    float m_Sensitivity = 3.0f;
    float m_Range = 3.0f;
    engine::Ref<engine::Text> m_DescriptionText;
    engine::Ref<engine::Text> m_ItemNameText;
    float m_RadialSpacing = 45.0f;
    float m_RadialDistance = 255.0f;
    float m_RadialOffset = 90.0f;

    // The segment (counter-clockwise from the top) that a pointer `clockwiseAngle` degrees clockwise from
    // straight up falls in, for `count` segments; a pointer exactly between two goes to the even one.
    static int SlotAtAngle(float clockwiseAngle, int count);

    ItemWheelState State() const { return m_ItemWheelState; }
    int LastHighlightedSlot() const { return m_LastHighlightedSlot; }
    int LastSelectedSlot() const { return m_LastSelectedSlot; }
    const std::vector<engine::Ref<UI_WheelSlot>>& WheelSlots() const { return m_WheelSlots; }

    void Awake() override;
    void OnAttachment() override;
    void Update() override;

    void SetItemWheelState(ItemWheelState state);
    // Lays the segments out on a circle, each turned to point outwards with its "Icon" child upright.
    void PositionSlots();

private:
    bool TryStart_ItemWheelInspection();
    bool TryStop_ItemWheelInspection();
    void OnHolsterChanged(const ItemSlotPtr& slot);
    int GetHighlightedSlot();
    void HighlightSlot(int index);
    void SelectSlot(int index);
    void ShowSlotInformation(int index);
    // The holster slot shown on segment i; none for an unmapped segment.
    const ItemSlotPtr* MappedSlot(int index) const;
    UI_WheelSlot* WheelSlot(int index) const;
    void ForgetHolster();

    // Holster slot i, shown on wheel segment i (only as many as both have).
    std::vector<ItemSlotPtr> m_SlotDictionary;
    std::vector<engine::Ref<UI_WheelSlot>> m_WheelSlots;
    ItemContainerPtr m_HolsterContainer;
    int m_LastHighlightedSlot = -1;
    int m_LastSelectedSlot = -1;
    engine::Vector2 m_CursorPos;
    engine::Vector2 m_DirectionOfSelection;
    float m_NextTimeCanToggleWheel = 0.0f;
    bool m_IsVisible = false;
    ItemWheelState m_ItemWheelState = ItemWheelState::SelectItems;
};

}  // namespace Vardex::UserInterface
