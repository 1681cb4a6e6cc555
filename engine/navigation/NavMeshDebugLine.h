#pragma once
// One segment of a navigation surface's debug view: polygon edges, boundary edges marked, for a renderer
// to draw as lines.

#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshDebugLine {
    Vector3 from;
    Vector3 to;
    bool boundary = false;  // an outer edge of the surface (a wall or drop) rather than between polygons
};

}  // namespace engine
