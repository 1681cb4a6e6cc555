#pragma once
// Makes the walk felt: while the player's navigation agent wants to move, the camera holder (the object
// this sits on) bobs up and down and footsteps play one after another, each at a random pitch; when the
// agent stands, the holder settles back to its rest height and the footsteps stop after the current one.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class NavMeshAgent;
}  // namespace engine

class PlayerHeadBoobing : public engine::Behaviour {
public:
    float walkingBobbingSpeed = 14.0f;  // radians of bob phase per second; also the settle rate
    float bobbingAmount = 0.05f;        // metres
    engine::Ref<engine::NavMeshAgent> controller;
    float defaultPosY = 0.0f;  // state: rest height of the holder
    float timer = 0.0f;        // state: bob phase
    engine::Ref<engine::AudioSource> playerSrc;
    std::vector<engine::AudioClipPtr> playerFootStepsSounds;
    bool triggerStepSound = false;  // state: a footstep is playing
    bool isHeadBoobing = true;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void HeadBoobing();
    void TriggerFootstepSound();
    engine::Routine EnableTriggerStep(float duration);

private:
    // The agent wants to move faster than 0.1 m/s along x or z.
    bool IsWalking() const;
};
