#pragma once
// Which of the player's guns is in hand: it shows that gun's object and hides the others, hands the
// active GunController to the shot ray, the grenade thrower and the route driver, and remembers the
// choice in the player record's slectedWeopenIndex. The scene starts with the stored gun (even a locked
// one; a stored index that names no gun of the list starts gun 0); a later choice must be unlocked and is
// saved at once.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class GunController;
class GunRayCast;
class ThrowableController;
class PlayerWaypointsManager;
class GunLevelUIManager;
class WeopenSelectionUIManager;

class WeopenSelectionManager : public engine::Behaviour {
public:
    // Every gun, indexed by gun index.
    std::vector<engine::Ref<GunController>> Guns;
    int32_t ActiveGunIndex = 0;
    engine::Ref<GunRayCast> GunRay;
    engine::Ref<::ThrowableController> ThrowableController;
    engine::Ref<::WeopenSelectionUIManager> WeopenSelectionUIManager;
    engine::Ref<PlayerWaypointsManager> playerWaypointManager;
    engine::Ref<GunLevelUIManager> gunLevelUIManager;

    // Takes the stored choice (gun 0 without a record, or when it names no gun) and shows every gun.
    void Awake() override;
    void Start() override;

    // Puts the gun ActiveGunIndex in hand and shows it in the button bar and the upgrade panel.
    void SelectPlayerActiveGun();
    // Puts an unlocked gun in hand and saves the choice; a locked gun or an index with no gun is ignored.
    void SelectActiveGunAtIndex(int32_t index);
    // Hides the gun's object.
    void DisableWeopenAtIndex(int32_t index);

    // The gun at `index`, or null when there is none.
    GunController* GunAt(int32_t index) const;

private:
    void PutInHand(int32_t index);
};
