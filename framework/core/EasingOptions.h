#pragma once
// The settings of an eased transition: which curve, over how many seconds.

#include "framework/core/Easings.h"

namespace Vardex {

struct EasingOptions {
    Easings::Function Function = Easings::Function::Linear;
    float Duration = 1.0f;  // seconds
};

}  // namespace Vardex
