#pragma once
// The stiffness and damping of a position spring and a rotation spring that work as a pair.

#include "framework/player/Spring.h"

namespace Vardex {

struct SpringSettings {
    Spring::Data Position = Spring::Data::Default();
    Spring::Data Rotation = Spring::Data::Default();

    static SpringSettings Default() { return {}; }
};

}  // namespace Vardex
