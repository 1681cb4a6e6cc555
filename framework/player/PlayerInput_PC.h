#pragma once
// Keyboard and mouse for the player: turns the engine's named axes and buttons into the player's bus
// every frame (MoveInput, LookInput, ScrollValue, WantsToInteract) and tries or forces the player's
// activities and attempts (jump, run, crouch, aim, reload, use, heal ...). Nothing else reads devices, so
// another input scheme replaces this one component. While paused or while a user interface locks the
// view, movement and look read zero and only scrolling gets through.
//
// A use press that the equipment refuses (a fire-rate pause) is retried every frame for 0.1 second while
// the held item has ammunition and a use click buffer. What the held item allows and how the held item
// is dropped belong to the equipment and item modules: they install the two hooks below.

#include <memory>

#include "framework/core/PlayerComponent.h"

namespace Vardex {

class PlayerInput_PC : public PlayerComponent {
public:
    // How long a refused use press keeps being retried, in seconds.
    static constexpr float kUseRetryTime = 0.1f;
    // The debug kill key's damage.
    static constexpr float kDebugKillDamage = -1000.0f;

    // Whether a refused use of the held item is worth retrying: an item is held, its magazine holds at
    // least 1 and its use click buffer is on.
    using CanBufferUseFn = bool (*)(const engine::Ref<EquipmentItem>& item);
    static inline CanBufferUseFn s_CanBufferUse = nullptr;
    // Drops the held item from the player's inventory.
    using DropHeldItemFn = void (*)(Vardex::Player& player, const std::shared_ptr<SaveableItem>& item);
    static inline DropHeldItemFn s_DropHeldItem = nullptr;

    void Update() override;

private:
    void UpdateUse(Vardex::Player& player);

    bool m_EquipmentCanBeUsed = false;
    float m_NextTimeUseAutomatically = 0.0f;
};

}  // namespace Vardex
