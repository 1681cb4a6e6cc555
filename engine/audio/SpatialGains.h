#pragma once
// How far and to which side a sound is heard: the logarithmic roll-off between a source's minimum and
// maximum distance, and a pan toward the listener's side of the source. The pan law keeps a centred sound
// at full level on both sides and fades the far side out as the sound moves round (left = right = 1 in
// front, left = 0 fully to the right), so a 2D sound and a 3D sound straight ahead sound the same.

#include "engine/math/Vector3.h"

namespace engine {

struct StereoGains {
    float left = 1.0f;
    float right = 1.0f;
};

// 1 within minDistance; minDistance / distance beyond it; no further fall beyond maxDistance (a maximum
// below the minimum counts as the minimum).
float LogRolloff(float distance, float minDistance, float maxDistance);

// The gains of a source at `sourcePosition` for a listener at `listenerPosition` whose right is the unit
// vector `listenerRight`. spatialBlend 0 is a plain 2D sound (1, 1); 1 is fully positioned; values in
// between mix the two.
StereoGains SpatialGains(const Vector3& listenerPosition, const Vector3& listenerRight,
                         const Vector3& sourcePosition, float spatialBlend, float minDistance,
                         float maxDistance);

}  // namespace engine
