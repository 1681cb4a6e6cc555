#pragma once
// Drives a gun's animator: the states "Idle", "Fire" and "Reload" on layer 0. The reload lasts as long as
// the reload clip; its end refills the magazine.

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

class GunController;

class GunAnimator : public engine::Behaviour {
public:
    engine::Ref<::GunController> GunController;
    engine::Ref<engine::Animator> GunAnimatorController;
    std::shared_ptr<const engine::AnimationClip> ReloadAnimation;

    void PlayIdleAnimation();
    void PlayFireAnimation();
    void PlayReloadAnimation();
    // The reload time: the reload clip's length (0 without a clip).
    float ReloadSeconds() const;

private:
    void PlayState(const char* state);
    engine::Routine EndReload();
};
