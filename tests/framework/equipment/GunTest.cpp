/*
 * Checks how a gun spends rounds, picks fire modes, fires bursts and reloads, and how a launcher
 * sends out its projectile. Most tests change the template through `configure`, call Hold to get
 * an armed player facing a target, and then drive the gun through the player's UseOnce and Reload.
 * SetMagazine puts the magazine into a wanted state between steps. Shots are counted by the OnShot
 * listener, and damage by the hits the target records. Run moves engine time, and many checks sit
 * just before and just after a moment when something is due.
 */
#include "GunRig.h"
#include "framework/equipment/LauncherWeapon.h"
#include "framework/equipment/ShaftedProjectile.h"

namespace Vardex::testing {

TEST_F(GunTest, AShotSpendsARoundAndHitsWithDamageFallingOffWithDistance) {
    Hold(0);
    ASSERT_EQ(Magazine(), 12);
    ASSERT_TRUE(player->UseOnce.Try());
    EXPECT_EQ(Magazine(), 11);
    ASSERT_EQ(dummy->hits.size(), 1u);
    const HealthEventData& hit = dummy->hits[0];
    // The target's centre is at 10 m and its near face half a metre closer, hence 9.5. The
    // expected value comes from the same function the gun relies on, so the later check against 15
    // is what proves that falloff was applied at all.
    const float expected = TheGun()->m_Shooting.RayImpact.GetDamageAtDistance(9.5f, 150.0f);
    EXPECT_NEAR(-hit.Delta, expected, 0.05f);
    EXPECT_LT(-hit.Delta, 15.0f);
    EXPECT_EQ(hit.DamageType, DamageType::Bullet);
    EXPECT_EQ(hit.Source.Get(), player);
    EXPECT_EQ(hitShots, 1);
    // The cadence refuses a second press within FireDuration, silently and without spending.
    EXPECT_FALSE(player->UseOnce.Try());
    EXPECT_EQ(Magazine(), 11);

    // Default settings with 15 damage at the muzzle. A distance of 120 m is 0.8 of the 150 m range
    // and gives half, 7.5. Distances past the range give 0, and negative ones count as 0 m and
    // give the full 15.
    const GunSettings::HitscanImpact impact;
    const struct {
        float distance, damage;
    } cases[] = {{0.0f, 15.0f}, {120.0f, 7.5f}, {150.0f, 0.0f}, {400.0f, 0.0f}, {-5.0f, 15.0f}};
    for (const auto& c : cases) EXPECT_NEAR(impact.GetDamageAtDistance(c.distance, 150.0f), c.damage, 1e-4f);
    EXPECT_NEAR(impact.GetImpulseAtDistance(0.0f, -150.0f), 15.0f, 1e-4f) << "the range's sign is ignored";
    EXPECT_TRUE(std::isfinite(impact.GetDamageAtDistance(3.0f, 0.0f))) << "a range of 0 divides nothing";
}

// A refused change leaves the mode as it was. The waits of 0.32 s are just over the 0.3 s that
// must lie between two changes.
TEST_F(GunTest, FireModesCycleOnlyThroughTheAllowedOnes) {
    Hold(0);
    Vardex::Gun& gun = *TheGun();
    EXPECT_FALSE(gun.ChangeFireMode()) << "semi-auto only";
    EXPECT_EQ(gun.SelectedFireMode, FireMode::SemiAuto);

    gun.fireMode.Modes = Modes(FireMode::SemiAuto, FireMode::FullAuto);
    Run(0.32f);
    ASSERT_TRUE(gun.ChangeFireMode());
    EXPECT_EQ(gun.SelectedFireMode, FireMode::FullAuto);
    EXPECT_EQ(pistol->GetProperty("FireMode")->Val().Current(), 8.0f) << "stored on the held item";
    EXPECT_FALSE(gun.ChangeFireMode()) << "0.3 s between changes";
    EXPECT_FALSE(player->UseOnce.Try()) << "and no fire meanwhile";
    Run(0.32f);
    ASSERT_TRUE(gun.ChangeFireMode());
    EXPECT_EQ(gun.SelectedFireMode, FireMode::SemiAuto);

    gun.fireMode.Modes = FireMode::All;
    // Neighbours in this list are the expected steps; the repeated Safety at the end checks the
    // wrap from the last mode to the first. With no mode allowed the search must end and hand back
    // the mode it was given.
    const FireMode order[] = {FireMode::Safety, FireMode::SemiAuto, FireMode::Burst, FireMode::FullAuto,
                              FireMode::Safety};
    for (int i = 0; i + 1 < 5; ++i) EXPECT_EQ(gun.GetNextFireModeIndex(order[i]), order[i + 1]);
    EXPECT_EQ(gun.GetNextFireModeIndex(FireMode::None), FireMode::None);
    gun.fireMode.Modes = FireMode::None;
    EXPECT_EQ(gun.GetNextFireModeIndex(FireMode::SemiAuto), FireMode::SemiAuto);
}

// SelectFireMode sets a mode outright, even one the gun does not list as allowed, and unlike
// ChangeFireMode it leaves no wait, so the next call fires at once. 450 rounds a minute make 60 /
// 450 = 0.133 s between shots.
TEST_F(GunTest, ContinuousUseFiresOnlyInFullAuto) {
    Hold(0);
    Vardex::Gun& gun = *TheGun();
    EXPECT_FALSE(gun.TryUseContinuously(camera->GetComponent<engine::Camera>()));
    EXPECT_EQ(Magazine(), 12);
    gun.SelectFireMode(FireMode::FullAuto);
    EXPECT_TRUE(gun.TryUseContinuously(camera->GetComponent<engine::Camera>()));
    EXPECT_EQ(Magazine(), 11);
    EXPECT_NEAR(gun.GetTimeBetweenUses(), 60.0f / 450.0f, 1e-5f);
}

// The first shot leaves with the press and the others follow on a timer. The pouch is empty, so no
// reload can refill the magazine between the checks.
TEST_F(GunTest, ABurstFiresItsLengthAndStopsWhenTheMagazineRunsDry) {
    Hold(0);
    TheGun()->SelectFireMode(FireMode::Burst);
    SetMagazine(3);
    ASSERT_TRUE(player->UseOnce.Try());
    EXPECT_EQ(hitShots, 1);
    Run(0.12f);
    EXPECT_EQ(hitShots, 2) << "shots are BurstDuration / BurstLength apart";
    Run(0.12f);
    EXPECT_EQ(hitShots, 3);
    EXPECT_EQ(Magazine(), 0);

    // Lets the first burst and its cadence pass, so the next press starts a new burst, now with 2
    // rounds.
    Run(1.0f);
    SetMagazine(2);
    hitShots = 0;
    ASSERT_TRUE(player->UseOnce.Try());
    Run(0.4f);
    EXPECT_EQ(hitShots, 2) << "the third shot of an empty magazine does nothing";
    EXPECT_EQ(Magazine(), 0);
}

// The two waits bracket the automatic reload between 0.5 s and 0.56 s after the last shot. It is
// stopped at once, so the later dry press meets an empty magazine and a pouch that still holds its
// 5 rounds.
TEST_F(GunTest, DryFireNeverSpendsAndAutoReloadStartsAfterTheFireWait) {
    Hold(5);
    SetMagazine(1);
    ASSERT_TRUE(player->UseOnce.Try());
    EXPECT_EQ(Magazine(), 0);
    Run(0.5f);
    EXPECT_FALSE(player->Reload.Active()) << "FireDuration + 0.3 s not yet over";
    Run(0.06f);
    EXPECT_TRUE(player->Reload.Active());
    player->Reload.ForceStop();
    EXPECT_FALSE(player->UseOnce.Try()) << "an empty magazine clicks";
    EXPECT_EQ(Magazine(), 0);
    EXPECT_EQ(Pouch(), 5);
    EXPECT_EQ(hitShots + missShots, 1);
}

// There is room for 30 rounds but the pouch has 10, so 10 are loaded. They arrive together at the
// end: 0.9 s into a reload of 1 s the magazine is still at 0.
TEST_F(GunTest, AWholeMagazineReloadAddsOnlyTheRoundsInThePouch) {
    configure = [](Vardex::Gun& gun) { gun.m_Ammo.Settings.MagazineSize = 30; };
    Hold(10);
    SetMagazine(0);
    EXPECT_EQ(TheGun()->CurrentAmmoInfo.Get().CurrentInStorage, 10);
    ASSERT_TRUE(player->Reload.TryStart());
    Run(0.9f);
    EXPECT_EQ(Magazine(), 0);
    Run(0.2f);
    EXPECT_FALSE(player->Reload.Active());
    EXPECT_EQ(Magazine(), 10);
    EXPECT_EQ(Pouch(), 0);
}

TEST_F(GunTest, ARoundsPouchEmptiedDuringAReloadAddsNothingExtra) {
    Hold(10);
    SetMagazine(0);
    ASSERT_TRUE(player->Reload.TryStart());
    // Leaves 4 of the 10 rounds while the reload is running. An amount fixed at the start would
    // load 10 and create 6 rounds from nothing.
    AmmoPouch()->RemoveItem("Rounds", 6);
    Run(1.1f);
    EXPECT_EQ(Magazine(), 4) << "only the rounds actually taken";
}

TEST_F(GunTest, ARoundByRoundReloadTakesItsPhasesAndKeepsRoundsOnInterruption) {
    configure = [](Vardex::Gun& gun) {
        // The three times are the opening, each single round and the closing.
        gun.m_ReloadSettings = {ReloadSettings::Type::Progressive, 0.5f, 0.4f, 0.6f};
    };
    Hold(10);
    SetMagazine(9);
    const float start = engine::Time::GameTime();
    ASSERT_TRUE(player->Reload.TryStart());
    while (player->Reload.Active() && engine::Time::GameTime() - start < 5.0f) engine::Engine::Step(0.01f);
    // Going from 9 to 12 takes 3 rounds: 0.5 + 3 * 0.4 + 0.6 = 2.3 s. The loop above gives up
    // after 5 s, so a reload that never ends fails here instead of hanging.
    EXPECT_NEAR(engine::Time::GameTime() - start, 0.5f + 3 * 0.4f + 0.6f, 0.05f);
    EXPECT_EQ(Magazine(), 12);
    EXPECT_EQ(Pouch(), 7);

    SetMagazine(9);
    Run(0.1f);
    ASSERT_TRUE(player->Reload.TryStart());
    // The first round is in at 0.5 + 0.4 = 0.9 s and the second would follow at 1.3 s. Stopping at
    // 1.0 s must therefore keep exactly one round, taking the pouch from 7 to 6.
    Run(1.0f);  // opening and the first round
    player->Reload.ForceStop();
    EXPECT_EQ(Magazine(), 10);
    EXPECT_EQ(Pouch(), 6);
}

// A reload that is refused must not clear what is already queued. The delays of 2 s keep the
// entries waiting, and the check for more than 0 sounds stops the comparison from passing on an
// empty queue.
TEST_F(GunTest, ARefusedReloadKeepsThePendingSoundsAndForces) {
    Hold(0);
    SetMagazine(3);
    handler->PlayDelayedSound({{}, {2.0f, 2.0f}});
    handler->PlayCameraForce({2.0f});
    const int sounds = handler->QueuedSoundCount(), forces = handler->QueuedCameraForceCount();
    ASSERT_GT(sounds, 0);
    EXPECT_FALSE(TheGun()->TryStartReloading()) << "no rounds to add";
    EXPECT_EQ(handler->QueuedSoundCount(), sounds);
    EXPECT_EQ(handler->QueuedCameraForceCount(), forces);
}

// With a magazine size of 0, a fire rate that depends on how full the magazine is would divide 0
// by 0. The plain 60 / 450 s is expected, the value at the start of the curve, where its factor is
// 1.
TEST_F(GunTest, NoMagazineAndAZeroBurstLengthDivideNothing) {
    configure = [](Vardex::Gun& gun) {
        gun.m_Ammo.NeedAmmoToUse = false;
        gun.m_Ammo.Settings.MagazineSize = 0;
        gun.fireMode.BurstLength = 0;
        gun.fireMode.FireRateOverTime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.5f);
    };
    Hold(0);
    Vardex::Gun& gun = *TheGun();
    gun.SelectFireMode(FireMode::FullAuto);
    EXPECT_TRUE(std::isfinite(gun.GetTimeBetweenUses()));
    EXPECT_NEAR(gun.GetTimeBetweenUses(), 60.0f / 450.0f, 1e-5f);
    gun.SelectFireMode(FireMode::Burst);
    Run(0.5f);
    ASSERT_TRUE(player->UseOnce.Try());
    Run(0.5f);
    EXPECT_EQ(hitShots, 1) << "a burst is at least one shot";
}

