#pragma once
// A weighted list of pickup templates: the loot a destroyed crate or a dead creature leaves behind.
//
//   ItemPickupRandomList loot;  loot.m_Items = {bandageTemplate, roundsTemplate};  loot.m_Probabilities =
//   {30, 70}; if (ItemPickup* chosen = loot.GetRandomItem().Get()) engine::Instantiate(chosen, position,
//   rotation);

#include "engine/core/Object.h"
#include "framework/core/ProbabilityList.h"
#include "framework/items/ItemPickup.h"

namespace Vardex {

using ItemPickupRandomList = ProbabilityList<engine::Ref<ItemPickup>>;

}  // namespace Vardex
