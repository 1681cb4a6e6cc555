#pragma once
// A planned route over a navigation surface: the full path (the corridor of surface polygons walked
// through, in order) and the straight path (the corner points an agent heads for, start and end included).

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshPathStatus : uint8_t {
    PathComplete,  // ends at the destination
    PathPartial,   // the destination cannot be reached: ends at the nearest reachable point
    PathInvalid,   // no path (no surface near the start or the destination)
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<uint32_t> polygons;  // surface polygon ids, start to end
    std::vector<Vector3> corners;    // straight path, start to end

    // Length of the straight path.
    float Length() const;
    void Clear() {
        status = NavMeshPathStatus::PathInvalid;
        polygons.clear();
        corners.clear();
    }
};

}  // namespace engine
