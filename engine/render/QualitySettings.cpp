/*
 * Holds the shadow choices in variables private to this code, shared by the whole program and
 * starting at High and 40 metres.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

namespace {
ShadowQuality g_shadows = ShadowQuality::High;
float g_shadowDistance = 40.0f;
}  // namespace

ShadowQuality QualitySettings::Shadows() {
    return g_shadows;
}

void QualitySettings::SetShadows(ShadowQuality quality) {
    g_shadows = quality;
}

float QualitySettings::ShadowDistance() {
    return g_shadowDistance;
}

void QualitySettings::SetShadowDistance(float metres) {
    // A zero or negative distance becomes 1, so 0.25 is stored as 1 and 60 as 60.
    g_shadowDistance = std::max(metres, 1.0f);
}

int QualitySettings::ShadowResolution(ShadowQuality quality) {
    switch (quality) {
        case ShadowQuality::Off:
            return 0;
        case ShadowQuality::Low:
            return 1024;
        case ShadowQuality::High:
            return 2048;
    }
    return 0;
}

}  // namespace engine
