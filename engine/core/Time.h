#pragma once
// The clocks. Game time is scaled by the time scale; the frame time is the real frame time (capped at
// 1/3 s) times the time scale. Inside FixedUpdate and physics steps, DeltaTime() is the step length and
// GameTime() the step's own time.

#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();             // seconds of game time since start
    static double GameTimeAsDouble();
    static float UnscaledTime();         // seconds of real frame time since start
    static float RealtimeSinceStartup(); // the clock's reading now
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are clamped to 0
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);  // values <= 0 are ignored
    static float FixedTime();
    static bool InFixedTimeStep();
    static int64_t FrameCount();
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
