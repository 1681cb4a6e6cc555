#pragma once
// One gun's button in the selection bar. Tapping an unlocked gun's button makes that gun active and
// shows the button as chosen; tapping a locked gun's button shows the lock mark on it and leaves the gun
// in hand as it is. Once the button has been activated while its gun was locked, it keeps its own lock
// flag for the rest of the scene and keeps taking the locked path, even after the gun is unlocked.

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

class GunController;
class WeopenSelectionUIManager;

class WeopenSelectButton : public engine::Behaviour {
public:
    engine::Ref<engine::Image> WeopenButtonImage;
    std::shared_ptr<engine::Sprite> WeopenButtonImageActiveSprite;
    std::shared_ptr<engine::Sprite> WeopenButtonImageUnactiveSprite;
    engine::Ref<engine::GameObject> UnlockGunIcon;
    engine::Ref<engine::GameObject> UnlockGunSelectedIcon;
    engine::Ref<engine::GameObject> LockGunSelectedIcon;
    engine::Ref<::WeopenSelectionUIManager> WeopenSelectionUIManager;
    int32_t WeopenIndex = 0;
    engine::Ref<GunController> gunController;
    // The button's own lock flag: set when it is activated while its gun is locked, never cleared.
    bool isLocked = false;

    // The button's click action.
    void ActivateWeopenUI();
    // Shows the button as not chosen.
    void UnactivateWeopenUI();

private:
    void SetFace(const std::shared_ptr<engine::Sprite>& sprite) const;
};
