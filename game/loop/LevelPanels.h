#pragma once
// The panels of a level scene beyond what the route and the combat kit build, laid out for a phone held
// sideways (1280 x 720 reference, scaled to the screen), and every binding the scene owes its buttons:
// - start panel: START (the route's start tap), STORE (the gun store view), SETTINGS;
// - in-game HUD: balance, the grenade count over the grenade button and its cool-down, the double-damage
//   mark, the shield state on the health bar, and the keys G (grenade) and Esc (settings); the level module
//   places the grenade button and the advertisement buttons (heal, shield, double damage, free grenade);
// - settings: sound and vibration switches with their on and off marks, the look sensitivity;
// - end panel: the reward, CLAIM, STORE and the progress towards the next locked gun, laid out with the
//   level's double reward (advertisement), NEXT LEVEL (which pays an unclaimed reward) and RESTART;
// - the gun store view (StoreView): balance, the upgrade panel (price, damage, fire rate, ammo, stars and
//   bars, max-level and locked marks, unlock), the selection bar of the eight guns with their lock marks.

#include "game/levels/LevelScene.h"

class LevelPanels {
public:
    // The first upgrade of a gun whose content gives no price.
    static constexpr int32_t kBaseUpgradePrice = 100;

    static void Fit(const LevelSceneParts& level);
};
