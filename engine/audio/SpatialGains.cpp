/*
 * Turns a source's position into left and right gains: distance sets a level common to both sides,
 * direction sets the pan, and the blend weakens both toward plain 2D.
 */
#include "engine/audio/SpatialGains.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float LogRolloff(float distance, float minDistance, float maxDistance) {
    // Written as a negated test so that a NaN distance also gives full level.
    if (!(distance > minDistance)) return 1.0f;
    return minDistance / std::min(distance, std::max(maxDistance, minDistance));
}

StereoGains SpatialGains(const Vector3& listenerPosition, const Vector3& listenerRight,
                         const Vector3& sourcePosition, float spatialBlend, float minDistance,
                         float maxDistance) {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (!(blend > 0.0f)) return {};
    const Vector3 offset = sourcePosition - listenerPosition;
    const float distance = offset.Magnitude();
    const float rolloff = LogRolloff(distance, minDistance, maxDistance);
    const float side =
        distance > 1e-4f ? std::clamp(Vector3::Dot(offset, listenerRight) / distance, -1.0f, 1.0f) : 0.0f;
    const float gain = 1.0f + (rolloff - 1.0f) * blend;
    // Maps side -1..1 to 0..pi/2. Side 0 gives 1 on both sides; side 1 at full blend gives left 0
    // and right 1.414, capped to 1.
    const float angle = (side * blend + 1.0f) * (std::numbers::pi_v<float> / 4.0f);
    const float left = std::min(1.0f, std::numbers::sqrt2_v<float> * std::cos(angle));
    const float right = std::min(1.0f, std::numbers::sqrt2_v<float> * std::sin(angle));
    // In float, the cosine at pi/2 can land just below 0, which would flip the phase.
    return {gain * std::max(left, 0.0f), gain * std::max(right, 0.0f)};
}

}  // namespace engine
