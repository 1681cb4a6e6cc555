#pragma once
// The level's slow motion: on a request through CustomEventManager the global time scale drops to
// slowMotionFactor for slowMotionDuration seconds of game time, the physics step shrinks with it (rag
// dolls and grenades stay smooth) and the listed audio sources are pitched down by the same factor. A
// request while slow motion runs is ignored, not added. The manager puts the time scale and the step back
// when it is destroyed during slow motion, so leaving the level never leaves the game slowed.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class AudioSettings;

class SlowMotionManager : public engine::Behaviour {
public:
    float slowMotionFactor = 0.2f;
    // Seconds of game time.
    float slowMotionDuration = 2.0f;
    bool isSlowMotionActive = false;
    float originalTimeScale = 1.0f;
    engine::Ref<::AudioSettings> audioSettings;

    SlowMotionManager() = default;
    SlowMotionManager(const SlowMotionManager& other);

    void Start() override;
    void OnDestroy() override;

    void StartSlowMotion();
    void ActivateSlowMotion();
    void StopSlowMotion();

private:
    void PitchSounds(float pitch);
    engine::EventToken subscription_;
    float originalFixedDeltaTime_ = 0.02f;
};
