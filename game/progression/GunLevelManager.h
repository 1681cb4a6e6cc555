#pragma once
// One gun's upgrade level: its damage, seconds between shots and magazine size at that level, the price
// of the next level, whether it is at its last level and whether it is still locked. It keeps them in the
// gun's record of GunsLevel.json (filled from the scene settings the first time, the truth from then on),
// applies them to its GunController, and performs the upgrades (paid, or for a rewarded advertisement)
// and the unlock (for a rewarded advertisement).
//
// A paid upgrade is refused, charging nothing, when the gun is locked or at its last level or the wallet
// does not cover the price. Otherwise the new level is written to GunsLevel.json and waited for until it
// is on the disk, and only then is the price charged (PlayerData.json): a program killed between the two
// writes keeps the upgrade and has charged nothing, and a level is never paid for twice. When the gun
// record cannot be saved, the gun stays at its level and nothing is charged.
//
// The waits for the advertisement's grant use the shared grant flag, which is never consumed: a waiting
// routine completes on the next granted advertisement, whoever asked for it.
//
// The gun index (0 to 7) names its record, its place in the panel's list and in the selector's guns; a
// component with any other index is refused when it is created (logged) and never reads or writes the file.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/flow/GunData.h"

namespace engine {
struct Sprite;
}

class GunController;
class GunLevelUIManager;
class PlayerCurrancy;
class WeopenSelectionManager;
class WeopenSelectButton;

class GunLevelManager : public engine::Behaviour {
public:
    int32_t currentGunLevel = 0;
    int32_t maxGunLevel = 0;
    int32_t priceToUpgrade = 0;
    int32_t gunIndex = 0;
    float damageAmount = 0.0f;
    float FireRateTimePerSecond = 0.0f;  // seconds between shots
    int32_t ammoCapacity = 0;
    std::shared_ptr<engine::Sprite> gunSprite;
    engine::Ref<GunController> gun;
    engine::Ref<GunLevelUIManager> gunLevelUIManager;
    engine::Ref<PlayerCurrancy> playerCurrancy;
    engine::Ref<::WeopenSelectionManager> WeopenSelectionManager;
    engine::Ref<::WeopenSelectButton> WeopenSelectButton;
    float upgradeDamageMultiplier = 1.2f;
    float upgradeFireRateSpeedMultiplier = 0.35f;
    int32_t upgradeAmmoMultiplier = 2;  // rounds added per level
    bool isMaxLevel = false;
    bool isLocked = false;

    // Called, when set, once an upgrade's record is on the disk and before its price is charged: the
    // place where a crash test stops the program.
    static inline void (*onUpgradeStored)() = nullptr;

    // Loads the record, or creates GunsLevel.json with the eight default records and this gun's own.
    void Awake() override;
    // Applies the level to the gun.
    void Start() override;

    void SetGunLevelUIDetail();
    void UpgradeGunLevel();
    void UpgradeGunLevelReward();
    void UnlockGun();
    // Reads this gun's record: fills it from the settings while it is new, else takes its values.
    void SetupGun();
    // Writes this gun's values into its record and the lock into the gun. False when it was not saved.
    bool SaveData();

    // Whether `index` names one of the eight records.
    static bool IsGunIndex(int32_t index);
    // The nine values as a record (not new).
    GunData Record() const;

private:
    void Take(const GunData& record);
    void ApplyLevel() const;
    void ShowInPanel();
    // The level step; a paid one charges `price` only once the new level is on the disk.
    bool StepLevel(std::optional<int32_t> price);
    engine::Routine UpgradeWhenGranted();
    engine::Routine UnlockWhenGranted();

    bool indexValid_ = false;
};