// Equips the bow under the name "Pistol" without Hold, which insists on a real gun in hand. No
// spread and no gravity make the arrow fly straight at the target.
TEST_F(GunTest, ALauncherSendsItsProjectileIntoTheTargetAfterTheSpawnDelay) {
    engine::Prefab arrow("Arrow", [](engine::GameObject& root) {
        root.AddComponent<engine::BoxCollider>()->SetSize({0.05f, 0.05f, 0.5f});
        root.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        root.AddComponent<ShaftedProjectile>();
    });
    engine::Prefab bow("FP Bow", [&](engine::GameObject& root) {
        auto* launcher = root.AddComponent<LauncherWeapon>();
        launcher->m_GeneralSettings.UseWhileAirborne = true;
        launcher->m_Launcher.ProjectileSpread = 0.0f;
        launcher->m_Projectile.Projectile = arrow.Root();
        root.AddComponent<EquipmentPhysics>();
    });
    auto fp = std::make_shared<FPItemDatabase>(*FPItemDatabase::Default());
    fp->m_FPItems = {{"Pistol", FPItem::InstantiateMethod::ReplaceCurrentItem, bow.Root(), {}}};
    FPItemDatabase::SetDefault(fp);
    Build();
    player->EquipItem.Try(Make("Pistol"), true);
    Run(0.7f);
    auto* launcher = dynamic_cast<LauncherWeapon*>(handler->CurrentItem());
    ASSERT_NE(launcher, nullptr);
    launcher->WeaponShoot.AddListener({this, &GunTest::OnShot});
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    target->AddComponent<engine::BoxCollider>();
    dummy = target->AddComponent<Target>();
    ASSERT_TRUE(player->UseOnce.Try());
    Run(0.2f);
    EXPECT_EQ(missShots, 0) << "nothing flies before SpawnDelay";
    Run(1.2f);
    // A launch reports a hit without a collider, which OnShot counts as a miss, so missShots is
    // the number of launches here. The real impact appears in the target's own list.
    EXPECT_EQ(missShots, 1) << "one empty hit per launch";
    ASSERT_EQ(dummy->hits.size(), 1u);
    EXPECT_EQ(dummy->hits[0].DamageType, DamageType::Stab);
    EXPECT_LT(dummy->hits[0].Delta, 0.0f);

    // Changed on the wielded launcher, not on the template. The press is still accepted, but it
    // ends in a log message and no further launch is reported.
    launcher->m_Projectile.Projectile = nullptr;
    Run(0.5f);
    engine::LogCapture log;
    ASSERT_TRUE(player->UseOnce.Try());
    Run(0.4f);
    EXPECT_TRUE(log.Contains("No Projectile prefab assigned in the inspector! Please assign one."));
    EXPECT_EQ(missShots, 1);
}

}  // namespace Vardex::testing
