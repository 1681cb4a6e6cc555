/*
 * Finds the rose bone and the north direction once at start, then turns the rose each late update
 * from the player's current heading. Without a bone or a player the frame is skipped.
 */
#include "framework/equipment/Compass.h"

#include "framework/core/Extensions.h"
#include "framework/core/Player.h"
#include "framework/core/WorldManager.h"
#include "framework/equipment/EquipmentHandler.h"

namespace Vardex {

void Compass::Start() {
    EquipmentHandler* handler = Handler();
    engine::Transform* armature = handler ? handler->m_EquipmentSettings.Armature.Get() : nullptr;
    m_CompassRose = armature ? Extensions::FindDeepChild(*armature, m_CompassRoseBoneName) : nullptr;
    const WorldManager* world = WorldManager::Instance();
    // Read once, so a later change of the north angle does not reach this compass.
    m_NorthDirection = world ? world->NorthDirection() : engine::Vector3::forward;
}

void Compass::LateUpdate() {
    engine::Transform* rose = m_CompassRose.Get();
    const Vardex::Player* player = Player();
    if (!rose || !player) return;
    const float angle =
        engine::Vector3::SignedAngle(player->GetTransform().Forward(), m_NorthDirection, engine::Vector3::up);
    // The whole angle, not a step since the last frame: axis (0, 0, 1) and angle 90 give (0, 0,
    // -90).
    m_CurrentRoseRotation = m_CompassRoseRotationAxis * -angle;
    m_RoseOffset.Apply(*rose, engine::Vector3::zero, m_CurrentRoseRotation);
}

}  // namespace Vardex
