#pragma once
// The base of framework components that belong to the player: Player() finds the player's bus by the
// same rule as Entity() (this object, then the parents; remembered while it lives).

#include "framework/core/LivingEntityComponent.h"
#include "framework/core/Player.h"

namespace Vardex {

class PlayerComponent : public LivingEntityComponent {
public:
    Vardex::Player* Player() { return FindOwner(m_Player); }

private:
    engine::Ref<Vardex::Player> m_Player;
};

}  // namespace Vardex
