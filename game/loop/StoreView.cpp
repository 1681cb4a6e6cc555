/*
 * Swaps the store panel with the panel it was opened from, through one shared fader. ShowStore
 * keeps the caller in cameFrom_ and HideStore reads it back, so the same store can serve several
 * panels. ShowGun refreshes the gun's details and name.
 */
#include "game/loop/StoreView.h"

#include "engine/core/Messages.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/flow/UINavigationManager.h"
#include "game/progression/GunLevelUIManager.h"
#include "game/progression/WeopenSelectionManager.h"

namespace {
const bool registered = engine::Messages::Register<&StoreView::ShowStore>("ShowStore") &&
                        engine::Messages::Register<&StoreView::HideStore>("HideStore");
}  // namespace

StoreView::~StoreView() = default;

void StoreView::ShowStore(engine::Object* fromPanel) {
    UINavigationManager* fader = panels.Get();
    if (!fader || !store) return;
    auto* from = dynamic_cast<engine::CanvasGroup*>(fromPanel);
    // Set even when the cast gives null, so HideStore cannot return to a panel left over from an
    // earlier visit.
    cameFrom_ = from;
    if (from) fader->HidePanel(from);
    fader->ShowPanel(store.Get());
    if (PlayerCurrancy* purse = wallet.Get()) purse->UpdateCurrancyUI();
    if (selector) ShowGun(selector->ActiveGunIndex);
}

// The upgrade panel checks the index itself; for an index without a name the label keeps its text.
void StoreView::ShowGun(int index) {
    if (GunLevelUIManager* panel = upgradePanel.Get()) panel->SetGunLevelDetailAtIndex(index);
    if (engine::Text* label = gunName.Get();
        label && index >= 0 && static_cast<size_t>(index) < gunNames.size())
        label->SetText(gunNames[static_cast<size_t>(index)]);
}

void StoreView::HideStore() {
    UINavigationManager* fader = panels.Get();
    if (!fader || !store) return;
    fader->HidePanel(store.Get());
    if (engine::CanvasGroup* back = cameFrom_.Get()) fader->ShowPanel(back);
    if (PlayerCurrancy* purse = wallet.Get()) purse->UpdateCurrancyUI();
}
