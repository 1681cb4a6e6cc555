/*
 * Fires a gun frame by frame and measures what its recoil does to the player's view and to the
 * weapon model. HoldWithRecoil has to come first, since it attaches the recoil while the gun is
 * being set up and then finds the live component. Fire drives the trigger and the look input
 * together, and the angles, the recoil still owed and the model's spring are read afterwards.
 * Looking up is a negative pitch, so a pattern with a negative x climbs.
 */
#include "GunRig.h"
#include "framework/equipment/WeaponRecoil.h"

namespace Vardex::testing {

// A full-auto gun (450 rounds a minute) with a recoil whose settings each test fills in.
class WeaponRecoilTest : public GunTest {
protected:
    // The callback is stored before Hold, so it is in place when the gun is made. It keeps its own
    // copy of `set`, because it outlives this call's parameter.
    void HoldWithRecoil(std::function<void(WeaponRecoil&)> set) {
        configure = [set](Vardex::Gun& gun) {
            gun.fireMode.Modes = Modes(FireMode::SemiAuto, FireMode::FullAuto);
            set(*gun.GetGameObject().AddComponent<WeaponRecoil>());
        };
        Hold(0);
        TheGun()->SelectFireMode(FireMode::FullAuto);
        recoil = handler->CurrentItem()->GetComponent<WeaponRecoil>();
        ASSERT_NE(recoil, nullptr);
    }
    // Holds the trigger for `seconds`, then lets go and waits for the use to end; all along the player
    // pulls the view by `pull` (look input y) every frame.
    void Fire(float seconds, float pull = 0.0f) {
        // Adding 0.5 rounds to the nearest frame: 0.5 s / 0.02 s gives 25 frames even if the float
        // division lands just below 25.
        for (int frame = 0; frame < static_cast<int>(seconds / 0.02f + 0.5f); ++frame) {
            player->LookInput.Set({0.0f, pull});
            player->UseContinuously.Try();
            engine::Engine::Step(0.02f);
        }
        // The use outlasts the trigger and the pattern pushes until it ends, so the pull has to
        // continue here too.
        while (handler->UsingItem.Active()) {
            player->LookInput.Set({0.0f, pull});
            engine::Engine::Step(0.02f);
        }
        player->LookInput.Set({});
    }
    float Pitch() const { return look->LookAngles().x; }
    float Yaw() const { return look->LookAngles().y; }

    WeaponRecoil* recoil = nullptr;
};

TEST_F(WeaponRecoilTest, ThePatternClimbsWhileFiringAndOnlyThePitchIsTakenBackAfterTheDelay) {
    HoldWithRecoil([](WeaponRecoil& r) { r.m_CameraRecoil.RecoilPattern = {{-10.0f, 4.0f}}; });
    Fire(0.5f);
    const float peak = Pitch(), yaw = Yaw();
    // Half a second at 10 degrees a second is 5 degrees; the rest of the use after the release
    // carries the pitch beyond that. The yaw passes 4 * 0.5 = 2 degrees in the same way.
    EXPECT_LT(peak, -5.0f) << "10 degrees a second up while the use lasts";
    EXPECT_GT(yaw, 2.0f);
    // The recoil still to be taken back has the opposite sign to the climb: a pitch of -6 would
    // leave +6 owed.
    EXPECT_NEAR(recoil->RecoilToAdd().x, -peak, 1e-3f);
    EXPECT_FALSE(recoil->AdditiveRecoilActive());

    Run(0.9f);
    EXPECT_FLOAT_EQ(Pitch(), peak) << "nothing is taken back within RecoilControlDelay";
    Run(25.0f);
    EXPECT_NEAR(Pitch(), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(Yaw(), yaw) << "the yaw is not turned back";
    EXPECT_FALSE(recoil->RecoilControlActive());
}

TEST_F(WeaponRecoilTest, RecoilThePlayerPulledAgainstIsNotTakenBackAgain) {
    HoldWithRecoil([](WeaponRecoil& r) { r.m_CameraRecoil.RecoilPattern = {{-10.0f, 0.0f}}; });
    Fire(0.5f, -0.04f);  // 0.2 degrees down a frame: as much as the pattern pushes up
    EXPECT_NEAR(Pitch(), 0.0f, 0.5f);
    // The player's own pull is deducted from what is owed, so there is next to nothing left to
    // take back later.
    EXPECT_NEAR(recoil->RecoilToAdd().x, 0.0f, 0.5f);
    const float afterUse = Pitch();
    Run(25.0f);
    EXPECT_NEAR(Pitch(), afterUse, 0.5f) << "the view is not pulled down past where the player held it";
}

TEST_F(WeaponRecoilTest, ShotsClicksAndModeChangesKickTheWeaponModel) {
    HoldWithRecoil([](WeaponRecoil& r) {
        // Shot, dry fire and mode change push on different axes (x, z and y), so the spring's
        // movement tells which of the three forces was applied.
        r.m_WeaponModelRecoil.ShootForce.RotForce = {-4.0f, 0.0f, 0.0f};
        r.m_WeaponModelRecoil.DryFireForce.RotForce = {0.0f, 0.0f, 3.0f};
        r.m_WeaponModelRecoil.ChangeFireModeForce.RotForce = {0.0f, 5.0f, 0.0f};
        r.m_CameraRecoil.ShootShake.PositionAmplitude = {0.1f, 0.1f, 0.0f};
        r.m_CameraRecoil.ShootShake.RotationAmplitude = {1.0f, 0.0f, 0.0f};
    });
    const Spring& spring = motion->RotationSpring();
    ASSERT_TRUE(player->UseOnce.Try());
    engine::Engine::Step(0.02f);
    EXPECT_LT(spring.RawPosition().x, -0.01f);
    EXPECT_EQ(camera->RunningShakes(), 1);

    Run(1.0f);
    // The second before this lets the kick of the shot die down. The refused use must still move
    // the model.
    SetMagazine(0);
    EXPECT_FALSE(player->UseOnce.Try());
    engine::Engine::Step(0.02f);
    EXPECT_GT(spring.RawPosition().z, 0.01f) << "an empty magazine clicks";

    Run(1.0f);
    ASSERT_TRUE(player->ChangeFireMode.Try());
    engine::Engine::Step(0.02f);
    EXPECT_GT(spring.RawPosition().y, 0.01f);
}

}  // namespace Vardex::testing
