// Gun levels: the records of GunsLevel.json, the upgrade path and its panel, the upgrade and unlock for an
// advertisement, and an upgrade that is paid for exactly once even when the program dies mid-way.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

#include "ProgressionTest.h"
#include "engine/ui/Button.h"

namespace progressiontest {
namespace {

// Prepares save files, builds a gun store over them and presses the panel's buttons, then compares
// the live guns and wallet, the texts and marks on the panel, and the records read back from the
// disk. Whatever a test wants loaded, such as a balance or a gun record, must be stored before
// Store() is called. Destroying the store's root, stepping once and calling Store() again stands
// for a restart of the program. Advertisements are played by a fake whose grant flag the test
// sets, and a grant takes effect during the next engine step.
class GunLevelTest : public ProgressionTest {
protected:
    // Stores a whole new player record, so every field but the money has its default. Call it
    // before Store(), which takes the opening balance from this record.
    void Balance(int32_t money) {
        PlayerData record;
        record.playerCurrancy = money;
        StoreRecord(record);
    }
    // Runs the button's listeners directly, with no touch involved. The check comes first because
    // an unset reference must not be followed.
    void Press(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button.Get());
        button->onClick.Invoke();
    }
    // Usable only once a test has assigned store, since the panel reference is followed without a
    // check.
    GunLevelUIManager& Panel() { return *store.panel.Get(); }
    static int ShownCount(const std::vector<engine::Ref<engine::GameObject>>& marks) {
        return static_cast<int>(
            std::count_if(marks.begin(), marks.end(), [](const auto& m) { return Shown(m); }));
    }
    GunStore store;
};

TEST_F(GunLevelTest, TheFirstGunCreatesTheFileAndEachGunFillsItsOwnRecordOnce) {
    store = Store();
    GunDataManager stored = StoredGuns();
    EXPECT_FALSE(stored.guns[0].IsNew);
    EXPECT_EQ(stored.guns[0].priceToUpgrade, 100);
    EXPECT_FALSE(stored.guns[0].IsLocked);
    EXPECT_FALSE(stored.guns[1].IsNew);
    EXPECT_EQ(stored.guns[1].gunIndex, 1);
    EXPECT_TRUE(stored.guns[1].IsLocked);
    // No gun in the default store uses places 3 to 7, so these records stay new, locked and
    // without a price.
    for (std::size_t i = 3; i < 8; ++i) {
        EXPECT_TRUE(stored.guns[i].IsNew) << i;
        EXPECT_TRUE(stored.guns[i].IsLocked) << i;
        EXPECT_EQ(stored.guns[i].priceToUpgrade, 0) << i;
    }

    // From then on the record is the truth: other settings in the scene no longer matter.
    stored.guns[0].currentGunLevel = 4;
    // What three upgrades give from the defaults: 10 x 1.2 x 1.2 x 1.2 = 17.28 damage, and 10 + 3
    // x 2 = 16 rounds.
    stored.guns[0].damageAmount = 17.28f;
    stored.guns[0].ammoCapacity = 16;
    stored.guns[2].IsLocked = false;
    iotest::WriteBytes(folder / FileHandler::GunsLevelingManagerDataFileName, engine::ToJson(stored));
    // The step lets the destruction finish, so the old guns are gone before new ones load the
    // edited file.
    engine::Destroy(store.root);
    engine::Engine::Step();
    std::vector<GunStoreGun> other = GunStore::DefaultGuns();
    // These settings contradict the file on purpose: if the scene won, the gun would come back at
    // level 1 with damage 99.
    other[0].currentGunLevel = 1;
    other[0].damageAmount = 99.0f;
    store = Store(other);
    EXPECT_EQ(store.levels[0]->currentGunLevel, 4);
    EXPECT_FLOAT_EQ(store.levels[0]->damageAmount, 17.28f);
    // The gun holds whole damage, so the stored 17.28 reaches it as 17.
    EXPECT_EQ(store.guns[0]->DamageAmount, 17);
    EXPECT_EQ(store.guns[0]->BulletCount, 16);
    EXPECT_FALSE(store.levels[2]->isLocked);
    EXPECT_FALSE(store.guns[2]->isLocked) << "the stored lock reaches the gun";
}

// With the default factors, level by level from level 1 (damage 10, 1 s between shots, 10 rounds, 100).
TEST_F(GunLevelTest, ThePaidUpgradePathChargesEachPriceOnceAndShowsEachLevel) {
    Balance(10000);
    store = Store();
    struct Row {
        int32_t level;
        const char* price;
        const char* damage;
        const char* fireRate;
        const char* ammo;
        int stars;
        int bars;
        int32_t gunDamage;
        int32_t balance;
    };
    // Each upgrade doubles the price, multiplies damage by 1.2 and the time between shots by 0.35,
    // and adds 2 rounds. The price in a row is the next one to pay: reaching level 3 costs the 200
    // shown at level 2, so 9900 becomes 9700. At level 5 damage is 20.736, which the panel rounds
    // to 21 while the gun cuts it to 20. Stars are half the level, rounded down, with two bars for
    // each star.
    const Row rows[] = {
        {2, "200$", "12", "0.35S", "12", 1, 2, 12, 9900},  {3, "400$", "14", "0.12S", "14", 1, 2, 14, 9700},
        {4, "800$", "17", "0.04S", "16", 2, 4, 17, 9300},  {5, "1600$", "21", "0.02S", "18", 2, 4, 20, 8500},
        {6, "3200$", "25", "0.01S", "20", 3, 6, 24, 6900},
    };
    GunLevelManager& gun = *store.levels[0].Get();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        Press(Panel().upgradeButton);
        EXPECT_EQ(gun.currentGunLevel, row.level);
        EXPECT_EQ(TextOf(Panel().priceText), row.price);
        EXPECT_EQ(TextOf(Panel().damageValueText), row.damage);
        EXPECT_EQ(TextOf(Panel().fireRateValueText), row.fireRate);
        EXPECT_EQ(TextOf(Panel().ammoValueText), row.ammo);
        EXPECT_EQ(ShownCount(Panel().starts), row.stars);
        EXPECT_EQ(ShownCount(Panel().bars), row.bars);
        EXPECT_EQ(store.guns[0]->DamageAmount, row.gunDamage);
        EXPECT_EQ(store.guns[0]->CurrentBulletCount, static_cast<float>(gun.ammoCapacity)) << "refilled";
        EXPECT_EQ(store.wallet->CurrentPlayerMoney(), row.balance);
        EXPECT_EQ(TextOf(store.storeMoneyLabel), std::to_string(row.balance) + "$");
        EXPECT_EQ(StoredPlayer().playerCurrancy, row.balance);
        // Read back from the disk after each press, so a level held only in memory would not pass.
        EXPECT_EQ(StoredGuns().guns[0].currentGunLevel, row.level);
    }
    EXPECT_TRUE(gun.isMaxLevel);
    EXPECT_TRUE(Shown(Panel().MaxLevelImg));
    EXPECT_FALSE(Shown(Panel().upgradeButtonHolder));
    EXPECT_FALSE(Shown(Panel().upgradeButtonRewardHolder));

