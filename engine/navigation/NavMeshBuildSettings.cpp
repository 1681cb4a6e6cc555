/*
 * Checks bake settings in a fixed order and reports the first unusable one by field name.
 */
#include "engine/navigation/NavMeshBuildSettings.h"

#include <cmath>

namespace engine {

namespace {
// The finite test matters for infinity, which would pass the comparison alone; NaN fails either
// way.
bool Positive(float v) {
    return std::isfinite(v) && v > 0.0f;
}
bool NonNegative(float v) {
    return std::isfinite(v) && v >= 0.0f;
}
}  // namespace

bool NavMeshBuildSettings::Validate(std::string* why) const {
    const char* bad = nullptr;
    if (!NonNegative(agentRadius))
        bad = "agentRadius";
    else if (!Positive(agentHeight))
        bad = "agentHeight";
    else if (!NonNegative(agentClimb))
        bad = "agentClimb";
    else if (!std::isfinite(agentSlope) || agentSlope < 0.0f || agentSlope >= 90.0f)
        bad = "agentSlope";
    else if (!Positive(cellSize))
        bad = "cellSize";
    else if (!Positive(cellHeight))
        bad = "cellHeight";
    else if (!NonNegative(minRegionArea))
        bad = "minRegionArea";
    // `why` may be null, and it keeps its old text when every value passes.
    if (bad && why) *why = bad;
    return bad == nullptr;
}

}  // namespace engine
