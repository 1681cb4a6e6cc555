/*
 * Turns one image on, off and between two colours; m_Selected decides whether it stays on once the
 * highlight ends.
 */
#include "framework/ui/UI_WheelSlot.h"

namespace Vardex::UserInterface {

void UI_WheelSlot::Awake() {
    ItemSlotInterface::Awake();
    if (engine::Image* graphic = m_SelectionGraphic.Get()) graphic->SetEnabled(false);
}

void UI_WheelSlot::SetSlotHighlights(SelectionGraphicState state) {
    engine::Image* graphic = m_SelectionGraphic.Get();
    if (!graphic) return;
    if (state == SelectionGraphicState::Highlighted) {
        graphic->SetEnabled(true);
        graphic->color = m_SelectionGraphicHighlightedColor;
    } else {
        // Leaving the highlight must not hide a chosen slot, so the image follows m_Selected here.
        graphic->SetEnabled(m_Selected);
        graphic->color = m_SelectionGraphicColor;
    }
}

}  // namespace Vardex::UserInterface
