#pragma once
// One segment of the item wheel: an item slot view with a selection graphic that lights up while the
// pointer points at it and stays on, in its plain colour, while the segment holds the chosen item.

#include "framework/ui/ItemSlotInterface.h"

namespace Vardex::UserInterface {

class UI_WheelSlot : public ItemSlotInterface {
public:
    enum class SelectionGraphicState { Normal = 0, Highlighted = 1 };

    engine::Ref<engine::Image> m_SelectionGraphic;
    engine::Color m_SelectionGraphicColor = engine::Color::white;
    engine::Color m_SelectionGraphicHighlightedColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Awake() override;
    void SetSlotHighlights(SelectionGraphicState state);
};

}  // namespace Vardex::UserInterface
