#pragma once
// The sandbox's first-person player, built the way a scene builds one: the bus with vitals, the capsule,
// keyboard-and-mouse input, movement, mouse look, footsteps, death and respawn, the interaction ray, the
// inventory (holster of eight, ammunition pouch, backpack), the equipment manager and selection; a look
// root with the crouch height; the camera with its springs and the first-person rig that holds the items.

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/player/MouseLook.h"

namespace Sandbox {

struct SandboxPlayer {
    Vardex::Player* player = nullptr;
    Vardex::MouseLook* look = nullptr;
    Vardex::EquipmentHandler* handler = nullptr;
    engine::Camera* camera = nullptr;
};

// The player stands at `feet`, turned `yaw` degrees about y.
SandboxPlayer BuildPlayer(const engine::Vector3& feet, float yaw);

}  // namespace Sandbox
