#pragma once
// One gun's saved upgrade record, an element of GunsLevel.json (see GunDataManager). A plain record;
// its field table fixes the keys and their order in the file.

#include <cstdint>

#include "engine/io/JsonFields.h"

struct GunData {
    int32_t currentGunLevel = 0;
    int32_t maxGunLevel = 0;
    int32_t priceToUpgrade = 0;
    int32_t gunIndex = 0;  // equals the record's place in the array
    float damageAmount = 0.0f;
    float FireRateTimePerSecond = 0.0f;  // seconds between shots
    int32_t ammoCapacity = 0;
    bool isMaxLevel = false;
    bool IsNew = true;  // never filled from the gun's own settings yet
    bool IsLocked = false;

    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("currentGunLevel", &GunData::currentGunLevel),
                                  engine::Field("maxGunLevel", &GunData::maxGunLevel),
                                  engine::Field("priceToUpgrade", &GunData::priceToUpgrade),
                                  engine::Field("gunIndex", &GunData::gunIndex),
                                  engine::Field("damageAmount", &GunData::damageAmount),
                                  engine::Field("FireRateTimePerSecond", &GunData::FireRateTimePerSecond),
                                  engine::Field("ammoCapacity", &GunData::ammoCapacity),
                                  engine::Field("isMaxLevel", &GunData::isMaxLevel),
                                  engine::Field("IsNew", &GunData::IsNew),
                                  engine::Field("IsLocked", &GunData::IsLocked));
    }
};
