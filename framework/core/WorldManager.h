#pragma once
// The scene's north: which way world forward is turned to point north, for compasses and maps.

#include "engine/math/Vector3.h"
#include "framework/core/Singleton.h"

namespace Vardex {

class WorldManager : public Singleton<WorldManager> {
public:
    // Degrees about the world up axis from world forward to north (a setting).
    float m_NorthAngleDirection = 0.0f;

    engine::Vector3 GetNorthDirection() const;
    engine::Vector3 NorthDirection() const { return GetNorthDirection(); }
};

}  // namespace Vardex
