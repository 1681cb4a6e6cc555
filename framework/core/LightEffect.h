#pragma once
// Drives every light under its object as one effect: Play and Stop switch them on and off, with optional
// fades; a pulse swells intensity, range and colour once or again and again; noise adds a slow flicker.
// Muzzle flashes, the flashlight and lingering fire use it.
//
//   flash->Play(false);   // full intensity from the next frame; a Once pulse then fades it out
//   torch->Stop(true);    // fades out over m_FadeOutTime, then switches the lights off
//
// Play clears a running fade-out and Stop a running fade-in, so a flash played again while it fades, or a
// light stopped while it fades in, ends where it was asked to.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"

namespace Vardex {

class LightEffect : public engine::Behaviour {
public:
    enum class PlayMode { Once = 0, Loop = 1 };

    struct PulseSettings {
        bool Enabled = false;
        PlayMode Mode = PlayMode::Once;
        // Seconds; values below 0.001 count as 0.001.
        float Duration = 0.0f;
        // The colour the pulse blends toward.
        engine::Color Color{0.0f, 0.0f, 0.0f, 0.0f};
        // Relative: 2 triples the intensity at the top of the pulse.
        float IntensityAmplitude = 0.0f;
        float RangeAmplitude = 0.0f;
        // How far the colour blends at the top of the pulse.
        float ColorWeight = 0.0f;
    };

    struct NoiseSettings {
        bool Enabled = false;
        float Intensity = 0.05f;
        float Speed = 1.0f;
    };

    static constexpr float kMinPulseDuration = 0.001f;

    bool m_PlayOnAwake = false;
    float m_Intensity = 1.0f;  // 0 to 5
    float m_Range = 1.0f;      // 0 to 10
    engine::Color m_Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    float m_FadeInTime = 0.5f;   // seconds, 0 to 2
    float m_FadeOutTime = 0.5f;  // seconds, 0 to 2
    PulseSettings m_Pulse;
    NoiseSettings m_Noise;

    float IntensityMultiplier() const noexcept { return m_IntensityMultiplier; }
    void SetIntensityMultiplier(float multiplier) noexcept { m_IntensityMultiplier = multiplier; }
    bool IsPlaying() const noexcept { return m_IsPlaying; }
    // The fade weight applied to the intensity, 0 to 1.
    float Weight() const noexcept { return m_Weight; }
    bool LightsEnabled() const noexcept { return m_LightsEnabled; }

    // Ignored while playing.
    void Play(bool fadeIn);
    void Stop(bool fadeOut);

    void Awake() override;
    void Update() override;

private:
    void EnableLights(bool enable);
    void SetLightsIntensity(float intensity);
    void SetLightsParameters(float intensity, float range, const engine::Color& color);

    float m_IntensityMultiplier = 1.0f;
    bool m_IsPlaying = false;
    bool m_LightsEnabled = false;
    float m_Weight = 0.0f;
    bool m_FadingIn = false;
    bool m_FadingOut = false;
    std::vector<engine::Ref<engine::Light>> m_Lights;
    bool m_PulseActive = false;
    float m_PulseTimer = 0.0f;
};

}  // namespace Vardex
