#pragma once
// A push for a Spring: a force and the number of physics steps it is spread over (1 = all at once).

#include "engine/math/Vector3.h"

namespace Vardex {

struct SpringForce {
    engine::Vector3 Force;
    // Physics steps the force is spread over (editor range 1 to 20).
    int Distribution = 1;

    static SpringForce Default() { return {}; }
};

}  // namespace Vardex
