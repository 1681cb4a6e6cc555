/*
 * Keeps the health and stamina bars in step with the player by listening to both values once the
 * player is attached.
 */
#include "framework/ui/PlayerVitalsGUI.h"

#include "framework/core/Player.h"

namespace Vardex::UserInterface {

void PlayerVitalsGUI::OnPostAttachment() {
    Vardex::Player* player = Player();
    if (!player) return;
    player->Health.AddChangeListener({this, &PlayerVitalsGUI::OnHealthChanged});
    player->Stamina.AddChangeListener({this, &PlayerVitalsGUI::OnStaminaChanged});
    // The listeners hear later changes, so the current values are put in by hand.
    OnHealthChanged(player->Health.Get());
    OnStaminaChanged(player->Stamina.Get());
}

void PlayerVitalsGUI::OnHealthChanged(float health) {
    // A health of 75 fills 0.75 of the bar.
    if (engine::Image* bar = m_HealthBar.Get()) bar->SetFillAmount(health / 100.0f);
}

void PlayerVitalsGUI::OnStaminaChanged(float stamina) {
    if (engine::Image* bar = m_StaminaBar.Get()) bar->SetFillAmount(stamina / 100.0f);
}

}  // namespace Vardex::UserInterface
