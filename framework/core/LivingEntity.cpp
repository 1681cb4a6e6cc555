/*
 * Fills Hitboxes before calling OnEntityStart on the creature's components, so that those calls
 * can already use the list.
 */
#include "framework/core/LivingEntity.h"

#include "engine/core/GameObject.h"
#include "framework/core/Hitbox.h"
#include "framework/core/LivingEntityComponent.h"

namespace Vardex {

void LivingEntity::Start() {
    Hitboxes.clear();
    for (Hitbox* hitbox : GetComponentsInChildren<Hitbox>()) Hitboxes.emplace_back(hitbox);
    for (LivingEntityComponent* component : GetComponentsInChildren<LivingEntityComponent>(true))
        component->OnEntityStart();
}

}  // namespace Vardex