    // At the last level a press takes nothing and gives nothing.
    gun.UpgradeGunLevel();
    EXPECT_EQ(gun.currentGunLevel, 6);
    EXPECT_EQ(store.wallet->CurrentPlayerMoney(), 6900);
    EXPECT_TRUE(StoredGuns().guns[0].isMaxLevel);
}

TEST_F(GunLevelTest, AnUpgradeThatIsNotCoveredOrForALockedGunChargesNothing) {
    Balance(150);
    std::vector<GunStoreGun> guns = GunStore::DefaultGuns();
    // Set to 100 so that the money added later covers it, which leaves the lock as the only reason
    // to refuse.
    guns[1].priceToUpgrade = 100;
    store = Store(guns);
    GunLevelManager& first = *store.levels[0].Get();
    Press(Panel().upgradeButton);
    EXPECT_EQ(store.wallet->CurrentPlayerMoney(), 50);
    EXPECT_FALSE(Shown(Panel().upgradeButtonHolder)) << "50 does not cover 200";
    EXPECT_TRUE(Shown(Panel().upgradeButtonRewardHolder));
    // Called on the gun itself, since the paid button is now hidden. The gun must refuse on its
    // own account and not rely on the panel.
    first.UpgradeGunLevel();
    EXPECT_EQ(first.currentGunLevel, 2);
    EXPECT_EQ(store.wallet->CurrentPlayerMoney(), 50);

    store.levels[1]->UpgradeGunLevel();  // locked, though 50 would... not cover 100 either way
    // 50 + 1000 = 1050 now covers the price of 100, so only the lock can stop the next call.
    store.wallet->AddMoney(1000);
    store.levels[1]->UpgradeGunLevel();
    EXPECT_EQ(store.levels[1]->currentGunLevel, 1);
    EXPECT_EQ(store.wallet->CurrentPlayerMoney(), 1050);
}

