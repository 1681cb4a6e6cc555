#pragma once
// One running camera shake: it swings a pair of shake springs (position and rotation) with a sine and
// cosine of its own speed, scaled by its strength and by the settings' decay curve over its life, until
// its end time. Each axis swings in a direction drawn when the shake starts. A shake whose duration is 0
// or less is over at once and never pushes (its progress would be a division by zero).

#include "framework/player/CameraShakeSettings.h"
#include "framework/player/Spring.h"

namespace Vardex {

class CameraShake {
public:
    // Starts now.
    CameraShake(const CameraShakeSettings& settings, float scale);

    // Game time is past the end time (or the shake has no duration).
    bool IsDone() const;
    // One physics step: a push on each of the two springs it shakes (the owner keeps them).
    void Update(Spring& positionSpring, Spring& rotationSpring) const;

private:
    engine::Vector3 ForceFor(const engine::Vector3& amplitude, float phase, float decay) const;

    CameraShakeSettings m_Settings;
    float m_Speed;
    float m_Scale;
    float m_Duration;
    float xSign, ySign, zSign;
    float m_EndTime;
};

}  // namespace Vardex
