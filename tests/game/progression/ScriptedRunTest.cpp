// A scripted run of the store without a window: the first run of the program plays it and ends, a second
// run starts from what the first left on the disk.

#include <sys/wait.h>
#include <unistd.h>

#include "ProgressionTest.h"
#include "engine/ui/Button.h"

namespace progressiontest {
namespace {

class ScriptedRunTest : public ProgressionTest {
protected:
    static std::vector<GunStoreGun> Guns() {
        std::vector<GunStoreGun> guns = GunStore::DefaultGuns();
        guns[0].priceToUpgrade = 50;
        return guns;
    }

    // The first run; returns 0, or the number of the step that went wrong.
    int FirstRun() {
        FakeRewardedAd* ad = InstallRewardedAd();
        GunStore store = Store(Guns());
        PlayerCurrancy* wallet = store.wallet.Get();
        for (int32_t bounty : {10, 10, 15}) Kill(wallet, bounty);
        if (PlayerCurrancy::reward != 35 || TextOf(store.rewardLabel) != "Reward: 35") return 1;

        wallet->DoubletheReward();
        engine::Engine::Step();
        ad->granted = true;
        engine::Engine::Step();
        if (PlayerCurrancy::reward != 70 || Shown(store.doubleRewardButton)) return 2;
        wallet->GetReward();
        wallet->GetReward();
        if (wallet->CurrentPlayerMoney() != 70) return 3;

        ad->granted = false;
        store.panel->upgradeButton->onClick.Invoke();
        if (store.levels[0]->currentGunLevel != 2 || wallet->CurrentPlayerMoney() != 20) return 4;

        store.panel->SetGunLevelDetailAtIndex(1);
        store.panel->UnlockGunButton->onClick.Invoke();
        engine::Engine::Step();
        if (!store.levels[1]->isLocked) return 5;
        ad->granted = true;
        engine::Engine::Step();
        if (store.levels[1]->isLocked || store.selector->ActiveGunIndex != 1) return 6;

        store.sound->DisableSound();
        for (const auto& source : store.sources)
            if (!source->mute) return 7;
        return FileHandler::Flush() ? 0 : 8;
    }
};

TEST_F(ScriptedRunTest, RewardUpgradeUnlockAndSoundSurviveARestartOfTheProgram) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(FirstRun());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the first run went wrong at that step";

    // The second run of the program.
    GunStore store = Store(Guns());
    EXPECT_EQ(store.wallet->CurrentPlayerMoney(), 20) << "70 paid once, 50 charged once";
    EXPECT_EQ(TextOf(store.storeMoneyLabel), "20$");
    EXPECT_EQ(PlayerCurrancy::reward, 0);
    EXPECT_EQ(store.levels[0]->currentGunLevel, 2);
    EXPECT_FLOAT_EQ(store.levels[0]->damageAmount, 12.0f);
    EXPECT_FALSE(store.levels[1]->isLocked);
    EXPECT_FALSE(store.guns[1]->isLocked);
    EXPECT_EQ(store.selector->ActiveGunIndex, 1);
    EXPECT_TRUE(store.guns[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(store.guns[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Shown(store.buttons[1]->UnlockGunSelectedIcon));
    for (const auto& source : store.sources) EXPECT_TRUE(source->mute);
    EXPECT_TRUE(Shown(store.sound->audioDisableUI));
    EXPECT_FALSE(Shown(store.sound->audioEnableUI));
    EXPECT_TRUE(store.levels[2]->isLocked);

    // The hidden gun takes its level when it is first shown.
    store.selector->SelectActiveGunAtIndex(0);
    engine::Engine::Step();
    EXPECT_EQ(store.guns[0]->DamageAmount, 12);
}

}  // namespace
}  // namespace progressiontest
