// The whole fight, scripted in the arena and stepped at 60 frames a second: the view held on a zombie's
// head, its death into a rag doll, slow motion, the bounty, a barrel chain, a grenade and the player's death.

#include "CombatTest.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/combat/CombatArena.h"
#include "game/combat/GunController.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/SlowMotionManager.h"
#include "game/combat/ThrowableController.h"
#include "game/combat/ZombieNPC.h"

namespace combattest {
namespace {

class CombatSceneTest : public CombatTest {
protected:
    static engine::Transform& Head(ZombieNPC& zombie) { return *zombie.GetTransform().Find("Model/Head"); }
};

TEST_F(CombatSceneTest, AFightFromTheFirstShotToThePlayersDeath) {
    CombatArenaSettings settings;
    settings.zombies = 1;
    settings.zombieHealth = 60;
    settings.zombieBounty = 15;
    CombatArena* arena = CombatArena::Build(settings);
    ZombieNPC* zombie = arena->zombies[0].Get();
    GunController* gun = arena->gun.Get();

    // The view held on the head: every shot is a head shot of 10 + 20, at most one per 0.2 s.
    int shots = 0;
    double firstShot = -1.0;
    std::vector<int> healthAfterShots;
    ASSERT_TRUE(StepUntil([&] {
        arena->LookAt(Head(*zombie).Position());
        if (gun->isFire && firstShot < 0) firstShot = engine::Time::GameTimeAsDouble();
        if (static_cast<int>(12 - gun->CurrentBulletCount) > shots) {
            shots = static_cast<int>(12 - gun->CurrentBulletCount);
            healthAfterShots.push_back(zombie->ZombieHealth);
        }
        return zombie->IsDead;
    }));
    EXPECT_EQ(healthAfterShots, (std::vector<int>{30, 0}));  // two head shots: 60 - 30, then 0
    const double killedAt = engine::Time::GameTimeAsDouble();
    EXPECT_GE(killedAt - firstShot, 0.2 - 1e-3);

    // A rag doll: every bone dynamic, falling.
    for (const auto& bone : zombie->rigidbodies) EXPECT_FALSE(bone->IsKinematic());
    // Slow motion: 0.2 for 2 game seconds, which is 10 real seconds.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.004f);
    // The bounty reaches the reward label.
    EXPECT_EQ(arena->rewardLabel->GetText(), "Reward: 15");
    const float realStart = engine::Time::UnscaledTime();
    ASSERT_TRUE(StepUntil([&] { return !arena->slowMotion->isSlowMotionActive; }, 12.0f));
    EXPECT_NEAR(engine::Time::UnscaledTime() - realStart, 10.0f, 0.05f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(engine::Time::FixedDeltaTime(), 0.02f);

    // Two barrels within each other's range: one shot down, both gone in the same frame.
    ASSERT_EQ(arena->barrels.size(), 2u);
    ExplosiveBarrel* near = arena->barrels[0].Get();
    ExplosiveBarrel* far = arena->barrels[1].Get();
    ASSERT_TRUE(StepUntil([&] {
        arena->LookAt(near->GetTransform().Position());
        return near->HasExploded();
    }));
    EXPECT_TRUE(far->HasExploded());

    // A grenade explodes TimeToExplode after its first bounce.
    ThrowableController* thrower = arena->thrower.Get();
    arena->LookAt({0.0f, 0.0f, 5.0f});
    engine::Engine::StepSeconds(2.0f);  // the throw cooldown of any earlier state
    ASSERT_TRUE(thrower->readyToThrow);
    thrower->Throw();
    ProjectileAddons* grenade = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        grenade = engine::FindFirstObjectByType<ProjectileAddons>();
        return grenade && grenade->targetHit;
    }));
    const double bounced = engine::Time::GameTimeAsDouble();
    bool exploded = false;
    auto token = ProjectileAddons::OnExploding.Subscribe([&] { exploded = true; });
    ASSERT_TRUE(StepUntil([&] { return exploded; }, 3.0f));
    EXPECT_NEAR(engine::Time::GameTimeAsDouble() - bounced, grenade ? 1.5 : 0.0, 1.0 / 60.0 + 1e-3);
    ProjectileAddons::OnExploding.Unsubscribe(token);

    // The player dies; the death panel replaces the in-game panel one second later.
    PlayerHealth* health = arena->health.Get();
    health->TakeDamage(health->health);
    EXPECT_TRUE(health->isPlayerDead);
    engine::Engine::StepSeconds(0.95f);
    EXPECT_FALSE(arena->deathPanel->GetGameObject().ActiveSelf());
    engine::Engine::StepSeconds(0.1f);
    EXPECT_TRUE(arena->deathPanel->GetGameObject().ActiveSelf());
    engine::Engine::StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(arena->deathPanel->Alpha(), 1.0f);
    EXPECT_FALSE(arena->gameplayPanel->GetGameObject().ActiveSelf());
}

// Zombies fall as rag dolls: the bones stay joined, none passes through the floor, and they come to rest on
// it.
TEST_F(CombatSceneTest, ADeadZombieFallsAsOneJointedBodyOntoTheFloor) {
    CombatArenaSettings settings;
    settings.zombies = 1;
    settings.barrels.clear();
    CombatArena* arena = CombatArena::Build(settings);
    ZombieNPC* zombie = arena->zombies[0].Get();
    engine::Engine::StepSeconds(4.0f);  // out of the ground and walking
    zombie->GetDamage(1000);
    ASSERT_TRUE(zombie->IsDead);
    engine::Engine::StepSeconds(2.0f);  // slow motion is under way: 0.4 s of game time
    engine::Engine::StepSeconds(10.0f);
    ASSERT_FALSE(zombie->GetGameObject().IsDestroyed());
    const engine::Vector3 pelvis = zombie->GetTransform().Find("Model/Pelvis")->Position();
    for (const auto& bone : zombie->rigidbodies) {
        const engine::Vector3 p = bone->GetTransform().Position();
        EXPECT_GT(p.y, 0.0f) << bone->GetGameObject().Name();  // above the floor
        EXPECT_LT(p.y, 0.6f) << bone->GetGameObject().Name();  // lying down
        EXPECT_LT(engine::Vector3::Distance(p, pelvis), 1.3f)
            << bone->GetGameObject().Name();  // still joined
    }
}

}  // namespace
}  // namespace combattest
