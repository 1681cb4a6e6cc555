/*
 * Turns world forward about the up axis by the configured angle; 0 degrees leaves it unchanged.
 */
#include "framework/core/WorldManager.h"

#include "engine/math/Quaternion.h"

namespace Vardex {

engine::Vector3 WorldManager::GetNorthDirection() const {
    return engine::Quaternion::AngleAxis(m_NorthAngleDirection, engine::Vector3::up) *
           engine::Vector3::forward;
}

}  // namespace Vardex
