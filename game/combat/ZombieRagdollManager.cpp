/*
 * Switches a set of bones between limp and animated, together with the animator. Start puts the
 * rig in the animated state. Both switches go through SetLimp, which a caller with its own bone
 * list can use without touching the animator.
 */
#include "game/combat/ZombieRagdollManager.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"

void ZombieRagdollManager::SetLimp(std::span<const engine::Ref<engine::Rigidbody>> bones, bool limp) {
    for (const auto& bone : bones) {
        engine::Rigidbody* body = bone.Get();
        // An empty reference is skipped.
        if (!body) continue;
        body->SetUseGravity(limp);
        body->SetIsKinematic(!limp);
    }
}

void ZombieRagdollManager::Start() {
    DeactivateRagdoll();
}

void ZombieRagdollManager::ActivateRagdoll() {
    SetLimp(ragdollRbParts, true);
    if (engine::Animator* animator = zombieAnimator.Get()) animator->SetEnabled(false);
}

void ZombieRagdollManager::DeactivateRagdoll() {
    SetLimp(ragdollRbParts, false);
    if (engine::Animator* animator = zombieAnimator.Get()) animator->SetEnabled(true);
}
