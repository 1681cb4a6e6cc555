#pragma once
// Scene-wide looks: the ambient light every lit surface gets, the sky gradient of Skybox cameras and the
// distance fog. One current set, reset to these defaults when the engine shuts down.
//
//   RenderSettings::Current().fog = true;

#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    Color skyColor{0.35f, 0.52f, 0.78f, 1.0f};      // top of the Skybox gradient
    Color horizonColor{0.75f, 0.80f, 0.85f, 1.0f};  // bottom of the Skybox gradient
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;       // exponential modes
    float fogStartDistance = 0.0f;  // linear mode
    float fogEndDistance = 300.0f;  // linear mode

    static RenderSettings& Current();
    static void Reset() { Current() = RenderSettings{}; }
};

}  // namespace engine
