#pragma once
// What one kind of camera shake looks like: how far it swings the view (position and rotation), how its
// strength fades over its life (Decay, over progress 0 to 1), how long it lasts and how fast it swings.

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace Vardex {

struct CameraShakeSettings {
    static constexpr float kMaxDuration = 10.0f;

    engine::Vector3 PositionAmplitude;
    engine::Vector3 RotationAmplitude;
    engine::AnimationCurve Decay = engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
    // Seconds (0 to 10); a shake of 0 seconds ends at once.
    float Duration = 2.0f;
    // Radians per second of the swing.
    float Speed = 1.0f;
};

}  // namespace Vardex
