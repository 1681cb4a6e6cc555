#pragma once
// The settings of a light-probe placement tool: a component with no fields, the area record it would
// fill (a box, how many cells it is cut into on each axis, a rotation and a count of random probes) and
// how probes are placed. Nothing runs at play time and nothing in the game uses them.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

enum class LightProbePlacementType { Grid, Random };

class LightProbeGenerator : public engine::Behaviour {
public:
    struct Subdivision {
        int32_t x = 5;
        int32_t y = 5;
        int32_t z = 5;
    };

    struct LightProbeArea {
        // Centred on the origin, extents 5 on each axis.
        engine::Bounds ProbeVolume{engine::Vector3(0.0f, 0.0f, 0.0f), engine::Vector3(10.0f, 10.0f, 10.0f)};
        Subdivision Subdivisions;
        engine::Quaternion Rotation;  // no rotation
        int32_t RandomCount = 0;
    };
};
