// Every reward button of the game, pressed on the rewards page with the local ad network: each shows
// the advertisement and pays as it should; with no internet nothing is hidden and nothing is paid.

#include <gmock/gmock.h>

#include <functional>

#include "GameServicesTest.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/combat/GunController.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/ThrowableController.h"
#include "game/progression/GunLevelManager.h"
#include "game/services/AdRewardsPage.h"

namespace servicestest {
namespace {

// Presses the page's buttons by label and judges the result from the page's own game objects. The
// fixture loads the page as the only scene and waits for a rewarded advertisement, so a test body
// starts with one ready. Each Press row runs twice: online its predicate must hold after the
// advertisement, offline Unpaid must still hold. Two more tests follow a doubled reward into the
// wallet and a level change under an interstitial.
struct Press {
    const char* name;
    const char* button;
    // The page's values after the advertisement, watched to the end.
    std::function<bool(const AdRewardsPage&)> paid;
};

class AdRewardsPageTest : public GameServicesTest, public ::testing::WithParamInterface<Press> {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        engine::SceneManager::SetBuildList({{"AdsTest", &AdRewardsPage::BuildScene}});
        engine::SceneManager::LoadSceneImmediate(0);
        page = engine::FindFirstObjectByType<AdRewardsPage>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies use page
        // without a null check.
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(WaitForRewardedAd());
    }
    // Presses the button; true if an advertisement came on the screen.
    bool PressAndWatch(const char* label) {
        engine::Button* button = page->Find(label);
        EXPECT_NE(button, nullptr) << label;
        if (!button) return false;
        EXPECT_TRUE(button->GetGameObject().ActiveInHierarchy()) << label;
        button->Press();
        // Read before any frame is stepped, so only an advertisement opened by the press itself
        // counts as shown.
        const bool shown = Network().IsShowingFullscreen();
        StepUntil([] { return !Network().IsShowingFullscreen(); });
        // Half a second more lets effects that follow the closing arrive; offline it gives a late
        // payment time to show up.
        engine::Engine::StepSeconds(0.5f);
        return shown;
    }

    AdRewardsPage* page = nullptr;
};

bool Unpaid(const AdRewardsPage& p) {
    // Covers the value behind each Press row, so a payment to the wrong place is noticed too.
    return p.store.wallet->CurrentPlayerMoney() == 0 &&
           PlayerCurrancy::reward == AdRewardsPage::kStartReward && p.store.guns[0]->DamageAmount == 10 &&
           p.store.levels[0]->currentGunLevel == 1 && p.store.levels[1]->isLocked &&
           p.health->health == 40.0f && p.health->cangetHearth && p.thrower->totalThrowAmount == 0;
}

TEST_P(AdRewardsPageTest, TheButtonShowsTheAdvertisementAndPays) {
    // Rules out a predicate that already holds before the press, such as damage 20 when the gun
    // starts at 10.
    ASSERT_TRUE(Unpaid(*page));
    EXPECT_TRUE(PressAndWatch(GetParam().button));
    EXPECT_TRUE(GetParam().paid(*page)) << testing::PrintToString(page->Lines());
}

TEST_P(AdRewardsPageTest, WithoutInternetTheButtonStaysAndPaysNothing) {
    // The connection goes only after SetUp has a loaded advertisement, so it is the press that
    // must refuse, not an empty network.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(PressAndWatch(GetParam().button));
    EXPECT_TRUE(Unpaid(*page)) << testing::PrintToString(page->Lines());
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, AdRewardsPageTest,
    ::testing::Values(
        Press{"DoubledReward", "x2 REWARD", [](auto&) { return PlayerCurrancy::reward == 100; }},
        Press{"CurrencyForAd", "+100 FOR AD",
              [](auto& p) { return p.store.wallet->CurrentPlayerMoney() == AdRewardsPage::kCurrencyForAd; }},
        Press{"DoubleDamage", "x2 DAMAGE", [](auto& p) { return p.store.guns[0]->DamageAmount == 20; }},
        Press{"Heal", "HEAL", [](auto& p) { return p.health->health == 100.0f; }},
        Press{"Shield", "SHIELD", [](auto& p) { return !p.health->cangetHearth; }},
        Press{"FreeGrenade", "FREE GRENADE", [](auto& p) { return p.thrower->totalThrowAmount == 1; }},
        Press{"UpgradeForAd", "UPGRADE FOR AD",
              [](auto& p) { return p.store.levels[0]->currentGunLevel == 2; }},
        Press{"UnlockForAd", "UNLOCK FOR AD", [](auto& p) { return !p.store.levels[1]->isLocked; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdRewardsPageTest, ACollectedDoubledRewardReachesTheBalance) {
    PressAndWatch("x2 REWARD");
    PressAndWatch("COLLECT");
    EXPECT_EQ(page->store.wallet->CurrentPlayerMoney(), 2 * AdRewardsPage::kStartReward);
}

TEST_F(AdRewardsPageTest, TheNextLevelShowsAnInterstitialAndTheLevelChangesUnderIt) {
    ASSERT_TRUE(StepUntil([] { return engine::AdMediation::IsInterstitialReady("interstitial-unit"); }));
    // The Ref reads null once the old page is destroyed; the raw page pointer would dangle after
    // the scene change.
    const engine::Ref<AdRewardsPage> before = page;
    // Pressed directly because PressAndWatch would step until the interstitial has closed.
    page->Find("NEXT LEVEL")->Press();
    EXPECT_TRUE(Network().IsShowingFullscreen());
    // Two frames are far shorter than the one-second advertisement, so it still covers the screen
    // when the new page is checked.
    engine::Engine::StepFrames(2);
    EXPECT_EQ(before.Get(), nullptr);
    EXPECT_NE(engine::FindFirstObjectByType<AdRewardsPage>(), nullptr);
    EXPECT_TRUE(Network().IsShowingFullscreen());
}

}  // namespace
}  // namespace servicestest
