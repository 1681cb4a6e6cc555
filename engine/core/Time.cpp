#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/World.h"

namespace engine {

float Time::DeltaTime() {
    const World& w = World::Get();
    return w.inFixedStep ? w.fixedDeltaTime : w.deltaTime;
}
float Time::UnscaledDeltaTime() { return World::Get().unscaledDeltaTime; }
float Time::GameTime() { return static_cast<float>(GameTimeAsDouble()); }
double Time::GameTimeAsDouble() {
    const World& w = World::Get();
    return w.inFixedStep ? w.fixedTime : w.gameTime;
}
float Time::UnscaledTime() { return static_cast<float>(World::Get().unscaledTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(World::Get().clock->Now()); }
float Time::TimeScale() { return World::Get().timeScale; }
void Time::SetTimeScale(float scale) { World::Get().timeScale = scale < 0 ? 0 : scale; }
float Time::FixedDeltaTime() { return World::Get().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) {
    if (step > 0) World::Get().fixedDeltaTime = step;
}
float Time::FixedTime() { return static_cast<float>(World::Get().fixedTime); }
bool Time::InFixedTimeStep() { return World::Get().inFixedStep; }
int64_t Time::FrameCount() { return World::Get().frameCount; }

double SystemClock::Now() const {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
