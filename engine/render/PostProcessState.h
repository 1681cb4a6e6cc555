#pragma once
// The post-processing effects of one frame, resolved from the active volumes (see PostProcessVolume.h):
// what the renderer's full-screen passes apply. Neutral values mean "no change".

#include "engine/math/Color.h"

namespace engine {

struct PostProcessState {
    bool colorGrading = false;
    float saturation = 0.0f;  // -100..100, already scaled by the volume weight
    float contrast = 0.0f;
    Color colorFilter = Color::white;

    bool depthOfField = false;
    float focusDistance = 10.0f;
    float aperture = 5.6f;
    float strength = 0.0f;  // 0..1, the volume weight

    bool Any() const { return colorGrading || depthOfField; }
};

}  // namespace engine
