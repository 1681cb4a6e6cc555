#pragma once
// The answer of a nearest-point query on a navigation surface.

#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;       // the nearest point on the surface
    float distance = 0.0f;  // from the queried point
    bool hit = false;       // false: no surface within reach
};

}  // namespace engine
