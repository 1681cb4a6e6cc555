/*
 * Copies device state onto the player's bus and starts or stops activities from it. Update writes
 * movement and look first, since the run check reads them back, and hands equipment use to
 * UpdateUse, which keeps a short retry window between frames.
 */
#include "framework/player/PlayerInput_PC.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/core/HealthEventData.h"

namespace Vardex {

using engine::Input;
using engine::Vector2;

void PlayerInput_PC::Update() {
    Vardex::Player* found = Player();
    if (!found) return;
    Vardex::Player& player = *found;
    const float scroll = Input::GetAxisRaw("Mouse ScrollWheel");
    if (player.Pause.Active() || player.ViewLocked.Get()) {
        player.MoveInput.Set(Vector2::zero);
        player.LookInput.Set(Vector2::zero);
        player.ScrollValue.Set(scroll);
        return;
    }

    player.MoveInput.Set(Vector2{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")});
    player.LookInput.Set(Vector2{Input::GetAxisRaw("Mouse X"), Input::GetAxisRaw("Mouse Y")});
    player.WantsToInteract.Set(Input::GetButton("Interact"));

    if (Input::GetButtonDown("Jump")) player.Jump.TryStart();

    // Without an installed hook the press does nothing.
    if (Input::GetButtonDown("Drop") && player.EquippedItem.Get() && !player.Reload.Active() &&
        !player.Healing.Active() && s_DropHeldItem)
        s_DropHeldItem(player, player.EquippedItem.Get());

    const bool runHeld = Input::GetButton("Run");
    // Checked while the button is held, so a run pressed in the air begins after landing if
    // forward input continues.
    if (runHeld && !player.Run.Active() && player.IsGrounded.Get() && player.MoveInput.Get().y > 0.0f)
        player.Run.TryStart();
    else if (!runHeld && player.Run.Active())
        player.Run.ForceStop();

    if (Input::GetButtonDown("Crouch")) {
        if (player.Crouch.Active())
            player.Crouch.TryStop();
        else
            player.Crouch.TryStart();
    }

    UpdateUse(player);

    if (Input::GetButtonDown("ReloadEquipment")) player.Reload.TryStart();

    const bool aimHeld = Input::GetButton("Aim");
    if (aimHeld && !player.Aim.Active())
        player.Aim.TryStart();
    else if (!aimHeld && player.Aim.Active())
        player.Aim.ForceStop();

    if (Input::GetButton("Heal") && !aimHeld) player.Healing.TryStart();
    if (Input::GetButtonDown("ChangeArms")) player.ChangeArms.Try();
    if (Input::GetKeyDown(engine::KeyCode::K)) player.ChangeHealth.Try(HealthEventData(kDebugKillDamage));

    player.ScrollValue.Set(scroll);
}

void PlayerInput_PC::UpdateUse(Vardex::Player& player) {
    const float now = engine::Time::GameTime();
    // A refused press at 10.00 is retried until the clock passes 10.10.
    if (m_NextTimeUseAutomatically < now) m_EquipmentCanBeUsed = false;
    if (Input::GetButtonDown("ChangeFireMode")) player.ChangeFireMode.Try();

    const bool pressed = Input::GetButtonDown("UseEquipment");
    if (pressed || m_EquipmentCanBeUsed) {
        // The hook is asked after a refusal; with no hook installed, a refused press is not
        // buffered.
        if (!player.UseOnce.Try() && s_CanBufferUse && s_CanBufferUse(player.ActiveEquipmentItem.Get())) {
            m_EquipmentCanBeUsed = true;
            // Set by a real press alone; if retries moved it too, the window would never close
            // while use is refused.
            if (pressed) m_NextTimeUseAutomatically = now + kUseRetryTime;
        }
    } else if (Input::GetButton("UseEquipment")) {
        // Reached while the button is held with no new press and no retry pending, so the first
        // frame of a press goes to UseOnce.
        player.UseContinuously.Try();
    }
}

}  // namespace Vardex
