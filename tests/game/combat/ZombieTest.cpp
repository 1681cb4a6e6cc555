// The zombie: hits and death, the emergence, the pain sound, and the marker it carries on the screen.

#include "CombatTest.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/combat/CombatArena.h"
#include "game/combat/WaypointIndicator.h"

namespace combattest {
namespace {

// Each case builds its own targets; MakeTarget takes the starting health first and the bounty
// second.
class ZombieTest : public CombatTest {};

TEST_F(ZombieTest, TheFourthHitOfThirtyKillsAHundredAndTheLabelShowsEveryBountySoFar) {
    auto* wallet = engine::GameObject::Create("Wallet")->AddComponent<PlayerCurrancy>();
    wallet->playerRewardText = engine::UiFactory::CreateText("Reward", nullptr, "");
    // One hit of 30 kills this zombie of health 10, so its bounty of 15 is on the label before the
    // second zombie is hit. The second one pays 20, which gives "Reward: 35"; if the hit after its
    // death paid again, the label would read 55.
    ZombieNPC* first = MakeTarget(10, 15);
    first->playerCurrancy = wallet;
    first->GetDamage(30);
    ZombieNPC* zombie = MakeTarget(100, 20);
    zombie->playerCurrancy = wallet;
    // Three hits take 90 and leave 10, so only the fourth may kill.
    for (int hit = 1; hit <= 3; ++hit) zombie->GetDamage(30);
    EXPECT_FALSE(zombie->IsDead);
    zombie->GetDamage(30);
    EXPECT_TRUE(zombie->IsDead);
    zombie->GetDamage(30);  // a dead zombie dies once
    EXPECT_EQ(wallet->playerRewardText->GetText(), "Reward: 35");
}

TEST_F(ZombieTest, AZombieClimbingOutIsNotHitUntilItChasesAndThePainSoundPlaysOncePerBurst) {
    CombatArenaSettings settings;
    settings.zombies = 1;
    settings.barrels.clear();
    CombatArena* arena = CombatArena::Build(settings);
    ZombieNPC* zombie = arena->zombies[0].Get();
    arena->LookAt({0.0f, 50.0f, 1.0f});  // the sky: the gun stays quiet
    engine::Engine::StepSeconds(1.0f);
    // One second in, the zombie is still climbing out, so this hit must leave the full 100.
    zombie->GetDamage(30);
    EXPECT_EQ(zombie->ZombieHealth, 100);
    // By now 3.5 seconds have passed since the arena was built, enough for the climb to end and
    // the chase to start.
    engine::Engine::StepSeconds(2.5f);
    ASSERT_TRUE(zombie->isHitable);
    EXPECT_TRUE(zombie->isPatrolToPlayer);
    zombie->GetDamage(10);
    EXPECT_EQ(zombie->ZombieSrc->clip, zombie->DamageSound);
    EXPECT_TRUE(zombie->ZombieSrc->IsPlaying());
    EXPECT_FALSE(zombie->playDamageSound);  // the rest of the burst stays quiet
    zombie->GetDamage(10);
    EXPECT_FALSE(zombie->playDamageSound);
    // The wait follows the clip's own length plus a small margin, so it still holds if the sound
    // is replaced by a longer or shorter one.
    engine::Engine::StepSeconds(zombie->DamageSound->Length() + 0.1f);
    EXPECT_TRUE(zombie->playDamageSound);  // the reaction has ended: the next hit may cry out again
    EXPECT_EQ(zombie->ZombieSrc->clip, zombie->IdleSound);
}

TEST_F(ZombieTest, TheMarkerSitsOverTheHeadOnScreenAndAtTheEdgeTowardAZombieOutOfView) {
    const engine::Vector2 screen{1280.0f, 720.0f};
    struct Case {
        const char* what;
        engine::Vector3 point;
        bool onScreen;
        engine::Vector2 position;
        // The defaults set no band, so a case without them is limited by the screen margin alone.
        float lowest = 0.0f;
        float highest = INFINITY;
    };
    // With a margin of 28 on a 1280 by 720 screen the edges lie at x 28 and 1252 and y 28 and 692.
    // The marker goes where the line from the centre (640, 360) to the point meets an edge; a
    // negative z mirrors that direction. For (-2000, 100) the line meets the left edge at about y
    // 300, which the band lifts to 324. A point in view ignores the band.
    const Case cases[] = {
        {"in view", {400.0f, 300.0f, 5.0f}, true, {400.0f, 300.0f}},
        {"far right", {3000.0f, 360.0f, 5.0f}, false, {1252.0f, 360.0f}},
        {"above", {640.0f, 2000.0f, 5.0f}, false, {640.0f, 692.0f}},
        {"behind, to the left: shown on the right", {300.0f, 360.0f, -5.0f}, false, {1252.0f, 360.0f}},
        {"left and low: held above the buttons' band",
         {-2000.0f, 100.0f, 5.0f},
         false,
         {28.0f, 324.0f},
         324.0f},
        {"in view low down: where it is", {100.0f, 100.0f, 5.0f}, true, {100.0f, 100.0f}, 324.0f},
        {"above, a little left: at the left edge below the top buttons",
         {600.0f, 2000.0f, 5.0f},
         false,
         {28.0f, 630.0f},
         324.0f,
         630.0f},
        {"behind: at the side above the bottom buttons",
         {700.0f, 500.0f, -5.0f},
         false,
         {28.0f, 324.0f},
         324.0f,
         630.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WaypointIndicator::Placement p =
            WaypointIndicator::Place(c.point, screen, 28.0f, c.lowest, c.highest);
        EXPECT_EQ(p.onScreen, c.onScreen);
        EXPECT_NEAR(p.position.x, c.position.x, 0.5f);
        EXPECT_NEAR(p.position.y, c.position.y, 0.5f);
    }
}

}  // namespace
}  // namespace combattest
