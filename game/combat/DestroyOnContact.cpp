/*
 * Treats every collision alike, since the collision's details are never read.
 */
#include "game/combat/DestroyOnContact.h"

#include "engine/core/Lifetime.h"

void DestroyOnContact::OnCollisionEnter(const engine::Collision&) {
    engine::Destroy(&GetGameObject());
}