TEST_F(GunLevelTest, ATapActsOnlyOnTheGunInViewHoweverManyGunsWereShownBefore) {
    Balance(1000);
    std::vector<GunStoreGun> guns = GunStore::DefaultGuns();
    guns[2].isLocked = false;
    store = Store(guns);
    Panel().SetGunLevelDetailAtIndex(0);
    Panel().SetGunLevelDetailAtIndex(1);  // locked: the paid holder is hidden
    Panel().SetGunLevelDetailAtIndex(0);
    Panel().SetGunLevelDetailAtIndex(2);
    // Showing a gun must replace the listener and not add one. With listeners left from earlier
    // views, one tap would also upgrade gun 0.
    EXPECT_EQ(Panel().upgradeButton->onClick.ListenerCount(), 1);
    EXPECT_EQ(Panel().UnlockGunButton->onClick.ListenerCount(), 1);
    EXPECT_EQ(Panel().upgradeRewardButton->onClick.ListenerCount(), 1);
    Press(Panel().upgradeButton);
    EXPECT_EQ(store.levels[0]->currentGunLevel, 1);
    EXPECT_EQ(store.levels[1]->currentGunLevel, 1);
    EXPECT_EQ(store.levels[2]->currentGunLevel, 2);
    // Gun 2 costs 400, so 1000 - 400 = 600 shows that one gun alone was charged.
    EXPECT_EQ(store.wallet->CurrentPlayerMoney(), 600);

    // A gun whose level changes while another is in view takes the paid button with it.
    FakeRewardedAd* ad = InstallRewardedAd();
    // The wait for a grant belongs to gun 0 and goes on while gun 2 is brought into view.
    store.levels[0]->UpgradeGunLevelReward();
    Panel().SetGunLevelDetailAtIndex(2);
    ad->granted = true;
    engine::Engine::Step();
    EXPECT_EQ(store.levels[0]->currentGunLevel, 2);
    EXPECT_EQ(TextOf(Panel().priceText), "200$");
    Press(Panel().upgradeButton);
    EXPECT_EQ(store.levels[0]->currentGunLevel, 3);
    EXPECT_EQ(store.levels[2]->currentGunLevel, 2);
    // Only the 200 for level 3 was paid, as the step to level 2 came from the advertisement: 600 -
    // 200 = 400.
    EXPECT_EQ(store.wallet->CurrentPlayerMoney(), 400);
}

