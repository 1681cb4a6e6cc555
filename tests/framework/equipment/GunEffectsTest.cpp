/*
 * Checks what a fired or reloaded gun shows: pooled flashes, tracers, casings and magazines,
 * cartridges on bullet bones, a held-back slide, a turning cylinder and, for another item, a
 * compass rose. The fixtures build on GunTest through two hooks: `configure` edits the item
 * template and `rigged` fills in the handler's rig once the player is built. Hold runs them in
 * that order and then equips the gun, so both must be set before it. The tests then press UseOnce
 * or Reload, let engine time pass and compare pool counts, active flags or bone transforms.
 */
#include "GunRig.h"
#include "engine/render/MeshRenderer.h"
#include "framework/core/LightEffect.h"
#include "framework/core/PoolingManager.h"
#include "framework/equipment/CartridgeObject.h"
#include "framework/equipment/Compass.h"
#include "framework/equipment/EquipmentCorrector.h"
#include "framework/equipment/GunVisualEffects.h"
#include "framework/equipment/RevolverCyllinderCorrector.h"
#include "framework/core/WorldManager.h"

namespace Vardex::testing {

// The gun with its rig filled in (muzzle, ejection points, light, three bullet bones under the armature
// with a "Slide" and a "Cylinder" bone) and a pooling manager in the scene.
class GunEffectsTest : public GunTest {
protected:
    void SetUp() override {
        GunTest::SetUp();
        engine::GameObject::Create("Pools")->AddComponent<PoolingManager>();
        // Stored now and run by Hold after Build, when the player with its handler exists. The
        // lambda captures `this`, so it reads the fixture's fields at that later moment.
        rigged = [this] {
            auto& rig = handler->m_EquipmentSettings;
            auto child = [&](const char* name, engine::Transform* parent) {
                return &engine::GameObject::Create(name, parent)->GetTransform();
            };
            engine::Transform* root = &handler->GetTransform();
            rig.Muzzle = child("Muzzle", root);
            rig.CasingEjection = child("Casing Ejection", root);
            rig.MagazineEjection = child("Magazine Ejection", root);
            rig.Armature = child("Armature", root);
            slide = child("Slide", rig.Armature.Get());
            // The cylinder sits one level deeper than the slide, under "Frame", so a look-up among
            // the armature's direct children would miss it.
            cylinder = child("Cylinder", child("Frame", rig.Armature.Get()));
            // The count is read when the rig is filled in, so a test that wants fewer bones must
            // lower bulletBones before it calls Hold.
            for (int i = 0; i < bulletBones; ++i)
                rig.BulletBones.push_back(child("Bullet Bone", rig.Armature.Get()));
            rig.LightEffect = engine::GameObject::Create("Muzzle Light", root)->AddComponent<LightEffect>();
        };
    }
    // Gravity is off so that a spawned copy does not fall while the test lets time pass.
    static std::unique_ptr<engine::Prefab> Body(const char* name) {
        return std::make_unique<engine::Prefab>(name, [](engine::GameObject& root) {
            root.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        });
    }
    // Gives -1 when no pool exists for the effect, which keeps "never registered" apart from a
    // pool with 0 objects in use.
    int InUse(const engine::Prefab& effect) {
        ObjectPool* pool = PoolingManager::Instance()->GetPool(GunVisualEffects::PoolId(effect.Root()));
        return pool ? pool->InUseCount() : -1;
    }
    // Effects on a child object of the gun, with every template set.
    void HoldWithEffects(int rays) {
        configure = [this, rays](Vardex::Gun& gun) {
            gun.m_Shooting.RayCount = rays;
            auto* fx =
                engine::GameObject::Create("Effects", &gun.GetTransform())->AddComponent<GunVisualEffects>();
            fx->m_ParticleEffects.MuzzleFlash = flash->Root();
            fx->m_ParticleEffects.Tracer = tracer->Root();
            fx->m_CasingEjection.Casing = casing->Root();
            fx->m_CasingEjection.SpawnVelocity = {1.0f, 0.0f, 0.0f};
            fx->m_MagazineEjection.Magazine = magazine->Root();
            fx->m_MagazineEjection.SpawnDelay = 0.2f;
        };
        // The 30 rounds go to the pouch, so a reload has something to draw on.
        Hold(30);
        // Taken from the wielded item rather than from the template, since switching off the
        // template's object would not touch the gun in hand.
        effects = handler->CurrentItem()->GetComponentInChildren<GunVisualEffects>();
        ASSERT_NE(effects, nullptr);
    }

