/*
 * Holds the shared time state and reads real time through the world's clock.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/World.h"

namespace engine {

namespace detail {
TimeState g_time;
}  // namespace detail

float Time::RealtimeSinceStartup() {
    return static_cast<float>(World::Get().clock->Now());
}

double SystemClock::Now() const {
    // Set on the first call, which therefore returns about 0; later readings count from there.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
