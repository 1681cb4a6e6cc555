/*
 * Passes choices between the gun buttons and the selector, and resets all buttons before one is
 * marked as chosen.
 */
#include "game/progression/WeopenSelectionUIManager.h"

#include "engine/core/Messages.h"
#include "game/progression/WeopenSelectButton.h"
#include "game/progression/WeopenSelectionManager.h"

namespace {

const bool registered =
    engine::Messages::Register<&WeopenSelectionUIManager::EnableWeopenAtIndex>("EnableWeopenAtIndex");

}  // namespace

void WeopenSelectionUIManager::SetWeopenAtIndex(int32_t index) {
    DisableAllWeopensUI();
    // The reset has already run, so an index with no button leaves the bar with nothing chosen.
    if (index < 0 || static_cast<std::size_t>(index) >= WeopenSelectButtons.size()) return;
    if (WeopenSelectButton* button = WeopenSelectButtons[static_cast<std::size_t>(index)].Get())
        button->ActivateWeopenUI();
}

void WeopenSelectionUIManager::DisableAllWeopens() {
    ::WeopenSelectionManager* selector = WeopenSelectionManager.Get();
    for (std::size_t i = 0; i < WeopenSelectButtons.size(); ++i) {
        if (WeopenSelectButton* button = WeopenSelectButtons[i].Get()) button->UnactivateWeopenUI();
        // The button's position serves as the gun index, so only guns with a position in the
        // button list are hidden. The caller must select a gun afterwards, or none stays visible.
        if (selector != nullptr) selector->DisableWeopenAtIndex(static_cast<int32_t>(i));
    }
}

void WeopenSelectionUIManager::DisableAllWeopensUI() {
    for (const auto& button : WeopenSelectButtons)
        if (WeopenSelectButton* b = button.Get()) b->UnactivateWeopenUI();
}

void WeopenSelectionUIManager::EnableWeopenAtIndex(int32_t index) {
    if (::WeopenSelectionManager* selector = WeopenSelectionManager.Get())
        selector->SelectActiveGunAtIndex(index);
}
