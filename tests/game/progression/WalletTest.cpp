// The wallet: the balance and its labels, the level reward, its doubling by advertisement and its payment.

#include <limits>

#include "ProgressionTest.h"

namespace progressiontest {
namespace {

// Keeps the store in a field so that its labels and buttons stay in reach. The pointer from
// Wallet() belongs to a component of that store and must not be used once store.root is destroyed.
class WalletTest : public ProgressionTest {
protected:
    // Without a balance nothing is written, so the wallet starts from what the folder holds: no
    // record in a fresh test, or the balance an earlier store of the same test saved. With one, a
    // whole new record replaces the old, its other fields at their defaults.
    PlayerCurrancy* Wallet(std::optional<int32_t> balance) {
        if (balance) {
            PlayerData record;
            record.playerCurrancy = *balance;
            StoreRecord(record);
        }
        store = Store();
        return store.wallet.Get();
    }
    GunStore store;
};

TEST_F(WalletTest, AFirstRunCreatesTheRecordAndBothLabelsReadZero) {
    PlayerCurrancy* wallet = Wallet(std::nullopt);
    EXPECT_EQ(wallet->CurrentPlayerMoney(), 0);
    // The test stored nothing itself, so a readable record here was created by the store when it
    // started.
    EXPECT_EQ(StoredPlayer().playerCurrancy, 0);
    EXPECT_TRUE(StoredPlayer().isSoundEnable);
    EXPECT_EQ(TextOf(store.moneyLabel), "0$");
    EXPECT_EQ(TextOf(store.storeMoneyLabel), "0$");
}

TEST_F(WalletTest, ChangesAreSavedAndReportedWithTheNewBalanceAndTheLabelsWaitForTheirRefresh) {
    PlayerCurrancy* wallet = Wallet(200);
    wallet->AddMoney(50);
    EXPECT_EQ(wallet->CurrentPlayerMoney(), 250);
    EXPECT_EQ(StoredPlayer().playerCurrancy, 250);
    ASSERT_FALSE(analytics.Events().empty());
    EXPECT_EQ(analytics.Events().back().name, "currency_gained");
    // The event carries the balance after the change, 200 + 50 = 250, and not the amount of 50
    // that was added.
    EXPECT_EQ(analytics.Events().back().parameterText, "{currency_gained :250}");
    EXPECT_EQ(TextOf(store.moneyLabel), "200$");
    EXPECT_EQ(TextOf(store.storeMoneyLabel), "200$");

    wallet->SubstracteMoney(100);
    EXPECT_EQ(StoredPlayer().playerCurrancy, 150);
    EXPECT_EQ(analytics.Events().back().name, "currency_spent");
    // Spending reports the new balance in the same way: 250 - 100 = 150.
    EXPECT_EQ(analytics.Events().back().parameterText, "{currency_spent :150}");
    wallet->UpdateCurrancyUI();
    EXPECT_EQ(TextOf(store.moneyLabel), "150$");
    EXPECT_EQ(TextOf(store.storeMoneyLabel), "150$");
    // Other fields of the record stay as they were.
    EXPECT_EQ(StoredPlayer().currentGameLevel, 2);
}

TEST_F(WalletTest, KillsFillTheRewardAGrantDoublesItAndItIsPaidOncePerLevel) {
    FakeRewardedAd* ad = InstallRewardedAd();
    PlayerCurrancy* wallet = Wallet(0);
    // The bounties add up in the static reward, 10 + 10 + 15 = 35, and do not touch the balance
    // until GetReward pays them.
    for (int32_t bounty : {10, 10, 15}) Kill(wallet, bounty);
    EXPECT_EQ(PlayerCurrancy::reward, 35);
    EXPECT_EQ(TextOf(store.rewardLabel), "Reward: 35");

    // The advertisement is shown within the call, while the doubling waits and looks at the grant
    // flag in later steps.
    wallet->DoubletheReward();
    EXPECT_EQ(ad->shows, 1);
    engine::Engine::Step();
    EXPECT_EQ(PlayerCurrancy::reward, 35) << "no grant yet";
    ad->granted = true;
    engine::Engine::Step();
    EXPECT_EQ(PlayerCurrancy::reward, 70);
    EXPECT_EQ(TextOf(store.rewardLabel), "Reward: 70");
    EXPECT_FALSE(Shown(store.doubleRewardButton));

    wallet->GetReward();
    EXPECT_EQ(wallet->CurrentPlayerMoney(), 70);
    // A second press, or a press after a further doubling, pays nothing; the label keeps the reward.
    wallet->GetReward();
    // The flag is still set from the first grant, so this doubles at once from 70 to 140; the
    // payment after it is refused because this level's reward has been paid.
    wallet->DoubletheReward();
    wallet->GetReward();
    EXPECT_EQ(wallet->CurrentPlayerMoney(), 70);
    EXPECT_EQ(StoredPlayer().playerCurrancy, 70);
    EXPECT_EQ(PlayerCurrancy::reward, 140);

    // The next scene's wallet starts a new level: reward 0 even though it was never cleared.
    engine::Destroy(store.root);
    engine::Engine::Step();
    // No balance is passed, so the new wallet reads the saved 70. Its start clears both the reward
    // and the paid mark, which lets the bounty of 5 be paid: 70 + 5 = 75.
    PlayerCurrancy* next = Wallet(std::nullopt);
    EXPECT_EQ(PlayerCurrancy::reward, 0);
    Kill(next, 5);
    next->GetReward();
    EXPECT_EQ(next->CurrentPlayerMoney(), 75);
}

// The grant flag is shared and never consumed, as the placements are meant to work.
TEST_F(WalletTest, AStaleGrantDoublesAtOnceAndTwoWaitingDoublingsBothSeeOneGrant) {
    FakeRewardedAd* ad = InstallRewardedAd();
    PlayerCurrancy* wallet = Wallet(0);
    PlayerCurrancy::reward = 30;
    ad->granted = true;
    wallet->DoubletheReward();
    EXPECT_EQ(PlayerCurrancy::reward, 60) << "doubled in the same frame";

    // The flag has to be cleared by hand, otherwise both calls would double at once and nothing
    // would be left waiting.
    ad->granted = false;
    wallet->DoubletheReward();
    wallet->DoubletheReward();
    engine::Engine::Step();
    ad->granted = true;
    engine::Engine::Step();
    // Each waiting doubling works on the reward as it finds it: 60 becomes 120, then 240.
    EXPECT_EQ(PlayerCurrancy::reward, 240);

    // Without the internet no advertisement is shown, but the doubling still waits for the flag.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    const int shows = ad->shows;
    wallet->DoubletheReward();
    EXPECT_EQ(ad->shows, shows);
    // The flag is still set from the step before, so 240 doubles to 480 although no advertisement
    // was shown.
    EXPECT_EQ(PlayerCurrancy::reward, 480);
}

TEST_F(WalletTest, CurrencyForAnAdvertisementPaysOnceThePlacementExistsAndNeedsTheInternet) {
    PlayerCurrancy* wallet = Wallet(0);
    wallet->GetRewardCurrancy(100);
    engine::Engine::Step();
    EXPECT_EQ(wallet->CurrentPlayerMoney(), 0) << "no placement: it keeps waiting";
    FakeRewardedAd* ad = InstallRewardedAd();
    engine::Engine::Step();
    // This payment waits for a placement to exist and does not look at the grant flag, which the
    // test leaves alone.
    EXPECT_EQ(wallet->CurrentPlayerMoney(), 100) << "paid without a grant";

    wallet->GetRewardCurrancy(100);
    EXPECT_EQ(wallet->CurrentPlayerMoney(), 200) << "at once";
    // One show for two payments: the first request found no placement to show, and its later
    // payment does not make up for that.
    EXPECT_EQ(ad->shows, 1);

    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Without the internet the request is dropped: it neither shows nor pays, in the call or in
    // the next step, unlike a doubling, which goes on waiting.
    wallet->GetRewardCurrancy(100);
    engine::Engine::Step();
    EXPECT_EQ(wallet->CurrentPlayerMoney(), 200);
    EXPECT_EQ(ad->shows, 1);
}

TEST_F(WalletTest, AmountsStopAtTheThirtyTwoBitBoundsInsteadOfWrapping) {
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    constexpr int32_t least = std::numeric_limits<int32_t>::min();
    FakeRewardedAd* ad = InstallRewardedAd();
    PlayerCurrancy* wallet = Wallet(most - 10);
    // The sum would be 90 above the largest value, so the balance stops at the bound and that
    // value is what gets saved.
    wallet->AddMoney(100);
    EXPECT_EQ(wallet->CurrentPlayerMoney(), most);
    EXPECT_EQ(StoredPlayer().playerCurrancy, most);
    // Taking away the smallest value means adding 2147483648, which has no 32-bit counterpart; a
    // plain negation would overflow, so the balance has to stay at the upper bound.
    wallet->SubstracteMoney(least);
    EXPECT_EQ(wallet->CurrentPlayerMoney(), most);

    // Chosen so that doubling just passes the bound: 1073741830 * 2 = 2147483660, which is 13
    // above the largest value.
    PlayerCurrancy::reward = most / 2 + 7;
    ad->granted = true;
    wallet->DoubletheReward();
    EXPECT_EQ(PlayerCurrancy::reward, most);
    PlayerCurrancy::AddReward(1);
    EXPECT_EQ(PlayerCurrancy::reward, most);
    // Paying a full reward into a full balance goes through the same limit and leaves the balance
    // where it was.
    wallet->GetReward();
    EXPECT_EQ(wallet->CurrentPlayerMoney(), most);
}

}  // namespace
}  // namespace progressiontest
