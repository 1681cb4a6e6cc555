/*
 * Deep-copies a profile, using each effect's virtual Clone() so that its order is kept.
 */
#include "engine/render/PostProcessProfile.h"

namespace engine {

PostProcessProfilePtr PostProcessProfile::Clone() const {
    auto copy = std::make_shared<PostProcessProfile>(name);
    for (const auto& e : effects_) copy->effects_.push_back(e->Clone());
    return copy;
}

}  // namespace engine
