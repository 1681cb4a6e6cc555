/*
 * The delay is read once, so later changes to DestroyTime do nothing.
 */
#include "game/combat/DestroyEffect.h"

#include "engine/core/Lifetime.h"

void DestroyEffect::Start() {
    engine::Destroy(&GetGameObject(), DestroyTime);
}