    std::unique_ptr<engine::Prefab> flash = Body("Flash"), tracer = Body("Tracer"), casing = Body("Casing"),
                                    magazine = Body("Magazine");
    GunVisualEffects* effects = nullptr;
    engine::Transform* slide = nullptr;
    engine::Transform* cylinder = nullptr;
    int bulletBones = 3;
};

// Tracers are counted per ray, while the flash, the casing and the light belong to the shot as a
// whole. With RayCount 8 one press must give 8, 1 and 1; spawning everything per ray would give 8
// flashes.
TEST_F(GunEffectsTest, AShotOfEightRaysShowsEightTracersButOneFlashLightAndCasing) {
    HoldWithEffects(8);
    ASSERT_TRUE(player->UseOnce.Try());
    engine::Engine::Step(0.02f);
    EXPECT_EQ(InUse(*tracer), 8);
    EXPECT_EQ(InUse(*flash), 1);
    EXPECT_EQ(InUse(*casing), 1);
    EXPECT_TRUE(handler->m_EquipmentSettings.LightEffect->IsPlaying());
    EXPECT_EQ(PoolingManager::Instance()->GetPool(GunVisualEffects::PoolId(flash->Root()))->MinSize(), 24)
        << "twice the magazine";

    // Outlasts the gun's cadence, so the second press is accepted. The first shot's effects are
    // still in use after it, so unchanged counts of 8 and 1 mean nothing was added; a shown second
    // shot would give 16 and 2.
    Run(0.3f);
    effects->GetGameObject().SetActive(false);
    ASSERT_TRUE(player->UseOnce.Try());
    engine::Engine::Step(0.02f);
    EXPECT_EQ(InUse(*tracer), 8) << "an inactive effects object shows nothing";
    EXPECT_EQ(InUse(*flash), 1);
}

// SpawnDelay is 0.2 s, so the checks fall at 0.1 s, before the drop, and at 0.3 s, after it. By
// then a round-by-round reload must have dropped one magazine too, not one per round.
TEST_F(GunEffectsTest, EveryReloadStartDropsOneMagazineAlsoRoundByRound) {
    HoldWithEffects(1);
    for (const auto type : {ReloadSettings::Type::Once, ReloadSettings::Type::Progressive}) {
        TheGun()->m_ReloadSettings.ReloadType = type;
        SetMagazine(5);
        // Counted afresh in each pass, because the magazine dropped in the first pass may still be
        // in use in the second.
        const int before = InUse(*magazine);
        ASSERT_TRUE(player->Reload.TryStart());
        Run(0.1f);
        EXPECT_EQ(InUse(*magazine), before) << "after SpawnDelay";
        Run(0.2f);
        EXPECT_EQ(InUse(*magazine), before + 1);
        // Ends the reload early so that the next pass can start its own.
        player->Reload.ForceStop();
        Run(0.5f);
    }
}

// Cartridges on the three bullet bones of a twelve-round gun.
class CorrectorTest : public GunEffectsTest {
protected:
    // Adds a corrector of type T to the gun template and returns the copy on the wielded gun, or
    // null if there is none. `set` is captured by value because `configure` outlives this call.
    template <class T = EquipmentCorrector>
    T* HoldWithCorrector(std::function<void(T&)> set) {
        configure = [set](Vardex::Gun& gun) {
            auto* corrector = gun.GetGameObject().AddComponent<T>();
            // One entry per wanted cartridge: offset i goes with bullet bone i, so three offsets
            // on three bones give cartridges 0 to 2.
            corrector->m_CartridgeCorrector.BulletOffsets = {{0, 0, 0}, {0, 0, 0.1f}, {0, 0, 0.2f}};
            set(*corrector);
        };
        Hold(30);
        return handler->CurrentItem()->GetComponent<T>();
    }
    // A ChangeCartridgeDelay of 0 lets the change show within the 0.3 s that FireShots waits after
    // a shot.
    static void Cartridges(EquipmentCorrector& c, CartridgeChangeMethod method, const engine::Prefab& round) {
        c.m_CartridgeCorrector.Cartridge = round.Root();
        c.m_CartridgeCorrector.CartridgeChangeMethod = method;
        c.m_CartridgeCorrector.ChangeCartridgeWhileFiring = true;
        c.m_CartridgeCorrector.ChangeCartridgeDelay = 0.0f;
    }
    // Cartridge(i) must exist; for an offset without a bone it is null and must not be passed
    // here.
    static bool BulletShown(const EquipmentCorrector& c, int i) {
        return c.Cartridge(i)->m_Bullet->ActiveSelf();
    }
    // The 0.3 s wait has two bounds. It must outlast the cadence, or the next press is refused,
    // and it must end before the automatic reload that follows the last round, or a test could no
    // longer start the reload itself.
    void FireShots(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(player->UseOnce.Try()) << i;
            Run(0.3f);
        }
    }