TEST_F(GunLevelTest, LevelMarksChangeOnlyOnTheirOwnLevels) {
    store = Store();
    Panel().ToggleLevelUI(6);
    Panel().ToggleLevelUI(3);  // a gun at level 3 after one at 6 keeps the six bars and three stars
    EXPECT_EQ(ShownCount(Panel().starts), 3);
    EXPECT_EQ(ShownCount(Panel().bars), 6);
    // Level 1 clears every mark, so the marks seen at level 4 below come from that call alone.
    Panel().ToggleLevelUI(1);
    EXPECT_EQ(ShownCount(Panel().starts), 0);
    EXPECT_EQ(ShownCount(Panel().bars), 0);
    Panel().ToggleLevelUI(4);
    EXPECT_EQ(ShownCount(Panel().starts), 2);
    EXPECT_EQ(ShownCount(Panel().bars), 4);
    // Damage is padded to two digits, so 5 reads "05", and 14.4 is rounded to "14".
    EXPECT_EQ(GunLevelUIManager::DamageText(5.0f), "05");
    EXPECT_EQ(GunLevelUIManager::DamageText(14.4f), "14");
}

TEST_F(GunLevelTest, TheUpgradeForAnAdvertisementNeedsTheInternetAndAGrantAndChargesNothing) {
    Balance(0);
    std::vector<GunStoreGun> guns = GunStore::DefaultGuns();
    // With level 2 as the last, a single grant takes the gun to its end, and any further upgrade
    // has to be refused.
    guns[0].maxGunLevel = 2;
    store = Store(guns);
    FakeRewardedAd* ad = InstallRewardedAd();
    EXPECT_TRUE(Shown(Panel().upgradeButtonRewardHolder));
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Press(Panel().upgradeRewardButton);
    // The grant is given although the press was made offline. If that press had started a wait,
    // the gun would go up in this step.
    ad->granted = true;
    engine::Engine::Step();
    EXPECT_EQ(ad->shows, 0);
    EXPECT_EQ(store.levels[0]->currentGunLevel, 1);

    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // Must be taken back before the next press, or the grant left from the offline part would
    // count at once.
    ad->granted = false;
    Press(Panel().upgradeRewardButton);
    Press(Panel().upgradeRewardButton);  // a second wait sees the same grant, and finds the last level
    engine::Engine::Step();
    EXPECT_EQ(store.levels[0]->currentGunLevel, 1);
    ad->granted = true;
    engine::Engine::Step();
    EXPECT_EQ(store.levels[0]->currentGunLevel, 2);
    EXPECT_TRUE(store.levels[0]->isMaxLevel);
    EXPECT_EQ(store.wallet->CurrentPlayerMoney(), 0);
    EXPECT_EQ(StoredGuns().guns[0].currentGunLevel, 2);
    EXPECT_TRUE(Shown(Panel().MaxLevelImg));
}

