#pragma once
// The first-person side of every item the sandbox hands out: a held template per item name of the item
// database (pistol, assault rifle, shotgun with a shell-by-shell reload, crossbow with bolts that stick
// and can be picked up again, grenade launcher, machete, frag grenade, flashlight, bandage, medkit and bare
// fists), each a small model of boxes in front of the camera with the weapon's settings. Built into the
// scene being loaded and installed as the default first-person item database.

#include "apps/vardex-sandbox/SandboxLook.h"
#include "engine/core/Scene.h"

namespace Sandbox {

// Builds the templates as prefabs of `scene` and installs the database that names them, and the sleeve
// colours the arms can change between (olive jacket, grey hoodie, red flannel).
void InstallFirstPersonItems(engine::Scene& scene, SandboxLook& look);

}  // namespace Sandbox
