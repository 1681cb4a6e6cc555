#pragma once
// Switches a zombie's rag doll between animated and limp. Animated: every bone a kinematic body without
// gravity that follows the pose the animator writes. Limp: every bone dynamic with gravity, still held by
// its joints, and the animator off so that physics owns the bones.

#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

class ZombieRagdollManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRbParts;
    engine::Ref<engine::Animator> zombieAnimator;

    void Start() override;

    void ActivateRagdoll();
    void DeactivateRagdoll();

    // The bones alone: limp (dynamic, gravity) or animated (kinematic, no gravity).
    static void SetLimp(std::span<const engine::Ref<engine::Rigidbody>> bones, bool limp);
};
