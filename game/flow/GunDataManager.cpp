/*
 * Edits the gun records in memory only; reading and writing the file is left to the caller.
 * SetupGunsLevel resets the whole array, while the two setters overwrite one record after checking
 * its index.
 */
#include "game/flow/GunDataManager.h"

#include <string>

#include "engine/core/Debug.h"

void GunDataManager::SetupGunsLevel() {
    for (std::size_t i = 0; i < guns.size(); ++i) {
        // A fresh record has gunIndex 0 in every slot; the slot's own number arrives with its
        // first SetGunData.
        guns[i] = GunData{};
        guns[i].IsLocked = i != 0;
    }
}

bool GunDataManager::SetGunData(int32_t currentGunLevel, int32_t maxGunLevel, int32_t priceToUpgrade,
                                int32_t gunIndex, float damageAmount, float FireRateTimePerSecond,
                                int32_t ammoCapacity, bool isMaxLevel, bool isLocked) {
    // With eight slots, 0 to 7 pass and -1 and 8 are refused. The sign is tested before the cast,
    // which would turn -1 into a huge unsigned number.
    if (gunIndex < 0 || static_cast<std::size_t>(gunIndex) >= guns.size()) {
        engine::Debug::LogError("Gun index " + std::to_string(gunIndex) +
                                " names no gun slot; its level record was not changed");
        return false;
    }
    GunData& gun = guns[static_cast<std::size_t>(gunIndex)];
    gun.currentGunLevel = currentGunLevel;
    gun.maxGunLevel = maxGunLevel;
    gun.priceToUpgrade = priceToUpgrade;
    gun.gunIndex = gunIndex;
    gun.damageAmount = damageAmount;
    gun.FireRateTimePerSecond = FireRateTimePerSecond;
    gun.ammoCapacity = ammoCapacity;
    gun.isMaxLevel = isMaxLevel;
    gun.IsLocked = isLocked;
    gun.IsNew = false;
    return true;
}

bool GunDataManager::UpdateGunDataAtIndex(int32_t currentGunLevel, int32_t maxGunLevel,
                                          int32_t priceToUpgrade, int32_t gunIndex, float damageAmount,
                                          float FireRateTimePerSecond, int32_t ammoCapacity, bool isMaxLevel,
                                          bool isLocked) {
    return SetGunData(currentGunLevel, maxGunLevel, priceToUpgrade, gunIndex, damageAmount,
                      FireRateTimePerSecond, ammoCapacity, isMaxLevel, isLocked);
}
