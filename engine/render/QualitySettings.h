#pragma once
// The player's picture-quality choices, which outlive scenes (the game saves them with its settings and
// applies them at boot). Shadows: Off draws none; Low takes a 1024-texel map read with one filtered tap
// (hard-ish edges, cheap on phones); High takes a 2048-texel map read with nine filtered taps (soft edges).
// Shadows reach `ShadowDistance()` metres from the eye and fade out over the last tenth.
//
//   QualitySettings::SetShadows(ShadowQuality::Low);

namespace engine {

enum class ShadowQuality { Off, Low, High };

class QualitySettings {
public:
    static ShadowQuality Shadows();
    static void SetShadows(ShadowQuality quality);
    static float ShadowDistance();
    // Clamped to at least 1 m.
    static void SetShadowDistance(float metres);
    // The shadow map's size in texels for a quality (0 for Off).
    static int ShadowResolution(ShadowQuality quality);
};

}  // namespace engine
