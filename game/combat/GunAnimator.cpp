/*
 * Plays a gun's animator states and times its reload. PlayReloadAnimation raises isReloading on
 * the gun and starts EndReload, which lowers it and calls RestorMagasine once the clip's length
 * has passed.
 */
#include "game/combat/GunAnimator.h"

#include "engine/animation/Animator.h"
#include "game/combat/GunController.h"

void GunAnimator::PlayState(const char* state) {
    if (engine::Animator* animator = GunAnimatorController.Get()) animator->Play(state, 0);
}

void GunAnimator::PlayIdleAnimation() {
    PlayState("Idle");
}

void GunAnimator::PlayFireAnimation() {
    PlayState("Fire");
}

float GunAnimator::ReloadSeconds() const {
    return ReloadAnimation ? ReloadAnimation->Length() : 0.0f;
}

void GunAnimator::PlayReloadAnimation() {
    ::GunController* gun = GunController.Get();
    if (gun) gun->isReloading = true;
    PlayState("Reload");
    StartRoutine(EndReload(), "EndReload");
    // Shots stay blocked by isReloading until the reload ends.
    if (gun) gun->CanFire = true;
}

engine::Routine GunAnimator::EndReload() {
    co_await engine::Seconds{ReloadSeconds()};
    // Looked up again after the wait, because the gun may have been destroyed in the meantime.
    if (::GunController* gun = GunController.Get()) {
        gun->isReloading = false;
        gun->RestorMagasine();
    }
}
