/*
 * Shakes a camera transform when a grenade or barrel explodes. The event handlers only set
 * shakeDuration; Update counts it down and moves the transform around originalPos, which OnEnable
 * records. Subscriptions last from OnEnable to OnDisable, one token for each event.
 */
#include "game/combat/CameraShake.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/combat/ExplosiveBarrel.h"
#include "game/combat/ProjectileAddons.h"

// A copy subscribes for itself when it is enabled.
CameraShake::CameraShake(const CameraShake& other)
    : engine::Behaviour(other),
      camTransform(other.camTransform),
      shakeDuration(other.shakeDuration),
      shakeAmount(other.shakeAmount),
      decreaseFactor(other.decreaseFactor),
      originalPos(other.originalPos) {}

void CameraShake::OnEnable() {
    grenadeToken_ = ProjectileAddons::OnExploding.Subscribe([this] { ShakeExplode(); }, this);
    barrelToken_ = ExplosiveBarrel::OnExploding.Subscribe([this] { ShakeExplodeBarrel(); }, this);
    if (engine::Transform* cam = camTransform.Get()) originalPos = cam->LocalPosition();
}

void CameraShake::OnDisable() {
    ProjectileAddons::OnExploding.Unsubscribe(grenadeToken_);
    ExplosiveBarrel::OnExploding.Unsubscribe(barrelToken_);
}

void CameraShake::ShakeExplode() {
    // Assigned, not added: a grenade going off with 4.5 seconds of a barrel shake left cuts it to
    // 3.
    shakeDuration = kGrenadeShakeSeconds;
}

void CameraShake::ShakeExplodeBarrel() {
    shakeDuration = kBarrelShakeSeconds;
}

void CameraShake::Update() {
    engine::Transform* cam = camTransform.Get();
    if (!cam) return;
    if (shakeDuration > 0.0f) {
        // The offset is taken from the rest position and not from the current one, so the jitter
        // can't drift away.
        cam->SetLocalPosition(originalPos + engine::Random::InsideUnitSphere() * shakeAmount);
        // A decreaseFactor of 2 would end a 3 second shake after 1.5 seconds.
        shakeDuration -= engine::Time::DeltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0.0f;
        if (cam->LocalPosition() != originalPos) cam->SetLocalPosition(originalPos);
    }
}
