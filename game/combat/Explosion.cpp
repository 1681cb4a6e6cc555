/*
 * Gather lists the colliders in a blast, and the caller passes each one to Hit, which looks for
 * something damageable behind it.
 */
#include "game/combat/Explosion.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/ExplosiveBarrel.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/ZombieNPC.h"

void Explosion::Gather(const engine::Vector3& center, float radius, std::vector<engine::Collider*>& into) {
    engine::Physics::OverlapSphereNonAlloc(center, radius, into);
}

void Explosion::Hit(engine::Collider& collider, int damage) {
    if (PlayerHealth* player = collider.GetComponentInParent<PlayerHealth>())
        player->TakeDamage(static_cast<float>(damage));
    if (ZombieNPC* zombie = collider.GetComponentInParent<ZombieNPC>())
        if (zombie->isHitable) zombie->GetDamage(damage);
    // This can set off another barrel, whose whole blast then runs before this call returns.
    if (ExplosiveBarrel* barrel = collider.GetComponent<ExplosiveBarrel>())
        barrel->TakeDamage(static_cast<float>(damage));
}
