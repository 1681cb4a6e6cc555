#pragma once
// The clocks. Game time is scaled by the time scale; the frame time is the real frame time (capped at
// 1/3 s) times the time scale. Inside FixedUpdate and physics steps, DeltaTime() is the step length and
// GameTime() the step's own time.

#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double gameTime = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    bool inFixedStep = false;
    int64_t frameCount = 0;
};
extern TimeState g_time;
}  // namespace detail

class Time {
public:
    static float DeltaTime() {
        return detail::g_time.inFixedStep ? detail::g_time.fixedDeltaTime : detail::g_time.deltaTime;
    }
    static float UnscaledDeltaTime() { return detail::g_time.unscaledDeltaTime; }
    // Seconds of game time since start.
    static float GameTime() { return static_cast<float>(GameTimeAsDouble()); }
    static double GameTimeAsDouble() {
        return detail::g_time.inFixedStep ? detail::g_time.fixedTime : detail::g_time.gameTime;
    }
    // Seconds of real frame time since start.
    static float UnscaledTime() { return static_cast<float>(detail::g_time.unscaledTime); }
    // The clock's reading now.
    static float RealtimeSinceStartup();
    static float TimeScale() { return detail::g_time.timeScale; }
    // Negative values are clamped to 0.
    static void SetTimeScale(float scale) { detail::g_time.timeScale = scale < 0 ? 0 : scale; }
    static float FixedDeltaTime() { return detail::g_time.fixedDeltaTime; }
    // Values <= 0 are ignored.
    static void SetFixedDeltaTime(float step) {
        if (step > 0) detail::g_time.fixedDeltaTime = step;
    }
    static float FixedTime() { return static_cast<float>(detail::g_time.fixedTime); }
    static bool InFixedTimeStep() { return detail::g_time.inFixedStep; }
    static int64_t FrameCount() { return detail::g_time.frameCount; }
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
};

// The source of real time for the frame loop.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;  // seconds
};

class SystemClock final : public Clock {
public:
    double Now() const override;
};

// A clock that moves only when told: tests and headless runs step exact frame times.
class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_ = 0.0;
};

}  // namespace engine
