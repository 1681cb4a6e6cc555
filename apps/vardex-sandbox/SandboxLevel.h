#pragma once
// The sandbox yard, built from the procedural primitives: a concrete court walled in, a grass patch, a
// wooden deck with stairs, a metal ramp and container, a table of weapons and supplies, a shooting line with
// training dummies, crates that break into planks and drop loot, explosive barrels that chain, a water
// barrel that leaks, and a supply button that scatters pickups. Three lights: the sun and two lamps.
//
// Names the tour can aim at ("Pickup Pistol", "Dummy 1", "Crate 1", "Barrel 1", ...) are the objects' names.

#include <vector>

#include "apps/vardex-sandbox/SandboxLook.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector3.h"

namespace Sandbox {

struct SandboxLevel {
    engine::Vector3 playerStart{0.0f, 0.05f, -6.0f};
    float playerYaw = 0.0f;
};

// Geometry, lights, props and pickups of the yard into the scene being built.
SandboxLevel BuildLevel(engine::Scene& scene, SandboxLook& look);

// Twenty loose planks piled beside the deck, all awake (for the frame benchmark).
void AddDebrisPile(SandboxLook& look, const engine::Vector3& centre, int count);

}  // namespace Sandbox
