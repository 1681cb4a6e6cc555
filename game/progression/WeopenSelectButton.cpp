/*
 * Handles taps on one gun's button and switches its face and marks. An unlocked gun goes through
 * the bar to the selector, which puts it in hand; a locked gun changes only the buttons.
 */
#include "game/progression/WeopenSelectButton.h"

#include "engine/core/Debug.h"
#include "engine/core/Messages.h"
#include "engine/ui/Image.h"
#include "game/combat/GunController.h"
#include "game/progression/WeopenSelectionManager.h"
#include "game/progression/WeopenSelectionUIManager.h"

namespace {

const bool registered = engine::Messages::Register<&WeopenSelectButton::ActivateWeopenUI>("ActivateWeopenUI");

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

}  // namespace

void WeopenSelectButton::SetFace(const std::shared_ptr<engine::Sprite>& sprite) const {
    if (engine::Image* face = WeopenButtonImage.Get()) face->sprite = sprite;
}

void WeopenSelectButton::ActivateWeopenUI() {
    const GunController* gun = gunController.Get();
    ::WeopenSelectionUIManager* bar = WeopenSelectionUIManager.Get();
    if (gun != nullptr && gun->isLocked) {
        isLocked = true;
    } else if (!isLocked) {
        if (bar != nullptr) {
            // This resets every button, this one included, and hides the guns. The selector call
            // and this button's chosen marks must therefore come after it.
            bar->DisableAllWeopens();
            if (WeopenSelectionManager* selector = bar->WeopenSelectionManager.Get())
                selector->SelectActiveGunAtIndex(WeopenIndex);
        }
        SetFace(WeopenButtonImageActiveSprite);
        SetActive(UnlockGunSelectedIcon, true);
        return;
    }
    engine::Debug::Log("Activate this gun" + ToString());
    SetActive(UnlockGunIcon, false);
    SetActive(UnlockGunSelectedIcon, false);
    SetActive(LockGunSelectedIcon, true);
    // The reset also reaches this button, but with isLocked set it shows the same lock mark again.
    // Only the face has to be set afterwards.
    if (bar != nullptr) bar->DisableAllWeopensUI();
    SetFace(WeopenButtonImageActiveSprite);
}

void WeopenSelectButton::UnactivateWeopenUI() {
    SetFace(WeopenButtonImageUnactiveSprite);
    SetActive(UnlockGunIcon, !isLocked);
    SetActive(UnlockGunSelectedIcon, false);
    SetActive(LockGunSelectedIcon, isLocked);
}
