// The gun: fire-rate gate, magazine and reload, head shots, barrels, flash and marker timing, recoil, and
// the faults a shot request or a hidden gun could cause.

#include "CombatTest.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/combat/ExplosiveBarrel.h"

namespace combattest {
namespace {

class GunControllerTest : public CombatTest {};

TEST_F(GunControllerTest, HeldOnATargetStartsAtMostOneShotPerFireRate) {
    GunController* gun = MakeGun(100, 10, 0.2f);
    ZombieNPC* zombie = MakeTarget(100000);
    int shots = 0;
    for (int frame = 0; frame < 60; ++frame) {  // one second
        const bool wasFiring = gun->isFire;
        gun->Fire(zombie, {}, nullptr);
        if (gun->isFire && !wasFiring) {
            ++shots;
            gun->FireFX();
        }
        engine::Engine::Step();
    }
    EXPECT_GE(shots, 4);
    EXPECT_LE(shots, 5);
}

TEST_F(GunControllerTest, AMagazineOfOneReloadsAtOnceAndShowsZeroUntilTheClipHasRun) {
    GunController* gun = MakeGun(1, 10, 0.2f, 1.0f);
    gun->bulletCount = engine::UiFactory::CreateText("Ammo", nullptr, "");
    ZombieNPC* zombie = MakeTarget(1000);
    gun->Fire(zombie, {}, nullptr);
    gun->FireFX();
    EXPECT_TRUE(gun->isReloading);
    EXPECT_EQ(gun->bulletCount->GetText(), "0 / \xE2\x88\x9E");
    engine::Engine::StepSeconds(0.9f);
    EXPECT_EQ(gun->bulletCount->GetText(), "0 / \xE2\x88\x9E");
    engine::Engine::StepSeconds(0.2f);
    EXPECT_FALSE(gun->isReloading);
    EXPECT_EQ(gun->bulletCount->GetText(), "1 / \xE2\x88\x9E");
}

TEST_F(GunControllerTest, AHeadShotIsTwoHitsOfOnceAndTwiceTheDamageAndTheKillTakesTheHeadOff) {
    GunController* gun = MakeGun(12, 10);
    ZombieNPC* zombie = MakeTarget(25);
    ZombieHitHead* head = zombie->zombieHead->GetComponent<ZombieHitHead>();
    gun->Fire(zombie, {}, head);
    zombie->ZombieHealth = 25;
    gun->FireFX();
    EXPECT_TRUE(zombie->IsDead);  // 10 leaves 15, then 20 kills
    EXPECT_FALSE(zombie->zombieHead->ActiveSelf());
    EXPECT_EQ(PlayerCurrancy::reward, 10);  // one death, one bounty
}

TEST_F(GunControllerTest, ABarrelOfFifteenExplodesOnTheSecondShotOfTen) {
    GunController* gun = MakeGun(12, 10, 0.2f);
    auto* barrel = engine::GameObject::Create("Barrel")->AddComponent<ExplosiveBarrel>();
    barrel->Health = 15.0f;
    gun->Fire(barrel);
    gun->FireFX();
    EXPECT_FALSE(barrel->HasExploded());
    engine::Engine::StepSeconds(0.25f);
    gun->Fire(barrel);
    gun->FireFX();
    EXPECT_TRUE(barrel->HasExploded());
}

TEST_F(GunControllerTest, TheFlashLastsAFiftiethOfARealSecondAndTheMarkerPointEightyFiveGameSeconds) {
    GunController* gun = MakeGun(12, 10, 0.2f);
    engine::Time::SetTimeScale(0.2f);
    gun->Fire(MakeTarget(1000), {}, nullptr);
    gun->FireFX();
    EXPECT_TRUE(flash->ActiveSelf());
    engine::Engine::Step(0.03f);  // 0.03 s real, 0.006 s game
    EXPECT_FALSE(flash->ActiveSelf());
    EXPECT_TRUE(marker->ActiveSelf());
    engine::Engine::StepSeconds(0.85f / 0.2f - 0.1f, 0.01f);
    EXPECT_TRUE(marker->ActiveSelf());
    engine::Engine::StepSeconds(0.2f, 0.01f);
    EXPECT_FALSE(marker->ActiveSelf());
}

// Held on a target, the marker stays up through the burst and goes 0.85 s after its last shot.
TEST_F(GunControllerTest, TheHitMarkerGoesPointEightyFiveSecondsAfterTheLastShotOfABurst) {
    GunController* gun = MakeGun(12, 10, 0.2f);
    ZombieNPC* zombie = MakeTarget(1000);
    for (int shot = 0; shot < 5; ++shot) {
        gun->Fire(zombie, {}, nullptr);
        gun->FireFX();
        engine::Engine::StepSeconds(0.25f);
        EXPECT_TRUE(marker->ActiveSelf()) << "after shot " << shot + 1;
    }
    engine::Engine::StepSeconds(0.55f);  // 0.8 s after the last shot
    EXPECT_TRUE(marker->ActiveSelf());
    engine::Engine::StepSeconds(0.1f);
    EXPECT_FALSE(marker->ActiveSelf());
}

// A head request that starts no shot (the fire-rate wait still runs) must not make the next body shot a
// head shot.
TEST_F(GunControllerTest, ARequestThatStartsNoShotLeavesNoHeadMarkerForTheNextShot) {
    GunController* gun = MakeGun(12, 10, 0.2f);
    ZombieNPC* zombie = MakeTarget(1000);
    ZombieHitHead* head = zombie->zombieHead->GetComponent<ZombieHitHead>();
    gun->Fire(zombie, {}, nullptr);  // body shot starts
    gun->CanFire = true;             // e.g. a reload ended inside the fire-rate wait
    gun->Fire(zombie, {}, head);     // accepted, but isFire is set: no shot starts
    gun->FireFX();                   // the body shot lands
    EXPECT_EQ(zombie->ZombieHealth, 990);
}

// A zombie aimed at by a request that started no shot is not hit by a later barrel shot; a barrel that has
// exploded and gone since its shot started is not touched.
TEST_F(GunControllerTest, AShotHitsOnlyWhatWasAimedAtWhenItStartedAndNothingThatIsGone) {
    GunController* gun = MakeGun(12, 10, 0.2f);
    ZombieNPC* zombie = MakeTarget(1000);
    auto* barrel = engine::GameObject::Create("Barrel")->AddComponent<ExplosiveBarrel>();
    barrel->Health = 1000.0f;
    gun->Fire(barrel);               // the barrel shot starts
    gun->Fire(zombie, {}, nullptr);  // refused: CanFire is clear
    gun->FireFX();
    EXPECT_EQ(zombie->ZombieHealth, 1000);
    EXPECT_EQ(barrel->Health, 990.0f);

    engine::Engine::StepSeconds(0.25f);
    gun->Fire(barrel);
    engine::DestroyImmediate(&barrel->GetGameObject());
    gun->FireFX();  // nothing to hit, nothing to crash on
    EXPECT_EQ(gun->explosiveBarrel.Get(), nullptr);
}

TEST_F(GunControllerTest, RecoilKicksTowardItsPoseAndSettlesBackToRest) {
    GunController* gun = MakeGun(12, 10, 0.2f);
    engine::GameObject* pivot = engine::GameObject::Create("Pivot");
    gun->recoilTransform = &pivot->GetTransform();
    gun->weapon = &gun->GetGameObject();
    gun->Fire(MakeTarget(1000), {}, nullptr);
    gun->FireFX();
    engine::Engine::StepSeconds(0.1f);
    const float kicked =
        engine::Quaternion::Angle(pivot->GetTransform().LocalRotation(), engine::Quaternion::identity);
    EXPECT_GT(kicked, 5.0f);
    EXPECT_NEAR(gun->GetTransform().LocalEulerAngles().x, pivot->GetTransform().LocalEulerAngles().x, 1e-3f);
    engine::Engine::StepSeconds(3.0f);
    EXPECT_EQ(gun->recoilTime, 0.0f);
    EXPECT_EQ(pivot->GetTransform().LocalRotation(), engine::Quaternion::identity);
}

TEST_F(GunControllerTest, HidingTheGunEndsTheShotUnderWayTheFlashAndTheMarker) {
    GunController* gun = MakeGun(12, 10, 0.2f);
    gun->Fire(MakeTarget(1000), {}, nullptr);
    gun->FireFX();
    ASSERT_TRUE(gun->isFire);
    gun->GetGameObject().SetActive(false);
    EXPECT_FALSE(gun->isFire);
    EXPECT_FALSE(flash->ActiveSelf());
    EXPECT_FALSE(marker->ActiveSelf());
    gun->GetGameObject().SetActive(true);  // shows again: reloads and fires again
    engine::Engine::StepSeconds(0.05f);
    EXPECT_TRUE(gun->CanFire);
    gun->Fire(MakeTarget(10), {}, nullptr);
    EXPECT_TRUE(gun->isFire);
}

TEST_F(GunControllerTest, AGunAskedToFireWhileHiddenStartsNoShotAndFiresOnceShownAgain) {
    GunController* gun = MakeGun(12, 10, 0.2f);
    ZombieNPC* zombie = MakeTarget(1000);
    gun->GetGameObject().SetActive(false);
    gun->Fire(zombie, {}, nullptr);
    EXPECT_FALSE(gun->isFire);
    EXPECT_FALSE(log.Contains("couldn't be started"));
    gun->GetGameObject().SetActive(true);
    engine::Engine::StepSeconds(0.05f);
    gun->Fire(zombie, {}, nullptr);
    ASSERT_TRUE(gun->isFire);
    engine::Engine::StepSeconds(0.3f);
    EXPECT_FALSE(gun->isFire);
}

// Damage boosts belong to the gun they doubled.
TEST_F(GunControllerTest, DamageBoostsEndOnTheGunTheyDoubledAndNeverBelowItsOwnDamage) {
    struct Case {
        const char* what;
        int damage;
        int boosts;
        int upgradeTo;  // 0: no upgrade during the boosts
        int during;
        int after;
    };
    const Case cases[] = {
        {"one boost", 10, 1, 0, 20, 10},
        {"two boosts back to back", 10, 2, 0, 40, 10},
        {"an odd damage comes back exactly", 7, 1, 0, 14, 7},
        {"an upgrade during a boost keeps the boost", 10, 1, 12, 24, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GunController* gun = MakeGun(12, c.damage);
        for (int i = 0; i < c.boosts; ++i) gun->BeginDamageBoost();
        if (c.upgradeTo) gun->SetGunPower(12, c.upgradeTo, 0.2f);
        EXPECT_EQ(gun->DamageAmount, c.during);
        for (int i = 0; i < c.boosts; ++i) gun->EndDamageBoost();
        EXPECT_EQ(gun->DamageAmount, c.after);
        gun->EndDamageBoost();  // one end too many changes nothing
        EXPECT_EQ(gun->DamageAmount, c.after);
    }
}

}  // namespace
}  // namespace combattest
