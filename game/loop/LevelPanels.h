#pragma once
// The panels of a level scene beyond what the route and the combat kit build, laid out for a phone held
// sideways (1280 x 720 reference, scaled to the screen), and every binding the scene owes its buttons:
// - start panel: START (the route's start tap), STORE (the gun store view), SETTINGS;
// - in-game HUD: balance, the grenade button with its count, cool-down and the free grenade for an
//   advertisement once the stock is out, double damage, shield and heal for an advertisement, the shield
//   state on the health bar, and the keys G (grenade) and Esc (settings);
// - settings: sound and vibration switches with their on and off marks, the look sensitivity;
// - end panel: the reward, DOUBLE REWARD (rewarded advertisement), CLAIM, STORE, NEXT LEVEL (which claims
//   an unclaimed reward first), RESTART, and the progress towards the next locked gun;
// - the gun store view (StoreView): balance, the upgrade panel (price, damage, fire rate, ammo, stars and
//   bars, max-level and locked marks, unlock), the selection bar of the eight guns with their lock marks.

#include "game/levels/LevelScene.h"

class LevelPanels {
public:
    // Seconds of the boosts the HUD buttons give for an advertisement.
    static constexpr float kDoubleDamageSeconds = 20.0f;
    static constexpr float kShieldSeconds = 10.0f;
    // The first upgrade of a gun whose content gives no price.
    static constexpr int32_t kBaseUpgradePrice = 100;

    static void Fit(const LevelSceneParts& level);
};
