#pragma once
// The blasts and fires that grenades and barrels carry: an Explosion and a LingeringFire under a charge,
// both kept asleep until the charge goes off, with their flash, smoke and flame particles.

#include "engine/core/GameObject.h"
#include "framework/world/Explosive.h"

namespace Sandbox {

struct BlastSettings {
    float radius = 6.0f;
    float damage = 90.0f;
    float force = 60.0f;
    bool fire = true;  // leave a lingering fire
    float fireSeconds = 4.0f;
    float fireDamagePerSecond = 25.0f;
};

// Adds the explosion (and the fire) under `charge` and wires them into its Explosive.
void AddBlast(engine::GameObject& charge, Vardex::Explosive& explosive, const BlastSettings& settings);

}  // namespace Sandbox
