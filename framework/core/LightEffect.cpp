/*
 * Computes intensity, range and colour each frame and writes them to the lights collected in
 * Awake. Update works in a fixed order: the pulse scales the base values, noise is added, and the
 * fade weight and intensity multiplier then scale intensity alone. Play and Stop only change
 * state; the lights follow in the next Update.
 */
#include "framework/core/LightEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Vardex {

void LightEffect::Awake() {
    m_Lights.clear();
    for (engine::Light* light : GetComponentsInChildren<engine::Light>(true)) m_Lights.emplace_back(light);
    EnableLights(false);
    m_IntensityMultiplier = 1.0f;
    if (m_PlayOnAwake && !m_IsPlaying) Play(true);
}

void LightEffect::Play(bool fadeIn) {
    if (m_IsPlaying) return;
    m_IsPlaying = true;
    m_PulseActive = true;
    m_PulseTimer = 0.0f;
    m_FadingIn = fadeIn;
    m_FadingOut = false;
    // A fade-in starts from 0 even when it interrupts a fade-out that was still partly lit.
    m_Weight = fadeIn ? 0.0f : 1.0f;
}

void LightEffect::Stop(bool fadeOut) {
    // Cleared at once, even though a fade-out keeps running, so Play is accepted again during the
    // fade.
    m_IsPlaying = false;
    m_PulseActive = false;
    m_FadingIn = false;
    m_FadingOut = fadeOut;
    // Without a fade the lights stay on at intensity 0 until the next Play.
    if (!fadeOut) m_Weight = 0.0f;
}

void LightEffect::Update() {
    const float dt = engine::Time::DeltaTime();
    float intensity = m_Intensity;
    float range = m_Range;
    engine::Color color = m_Color;

    if (m_IsPlaying && m_Pulse.Enabled && m_PulseActive) {
        const float duration = std::max(m_Pulse.Duration, kMinPulseDuration);
        // w rises from 0 to 1 at half the duration and falls back to 0 at the end (the sine runs
        // from -1 to 1 to -1), so a looping pulse repeats without a jump.
        const float w = (std::sin((2.0f * m_PulseTimer / duration - 0.5f) * engine::Mathf::PI) + 1.0f) * 0.5f;
        intensity *= 1.0f + w * m_Pulse.IntensityAmplitude;
        range *= 1.0f + w * m_Pulse.RangeAmplitude;
        color = engine::Color::Lerp(color, m_Pulse.Color, std::clamp(m_Pulse.ColorWeight * w, 0.0f, 1.0f));
        m_PulseTimer += dt;
        if (m_PulseTimer > duration) {
            m_PulseTimer = 0.0f;
            if (m_Pulse.Mode == PlayMode::Once) m_PulseActive = false;
        }
    }

    // A Once pulse plays one swell, then the effect fades away.
    if (m_IsPlaying && !m_PulseActive) Stop(true);

    if (m_LightsEnabled && m_Noise.Enabled) {
        const float n = engine::Mathf::PerlinNoise(engine::Time::GameTime() * m_Noise.Speed, 0.0f);
        // Scaled by the base intensity, not the pulsed one, so the flicker does not grow with the
        // swell.
        intensity += m_Intensity * n * m_Noise.Intensity;
        range += m_Range * n * m_Noise.Intensity;
    }

    if (m_FadingIn) {
        // With a fade time of 0.5 s, a frame of 0.1 s adds 0.2; a time of 0 finishes at once
        // instead of dividing by it.
        m_Weight = m_FadeInTime > 0.0f ? std::min(m_Weight + dt / m_FadeInTime, 1.0f) : 1.0f;
        if (m_Weight >= 1.0f) m_FadingIn = false;
    } else if (m_FadingOut) {
        m_Weight = m_FadeOutTime > 0.0f ? std::max(m_Weight - dt / m_FadeOutTime, 0.0f) : 0.0f;
        if (m_Weight <= 0.0f) {
            EnableLights(false);
            // Needed here because neither branch below runs once the lights are off and the effect
            // is not playing.
            SetLightsIntensity(0.0f);
            m_FadingOut = false;
        }
    }

    if (m_LightsEnabled) {
        SetLightsParameters(m_IntensityMultiplier * intensity * m_Weight, range, color);
    } else if (m_IsPlaying) {
        EnableLights(true);
        SetLightsParameters(m_IntensityMultiplier * intensity * m_Weight, range, color);
    }
}

void LightEffect::EnableLights(bool enable) {
    m_LightsEnabled = enable;
    for (const engine::Ref<engine::Light>& light : m_Lights)
        if (engine::Light* l = light.Get()) l->SetEnabled(enable);
}

void LightEffect::SetLightsIntensity(float intensity) {
    for (const engine::Ref<engine::Light>& light : m_Lights)
        if (engine::Light* l = light.Get()) l->intensity = intensity;
}

void LightEffect::SetLightsParameters(float intensity, float range, const engine::Color& color) {
    for (const engine::Ref<engine::Light>& light : m_Lights) {
        if (engine::Light* l = light.Get()) {
            l->intensity = intensity;
            l->range = range;
            l->color = color;
        }
    }
}

}  // namespace Vardex
