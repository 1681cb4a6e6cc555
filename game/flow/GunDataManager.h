#pragma once
// The root of GunsLevel.json: the upgrade records of the eight guns, indexed by gun index. The gun
// level component fills the defaults when it finds no file and rewrites one gun's record after each
// upgrade, unlock or save.

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/flow/GunData.h"

class GunDataManager {
public:
    static constexpr std::size_t kGunCount = 8;

    // Exactly eight slots; a stored array of any other length is an unreadable file.
    std::array<GunData, kGunCount> guns{};

    // Every slot a new record: all numbers 0, not at max level, new; only gun 0 unlocked.
    void SetupGunsLevel();

    // The record at gunIndex takes the nine values and is no longer new. False (logged, nothing
    // changed) when gunIndex names no slot.
    bool SetGunData(int32_t currentGunLevel, int32_t maxGunLevel, int32_t priceToUpgrade, int32_t gunIndex,
                    float damageAmount, float FireRateTimePerSecond, int32_t ammoCapacity, bool isMaxLevel,
                    bool isLocked);
    // The same as SetGunData; both names are in use.
    bool UpdateGunDataAtIndex(int32_t currentGunLevel, int32_t maxGunLevel, int32_t priceToUpgrade,
                              int32_t gunIndex, float damageAmount, float FireRateTimePerSecond,
                              int32_t ammoCapacity, bool isMaxLevel, bool isLocked);

    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("guns", &GunDataManager::guns));
    }
};