    // Carries one part for each change method used here: the Bullet child that can be hidden, the
    // Spent child that can be swapped in, and the root that can be switched off whole.
    engine::Prefab round{"Cartridge", [](engine::GameObject& root) {
                             auto* cartridge = root.AddComponent<CartridgeObject>();
                             root.AddComponent<engine::MeshRenderer>();
                             cartridge->m_Bullet = engine::GameObject::Create("Bullet", &root.GetTransform());
                             cartridge->m_NewCartridgeMesh =
                                 engine::GameObject::Create("Spent", &root.GetTransform());
                         }};
};

// Shot n spends cartridge n - 1, so two shots leave index 2 untouched. Five more bring the total
// to 7, and the shots whose index would be 3 to 6 must pass without a cartridge to change.
TEST_F(CorrectorTest, FiringShowsOnlyExistingCartridgesSpentAndAReloadFillsThemAgain) {
    auto* corrector = HoldWithCorrector<EquipmentCorrector>(
        [this](EquipmentCorrector& c) { Cartridges(c, CartridgeChangeMethod::DisableBulletMesh, round); });
    ASSERT_NE(corrector, nullptr);
    ASSERT_EQ(corrector->CartridgeCount(), 3);
    EXPECT_EQ(corrector->Cartridge(2)->GetTransform().Parent(),
              handler->m_EquipmentSettings.BulletBones[2].Get());
    FireShots(2);
    EXPECT_FALSE(BulletShown(*corrector, 0));
    EXPECT_FALSE(BulletShown(*corrector, 1));
    EXPECT_TRUE(BulletShown(*corrector, 2));
    FireShots(5);  // past the three visible cartridges of a twelve-round magazine
    EXPECT_FALSE(BulletShown(*corrector, 2));

    ASSERT_TRUE(player->Reload.TryStart());
    // Just past the ReloadDuration of 1 s.
    Run(1.1f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(BulletShown(*corrector, i)) << i;
}

// Both the bone count and the log capture have to be in place before Hold, because the rig is
// filled in and the message is logged during that call.
TEST_F(CorrectorTest, AnOffsetWithoutABulletBoneMakesNoCartridge) {
    bulletBones = 2;
    engine::LogCapture log;
    auto* corrector = HoldWithCorrector<EquipmentCorrector>(
        [this](EquipmentCorrector& c) { Cartridges(c, CartridgeChangeMethod::ChangeCartridgeMesh, round); });
    EXPECT_TRUE(log.Contains("no bullet bone for cartridge 2"));
    EXPECT_NE(corrector->Cartridge(1), nullptr);
    EXPECT_EQ(corrector->Cartridge(2), nullptr);
    // The count drops from 12 to 10 in one step, so the second cartridge, index 1, is expected to
    // change. It never stops at 11, and the last check expects index 0 to be unchanged.
    SetMagazine(10);
    Run(0.1f);
    EXPECT_TRUE(corrector->Cartridge(1)->m_NewCartridgeMesh->ActiveSelf()) << "two rounds fired";
    FireShots(1);  // the round of the missing third cartridge
    EXPECT_FALSE(corrector->Cartridge(0)->m_NewCartridgeMesh->ActiveSelf());
}

// Twelve rounds share three visible cartridges here. At 10 rounds left all three must still show,
// and the shot that takes the magazine from 1 to 0 hides index 0 while index 1 stays.
TEST_F(CorrectorTest, WithFakeExtraCartridgesOnlyTheEmptyMagazineChangesACartridge) {
    auto* corrector = HoldWithCorrector<EquipmentCorrector>([this](EquipmentCorrector& c) {
        Cartridges(c, CartridgeChangeMethod::DisableWholeCartridge, round);
        c.m_CartridgeCorrector.FakeExtraCartridges = true;
    });
    FireShots(2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(corrector->Cartridge(i)->GetGameObject().ActiveSelf()) << i;
    SetMagazine(1);
    FireShots(1);
    EXPECT_FALSE(corrector->Cartridge(0)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(corrector->Cartridge(1)->GetGameObject().ActiveSelf());
    ASSERT_TRUE(player->Reload.TryStart());
    Run(1.1f);
    EXPECT_TRUE(corrector->Cartridge(0)->GetGameObject().ActiveSelf());
}

// The offset is added to where the bone rests: 0.3 - 0.05 = 0.25. Adding it a second time to its
// own result would already give 0.20.
TEST_F(CorrectorTest, AnEmptyWeaponHoldsItsSlideBackUntilAReloadStarts) {
    auto* corrector = HoldWithCorrector<EquipmentCorrector>([](EquipmentCorrector& c) {
        c.m_CartridgeCorrector.ChangeCartridgeWhileFiring = true;
        MovingPart slide;
        slide.BoneName = "Slide";
        slide.EmptyPosition = {0.0f, 0.0f, -0.05f};
        c.m_MovingPartsCorrector.MovingParts.push_back(slide);
    });
    slide->SetLocalPosition({0.0f, 0.0f, 0.3f});
    SetMagazine(1);
    FireShots(1);
    EXPECT_TRUE(corrector->WeaponIsEmpty());
    EXPECT_NEAR(slide->LocalPosition().z, 0.25f, 1e-5f) << "held back, not drifting frame after frame";
    ASSERT_TRUE(player->Reload.TryStart());
    Run(0.1f);
    // Checked 0.1 s into a reload of 1 s, so the empty state must end when the reload starts,
    // before any round is in the magazine.
    EXPECT_FALSE(corrector->WeaponIsEmpty());
    EXPECT_NEAR(slide->LocalPosition().z, 0.3f, 1e-5f);
}

// The shots come at 0 s and 0.3 s, so with a delay of 0.4 s their turns are due at 0.4 s and 0.7 s
// and both are pending for a while. One shared timer that restarts with each shot would lose a
// turn and stop at 60 instead of 120 degrees.
TEST_F(CorrectorTest, TheCylinderTurnsOncePerShotAndResetsAfterAReloadStarts) {
    auto* revolver = HoldWithCorrector<RevolverCyllinderCorrector>([](RevolverCyllinderCorrector& r) {
        r.m_CyllinderCorrector.CyllinderBoneName = "Cylinder";
        r.m_CyllinderCorrector.RotationPerShot = {0.0f, 0.0f, 60.0f};
        r.m_CyllinderCorrector.RotationDelay = 0.4f;
        r.m_CyllinderCorrector.RotationSpeed = 20.0f;
        r.m_CyllinderCorrector.ReloadResetCyllinderDelay = 0.5f;
    });
    ASSERT_NE(revolver, nullptr);
    ASSERT_TRUE(player->UseOnce.Try());
    Run(0.3f);
    EXPECT_EQ(revolver->TargetCyllinderRotation().z, 0.0f) << "nothing before RotationDelay";
    ASSERT_TRUE(player->UseOnce.Try()) << "a second shot before the first turn";
    Run(2.0f);
    EXPECT_NEAR(revolver->CyllinderRotation().z, 120.0f, 1e-3f) << "both shots turn it";
    EXPECT_NEAR(cylinder->LocalEulerAngles().z, 120.0f, 1e-2f);

    ASSERT_TRUE(player->Reload.TryStart());
    Run(0.4f);
    EXPECT_NEAR(revolver->CyllinderRotation().z, 120.0f, 1e-3f);
    Run(0.2f);
    // Compared exactly, 0.1 s after the reset is due, so a rotation still easing back to zero
    // would fail. The target must be cleared too, or the cylinder would turn back towards 120.
    EXPECT_EQ(revolver->CyllinderRotation(), engine::Vector3::zero);
    EXPECT_EQ(revolver->TargetCyllinderRotation(), engine::Vector3::zero);
}

// The rose angle is the player's heading minus the north angle: 0 - 90 = -90 at first, then 90 -
// 90 = 0 once the player has turned.
TEST_F(GunEffectsTest, TheCompassRoseKeepsPointingNorth) {
    engine::Prefab compassItem("FP Compass", [](engine::GameObject& root) {
        auto* compass = root.AddComponent<Compass>();
        compass->m_CompassRoseBoneName = "Cylinder";
        compass->m_CompassRoseRotationAxis = {0.0f, 1.0f, 0.0f};
        root.AddComponent<EquipmentPhysics>();
    });
    engine::GameObject::Create("World")->AddComponent<WorldManager>()->m_NorthAngleDirection = 90.0f;
    // Changes a copy of the default database, so the object shared until now keeps its own items.
    auto fp = std::make_shared<FPItemDatabase>(*FPItemDatabase::Default());
    fp->m_FPItems = {{"Pistol", FPItem::InstantiateMethod::ReplaceCurrentItem, compassItem.Root(), {}}};
    FPItemDatabase::SetDefault(fp);
    // Hold would wield the gun template, so its steps are repeated here for the compass: build,
    // fill in the rig, then equip. The rig comes first because the rose bone is looked up in it by
    // name.
    Build();
    rigged();
    player->EquipItem.Try(Make("Pistol"), true);
    Run(0.1f);
    auto* compass = dynamic_cast<Compass*>(handler->CurrentItem());
    ASSERT_NE(compass, nullptr);
    EXPECT_NEAR(compass->CurrentRoseRotation().y, -90.0f, 1e-3f) << "north is a quarter turn to the right";
    player->GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Run(0.04f);
    EXPECT_NEAR(compass->CurrentRoseRotation().y, 0.0f, 1e-3f) << "facing north";
}

}  // namespace Vardex::testing
