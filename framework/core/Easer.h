#pragma once
// Drives one eased transition: Advance(deltaTime) moves the linear progress on by deltaTime / Duration
// (clamped to [0, 1]) and returns the eased progress. A Duration of 0 or less jumps to the end at the
// first Advance.

#include "framework/core/EasingOptions.h"
#include "framework/core/Easings.h"

namespace Vardex {

class Easer {
public:
    Easer() : Easer(Easings::Function::Linear, 1.0f) {}
    Easer(Easings::Function function, float duration) : m_Function(function) { SetDuration(duration); }
    explicit Easer(const EasingOptions& options) : Easer(options.Function, options.Duration) {}

    // The eased progress after the last Advance (0 after Reset).
    float InterpolatedValue() const noexcept { return m_InterpolatedValue; }

    Easings::Function Function() const noexcept { return m_Function; }
    void SetFunction(Easings::Function function) noexcept { m_Function = function; }
    float Duration() const noexcept { return m_Duration; }
    void SetDuration(float duration) noexcept;

    void Reset() noexcept {
        m_InterpolatedValue = 0.0f;
        m_Time = 0.0f;
    }
    float Advance(float deltaTime) noexcept;

private:
    float m_InterpolatedValue = 0.0f;
    float m_Time = 0.0f;  // linear progress, 0 to 1
    float m_Duration = 1.0f;
    Easings::Function m_Function = Easings::Function::Linear;
    float m_Speed = 1.0f;  // 1 / duration
};

}  // namespace Vardex
