#include "framework/core/Easer.h"

#include "engine/math/Mathf.h"

namespace Vardex {

void Easer::SetDuration(float duration) noexcept {
    m_Duration = duration;
    m_Speed = duration > 0.0f ? 1.0f / duration : engine::Mathf::Infinity;
}

float Easer::Advance(float deltaTime) noexcept {
    // An instant transition: infinite speed times a zero frame time would be NaN.
    if (!(m_Duration > 0.0f))
        m_Time = 1.0f;
    else
        m_Time = engine::Mathf::Clamp01(m_Time + m_Speed * deltaTime);
    m_InterpolatedValue = Easings::Interpolate(m_Time, m_Function);
    return m_InterpolatedValue;
}

}  // namespace Vardex
