/*
 * Turns damage into a single blast: TakeDamage counts Health down and calls Explode, which hides
 * the barrel, hurts what is in range and schedules the object's removal.
 */
#include "game/combat/ExplosiveBarrel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/Explosion.h"

// A copy is a barrel of its own: standing, with its own scratch list.
ExplosiveBarrel::ExplosiveBarrel(const ExplosiveBarrel& other)
    : engine::Behaviour(other),
      Health(other.Health),
      ExplosiveBarrelCollider(other.ExplosiveBarrelCollider),
      ExplosiveBarrelRenderer(other.ExplosiveBarrelRenderer),
      DamageAmount(other.DamageAmount),
      ExplodeRange(other.ExplodeRange),
      ExplodeEffect(other.ExplodeEffect),
      ExplosiveBarrelSrc(other.ExplosiveBarrelSrc),
      ExplodeSound(other.ExplodeSound) {}

void ExplosiveBarrel::TakeDamage(float damage) {
    if (exploded_) return;
    const bool wasStanding = Health > 0.0f;
    Health -= damage;
    // Only the hit that takes Health from above zero to zero or below explodes: from 15, two hits
    // of 10 leave 5, then -5, and the second sets it off.
    if (wasStanding && Health <= 0.0f) Explode();
}

void ExplosiveBarrel::Explode() {
    if (exploded_) return;
    // Set before the blast, so damage coming back from a neighbouring barrel is ignored.
    exploded_ = true;
    if (engine::Collider* collider = ExplosiveBarrelCollider.Get()) collider->SetEnabled(false);
    if (engine::MeshRenderer* renderer = ExplosiveBarrelRenderer.Get()) renderer->SetEnabled(false);
    if (engine::AudioSource* source = ExplosiveBarrelSrc.Get(); source && ExplodeSound)
        source->PlayOneShot(ExplodeSound);
    if (engine::GameObject* effect = ExplodeEffect.Get()) effect->SetActive(true);

    // The list belongs to this barrel, so a neighbour exploding inside the loop fills its own.
    Explosion::Gather(GetTransform().Position(), ExplodeRange, inRange_);
    for (engine::Collider* collider : inRange_) Explosion::Hit(*collider, DamageAmount);

    OnExploding.Raise();
    engine::Destroy(&GetGameObject(), kRemoveAfterSeconds);
}
