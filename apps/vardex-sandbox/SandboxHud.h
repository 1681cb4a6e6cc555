#pragma once
// The sandbox's interface, all framework components on one canvas: crosshair, health and stamina bars,
// the held weapon's panel (icon, reserve, bullet row, fire mode), the heals count, the interaction prompt,
// pickup messages, the damage flash and direction, the death fade, the frame counter and the pause menu
// (Esc) with Resume and Quit. The scene's GameManager attaches it to the player when the scene has loaded.

namespace Sandbox {

void BuildHud();

}  // namespace Sandbox
