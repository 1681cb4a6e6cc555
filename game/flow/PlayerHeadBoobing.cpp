/*
 * Moves the camera holder along a sine wave while the agent wants to move, and plays footsteps one
 * at a time. Update handles the sound and FixedUpdate the bob; both ask IsWalking, but they share
 * no other state. Start must store the rest height first, since the bob is measured from it.
 */
#include "game/flow/PlayerHeadBoobing.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"

namespace {
constexpr float kWalkingSpeed = 0.1f;  // m/s along x or z
constexpr float kMinStepPitch = 0.85f;
constexpr float kMaxStepPitch = 1.2f;
}  // namespace

void PlayerHeadBoobing::Start() {
    defaultPosY = GetTransform().LocalPosition().y;
}

void PlayerHeadBoobing::Update() {
    TriggerFootstepSound();
}

void PlayerHeadBoobing::FixedUpdate() {
    if (isHeadBoobing) HeadBoobing();
}

bool PlayerHeadBoobing::IsWalking() const {
    if (!controller) return false;
    const engine::Vector3 velocity = controller->DesiredVelocity();
    // Each axis is tested alone: 0.08 along both x and z counts as standing.
    return std::fabs(velocity.x) > kWalkingSpeed || std::fabs(velocity.z) > kWalkingSpeed;
}

void PlayerHeadBoobing::HeadBoobing() {
    engine::Transform& holder = GetTransform();
    engine::Vector3 local = holder.LocalPosition();
    if (IsWalking()) {
        timer += engine::Time::DeltaTime() * walkingBobbingSpeed;
        local.y = defaultPosY + std::sin(timer) * bobbingAmount;
    } else {
        // The next walk then starts at sin(0) = 0, the rest height.
        timer = 0.0f;
        // A step of 0.02 s at rate 14 covers 28% of the remaining height; the clamp keeps a long
        // step from overshooting.
        local.y = engine::Mathf::Lerp(
            local.y, defaultPosY, engine::Mathf::Clamp01(engine::Time::DeltaTime() * walkingBobbingSpeed));
    }
    holder.SetLocalPosition(local);
}

void PlayerHeadBoobing::TriggerFootstepSound() {
    if (triggerStepSound || !IsWalking() || playerFootStepsSounds.empty()) return;
    engine::AudioSource* source = playerSrc.Get();
    if (source == nullptr) return;
    source->SetPitch(engine::Random::Range(kMinStepPitch, kMaxStepPitch));
    const engine::AudioClipPtr& clip = playerFootStepsSounds[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(playerFootStepsSounds.size())))];
    // With an empty slot the flag stays clear, so the next frame draws again.
    if (!clip) return;
    source->PlayOneShot(clip);
    triggerStepSound = true;
    StartRoutine(EnableTriggerStep(clip->Length()), "EnableTriggerStep");
}

engine::Routine PlayerHeadBoobing::EnableTriggerStep(float duration) {
    co_await engine::Seconds{duration};
    triggerStepSound = false;
}
