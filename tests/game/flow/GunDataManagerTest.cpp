/*
 * Checks a table of eight gun records in three states: freshly built, after SetupGunsLevel, and
 * after a write through SetGunData or UpdateGunDataAtIndex. The gun index given to a write picks
 * the slot and is also stored in the record. Every test builds its own manager, so no state passes
 * from one to the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "game/flow/GunDataManager.h"

namespace {

TEST(GunDataManagerTest, ANewManagerHasEightEmptySlots) {
    const GunDataManager manager;
    ASSERT_EQ(manager.guns.size(), 8u);
    for (const GunData& gun : manager.guns) {
        EXPECT_TRUE(gun.IsNew);
        EXPECT_FALSE(gun.IsLocked);
        EXPECT_EQ(gun.currentGunLevel, 0);
    }
}

TEST(GunDataManagerTest, SetupGunsLevelLocksEveryGunButTheFirst) {
    GunDataManager manager;
    // Slot 5 is changed first so that the loop proves a real reset: defaults left untouched would
    // pass without it.
    manager.guns[5].priceToUpgrade = 70;
    manager.guns[5].IsNew = false;
    manager.SetupGunsLevel();
    for (std::size_t i = 0; i < manager.guns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(manager.guns[i].IsLocked, i != 0);
        EXPECT_TRUE(manager.guns[i].IsNew);
        EXPECT_EQ(manager.guns[i].priceToUpgrade, 0);
        EXPECT_EQ(manager.guns[i].gunIndex, 0);
        EXPECT_FALSE(manager.guns[i].isMaxLevel);
    }
}

using SetOperation = bool (GunDataManager::*)(int32_t, int32_t, int32_t, int32_t, float, float, int32_t, bool,
                                              bool);

TEST(GunDataManagerTest, BothSetOperationsFillOneRecordAndMarkItNotNew) {
    // The two members share one signature, so a pointer to member runs the same expectations
    // against both.
    for (SetOperation set : {&GunDataManager::SetGunData, &GunDataManager::UpdateGunDataAtIndex}) {
        GunDataManager manager;
        manager.SetupGunsLevel();
        // SetupGunsLevel has just locked slot 7, so the final false also shows that a write can
        // unlock a gun.
        ASSERT_TRUE((manager.*set)(2, 6, 300, 7, 12.5f, 0.25f, 30, true, false));
        const GunData& gun = manager.guns[7];
        EXPECT_EQ(gun.currentGunLevel, 2);
        EXPECT_EQ(gun.maxGunLevel, 6);
        EXPECT_EQ(gun.priceToUpgrade, 300);
        EXPECT_EQ(gun.gunIndex, 7);
        EXPECT_EQ(gun.damageAmount, 12.5f);
        EXPECT_EQ(gun.FireRateTimePerSecond, 0.25f);
        EXPECT_EQ(gun.ammoCapacity, 30);
        EXPECT_TRUE(gun.isMaxLevel);
        EXPECT_FALSE(gun.IsLocked);
        EXPECT_FALSE(gun.IsNew);
        for (std::size_t i = 0; i < 7; ++i) EXPECT_TRUE(manager.guns[i].IsNew);
    }
}

TEST(GunDataManagerTest, AGunIndexOutsideTheEightSlotsChangesNothing) {
    engine::LogCapture log;
    for (int32_t index : {-1, 8, 1000}) {
        SCOPED_TRACE(index);
        GunDataManager manager;
        manager.SetupGunsLevel();
        EXPECT_FALSE(manager.SetGunData(1, 1, 1, index, 1.0f, 1.0f, 1, true, false));
        for (const GunData& gun : manager.guns) EXPECT_TRUE(gun.IsNew);
    }
    // The capture outlives the loop, so the three rejected indices add up to three lines.
    EXPECT_EQ(log.Count("names no gun slot"), 3);
}

}  // namespace
