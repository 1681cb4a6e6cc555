#pragma once
// One pair of an override controller: wherever the base controller plays `original`, play `replacement`.

#include <memory>

#include "engine/animation/AnimationClip.h"

namespace engine {

struct ClipOverride {
    std::shared_ptr<const AnimationClip> original;
    std::shared_ptr<const AnimationClip> replacement;  // null: keep the original
};

}  // namespace engine
