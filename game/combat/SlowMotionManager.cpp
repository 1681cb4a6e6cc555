#include "game/combat/SlowMotionManager.h"

#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "game/combat/AudioSettings.h"
#include "game/combat/CustomEventManager.h"

namespace {
const bool stopRegistered = engine::Messages::Register<&SlowMotionManager::StopSlowMotion>("StopSlowMotion");
const bool activateRegistered =
    engine::Messages::Register<&SlowMotionManager::ActivateSlowMotion>("ActivateSlowMotion");
}  // namespace

// A copy subscribes for itself when it starts.
SlowMotionManager::SlowMotionManager(const SlowMotionManager& other)
    : engine::Behaviour(other),
      slowMotionFactor(other.slowMotionFactor),
      slowMotionDuration(other.slowMotionDuration),
      audioSettings(other.audioSettings) {}

void SlowMotionManager::Start() {
    subscription_ = CustomEventManager::OnSlowMotionActivated.Subscribe([this] { StartSlowMotion(); }, this);
}

void SlowMotionManager::OnDestroy() {
    CustomEventManager::OnSlowMotionActivated.Unsubscribe(subscription_);
    // The scheduled stop dies with this manager; the time scale and the step are global and would
    // otherwise keep the rest of the run slowed.
    if (isSlowMotionActive) {
        PitchSounds(1.0f);
        isSlowMotionActive = false;
        engine::Time::SetTimeScale(originalTimeScale);
        engine::Time::SetFixedDeltaTime(originalFixedDeltaTime_);
    }
}

void SlowMotionManager::PitchSounds(float pitch) {
    if (::AudioSettings* settings = audioSettings.Get()) settings->SlowMotionAudio(pitch);
}

void SlowMotionManager::StartSlowMotion() {
    if (isSlowMotionActive) return;
    isSlowMotionActive = true;
    originalTimeScale = engine::Time::TimeScale();
    originalFixedDeltaTime_ = engine::Time::FixedDeltaTime();
    engine::Time::SetTimeScale(slowMotionFactor);
    engine::Time::SetFixedDeltaTime(engine::Time::TimeScale() * engine::Time::kDefaultFixedDeltaTime);
    PitchSounds(slowMotionFactor);
    Invoke("StopSlowMotion", slowMotionDuration);
}

void SlowMotionManager::ActivateSlowMotion() {
    if (!isSlowMotionActive) StartSlowMotion();
}

void SlowMotionManager::StopSlowMotion() {
    PitchSounds(1.0f);
    isSlowMotionActive = false;
    engine::Time::SetTimeScale(originalTimeScale);
    // The step as it was before, exactly (dividing the shrunk step by the factor again can miss 0.02 by
    // a rounding step).
    engine::Time::SetFixedDeltaTime(originalFixedDeltaTime_);
}