TEST_F(GunLevelTest, UnlockingForAnAdvertisementSelectsTheGunSavesItAndChargesNothing) {
    Balance(500);
    store = Store();
    FakeRewardedAd* ad = InstallRewardedAd();
    // Gun 1 starts locked, so the panel offers the unlock in place of the paid upgrade.
    Panel().SetGunLevelDetailAtIndex(1);
    EXPECT_TRUE(Shown(Panel().UnlockGunImg));
    EXPECT_FALSE(Shown(Panel().upgradeButtonHolder));
    Press(Panel().UnlockGunButton);
    EXPECT_EQ(ad->shows, 1);
    // A step with the advertisement shown but not granted proves that showing it is not enough to
    // unlock the gun.
    engine::Engine::Step();
    EXPECT_TRUE(store.levels[1]->isLocked) << "no grant yet";
    ad->granted = true;
    engine::Engine::Step();
    EXPECT_FALSE(store.levels[1]->isLocked);
    EXPECT_FALSE(store.guns[1]->isLocked);
    // Unlocking also puts the gun in the player's hand: the selector, the active objects and the
    // saved index must all agree on gun 1.
    EXPECT_EQ(store.selector->ActiveGunIndex, 1);
    EXPECT_TRUE(store.guns[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(store.guns[0]->GetGameObject().ActiveSelf());
    EXPECT_EQ(StoredPlayer().slectedWeopenIndex, 1);
    EXPECT_EQ(StoredPlayer().playerCurrancy, 500);
    EXPECT_FALSE(StoredGuns().guns[1].IsLocked);
    EXPECT_FALSE(Shown(Panel().UnlockGunImg));
    EXPECT_TRUE(Shown(store.buttons[1]->UnlockGunSelectedIcon));
}

TEST_F(GunLevelTest, AGunIndexOutsideTheEightRecordsIsRefusedAndAMisplacedRecordIsTakenByItsPlace) {
    // The values just outside each end of the allowed range, 0 to 7.
    for (int32_t index : {8, -1}) {
        engine::GameObject* go = engine::GameObject::Create("Stray Gun");
        // The object is inactive while the index is set, so the component starts up with that
        // index and not with its default.
        go->SetActive(false);
        go->AddComponent<GunLevelManager>()->gunIndex = index;
        go->SetActive(true);
        EXPECT_TRUE(log.Contains("Gun index " + std::to_string(index) + " of Stray Gun is outside 0 to 7"));
    }
    FileHandler::Flush();
    // A refused gun must not create the file either.
    EXPECT_FALSE(std::filesystem::exists(folder / FileHandler::GunsLevelingManagerDataFileName));

    GunDataManager stored;
    stored.SetupGunsLevel();
    stored.SetGunData(3, 6, 800, 0, 17.0f, 0.04f, 16, false, false);
    // Record 0 is filled for level 3 and then made to name gun 5, so its place and its index
    // disagree. The place wins, because records are looked up by position.
    stored.guns[0].gunIndex = 5;
    iotest::WriteBytes(folder / FileHandler::GunsLevelingManagerDataFileName, engine::ToJson(stored));
    store = Store();
    EXPECT_EQ(store.levels[0]->gunIndex, 0);
    EXPECT_EQ(store.levels[0]->currentGunLevel, 3);
    EXPECT_TRUE(log.Contains("names gun 5; it is taken as gun 0"));
    // The corrected index is saved back, and record 5 stays new because nothing was moved into it.
    EXPECT_EQ(StoredGuns().guns[0].gunIndex, 0);
    EXPECT_TRUE(StoredGuns().guns[5].IsNew);
}

TEST_F(GunLevelTest, AnUnreadableGunsFileIsKeptAsideAndTheGunsStartFromTheirSettings) {
    // Flushing first keeps an earlier save from replacing the bytes written next.
    FileHandler::Flush();
    // JSON that stops in the middle of a value, as a write cut short would leave it.
    iotest::WriteBytes(folder / FileHandler::GunsLevelingManagerDataFileName,
                       "{\"guns\":[{\"currentGunLevel\":");
    store = Store();
    EXPECT_TRUE(std::filesystem::exists(folder / "GunsLevel.json.corrupt"));
    EXPECT_EQ(store.levels[0]->currentGunLevel, 1);
    // A fresh file has taken the old one's place: gun 0 has filled its record and the unused last
    // one is still locked.
    EXPECT_FALSE(StoredGuns().guns[0].IsNew);
    EXPECT_TRUE(StoredGuns().guns[7].IsLocked);
}

TEST_F(GunLevelTest, PricesAndMagazinesStopAtTheThirtyTwoBitBounds) {
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    Balance(most);
    std::vector<GunStoreGun> guns = GunStore::DefaultGuns();
    // 1073741824, which doubles to 2147483648, one more than a 32-bit integer holds. The magazine
    // of 2147483646 plus 2 rounds passes the bound by the same amount. Both must stop at
    // 2147483647 and not wrap to a negative number.
    guns[0].priceToUpgrade = most / 2 + 1;
    guns[0].ammoCapacity = most - 1;
    guns[0].damageAmount = 3.0e9f;
    store = Store(guns);
    EXPECT_EQ(store.guns[0]->DamageAmount, most) << "damage beyond the gun's integer stays at its bound";
    Press(Panel().upgradeButton);
    EXPECT_EQ(store.levels[0]->priceToUpgrade, most);
    EXPECT_EQ(store.levels[0]->ammoCapacity, most);
    // The charge is the price before doubling, so 1073741823 is left.
    EXPECT_EQ(store.wallet->CurrentPlayerMoney(), most - (most / 2 + 1));
    EXPECT_EQ(TextOf(Panel().priceText), std::to_string(most) + "$");
}

// The gun record is written first and the price is charged only once it is on the disk.
TEST_F(GunLevelTest, AGunRecordThatCannotBeSavedLeavesTheGunAtItsLevelAndChargesNothing) {
    Balance(1000);
    store = Store();
    // Earlier saves have to be finished before the fault is set, or one of them could meet it in
    // place of the gun record.
    FileHandler::Flush();
    engine::SafeFile::SetFaultForTesting(engine::WriteStage::Rename);
    Press(Panel().upgradeButton);
    EXPECT_EQ(store.levels[0]->currentGunLevel, 1);
    // Level and price go back together; a gun at level 1 asking 200 would charge the wrong amount
    // next time.
    EXPECT_EQ(store.levels[0]->priceToUpgrade, 100);
    EXPECT_EQ(store.wallet->CurrentPlayerMoney(), 1000);
    EXPECT_EQ(TextOf(Panel().priceText), "100$");
    EXPECT_TRUE(log.Contains("Gun 0 was not upgraded"));
    EXPECT_EQ(StoredPlayer().playerCurrancy, 1000);
    EXPECT_EQ(StoredGuns().guns[0].currentGunLevel, 1);

    // The fault stopped one write only, so the same press now succeeds and takes its 100 once.
    Press(Panel().upgradeButton);
    EXPECT_EQ(StoredGuns().guns[0].currentGunLevel, 2);
    EXPECT_EQ(StoredPlayer().playerCurrancy, 900);
}

TEST_F(GunLevelTest, AProgramKilledBetweenTheGunRecordAndTheChargeKeepsTheUpgradeAndIsNeverChargedTwice) {
    Balance(1000);
    store = Store();
    // Saves are finished before the fork, so parent and child do not both hold the same unfinished
    // work.
    FileHandler::Flush();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child's copy of memory only, so the parent's later upgrades run normally.
        // _exit skips destructors and exit handlers, so nothing is tidied up or saved on the way
        // out. Status 0 means this point was reached, while the 3 below means the press returned
        // without getting here.
        GunLevelManager::onUpgradeStored = [] { ::_exit(0); };  // killed right here
        store.panel->upgradeButton->onClick.Invoke();
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child never stored the upgrade";

    // The disk now holds the upgrade but not the charge: level 2 with the full 1000. A break at
    // this point costs the player nothing.
    EXPECT_EQ(StoredGuns().guns[0].currentGunLevel, 2);
    EXPECT_EQ(StoredGuns().guns[0].priceToUpgrade, 200);
    EXPECT_EQ(StoredPlayer().playerCurrancy, 1000);

    // The program starts again: the gun is at level 2 and the next level costs its own price, once.
    engine::Destroy(store.root);
    // The parent's own guns still stand at level 1 from before the fork, so they must be gone
    // before the new store reads the child's file.
    engine::Engine::Step();
    store = Store();
    EXPECT_EQ(store.levels[0]->currentGunLevel, 2);
    EXPECT_EQ(store.wallet->CurrentPlayerMoney(), 1000);
    Press(Panel().upgradeButton);
    EXPECT_EQ(StoredGuns().guns[0].currentGunLevel, 3);
    // 1000 - 200 = 800: only the step to level 3 is paid, and the 100 missed earlier is not
    // collected afterwards.
    EXPECT_EQ(StoredPlayer().playerCurrancy, 800);
}

}  // namespace
}  // namespace progressiontest
