/*
 * Checks how the held item moves: input, movement and landing events on the player's bus become
 * forces on the rotation spring, and the tests read the spring after a frame. Motion left over
 * from equipping or from an earlier step would blur a reading, so the tests let it settle or reset
 * the spring and then run a single frame. Most checks look at sign or size only, since exact
 * angles depend on the spring. The last test plays a whole session and prints the pose.
 */
#include "EquipmentRig.h"

namespace Vardex::testing {

class EquipmentMotionTest : public EquipmentTest {
protected:
    void SetUp() override {
        EquipmentTest::SetUp();
        Build();
        player->EquipItem.Try(Make("Pistol"), true);
        // Lets the instant change go through, so that Gun() is not null when a test body starts.
        Run(0.1f);
    }
    const engine::Vector3& Rotation() { return motion->RotationSpring().RawPosition(); }
};

// An input of length 50 is cut to length 20 with its direction kept: 30 and 40 become 12 and 16.
TEST_F(EquipmentMotionTest, LookInputIsShortenedAndSwaysTheItem) {
    player->LookInput.Set({30, 40});
    engine::Engine::Step(0.02f);
    EXPECT_NEAR(motion->LookInput().x, 12.0f, 1e-4f);
    EXPECT_NEAR(motion->LookInput().y, 16.0f, 1e-4f);
    EXPECT_GT(Rotation().x, 0.0f) << "looking up pitches the item";
    EXPECT_LT(Rotation().y, 0.0f) << "looking right yaws it the other way";
}

TEST_F(EquipmentMotionTest, StatesFollowMovementAndBobWithTheStepCycle) {
    EXPECT_EQ(motion->CurrentState(), &Gun()->GetComponent<EquipmentPhysics>()->IdleState);
    player->Velocity.Set({0, 0, 3});
    player->Walk.ForceStart();
    engine::Vector3 peaks[2];
    for (int i = 0; i < 2; ++i) {
        player->MoveCycle.Set(i * 0.5f);
        // The reset makes each peak the work of one frame alone. The two frames are half a cycle
        // apart, so a bob that follows the cycle pushes the yaw differently.
        motion->RotationSpring().Reset();
        engine::Engine::Step(0.02f);
        peaks[i] = Rotation();
    }
    EXPECT_EQ(motion->CurrentState(), &Gun()->GetComponent<EquipmentPhysics>()->WalkState);
    EXPECT_GT(std::fabs(peaks[0].y - peaks[1].y), 1e-5f) << "the yaw bob turns with the cycle";
    // Standing still while aiming adds no bob at all.
    player->Velocity.Set({0, 0, 0});
    player->Walk.ForceStop();
    player->Aim.ForceStart();
    Run(3.0f);
    motion->RotationSpring().Reset();
    engine::Engine::Step(0.02f);
    EXPECT_EQ(motion->CurrentState(), &Gun()->GetComponent<EquipmentPhysics>()->AimState);
    EXPECT_NEAR(Rotation().SqrMagnitude(), 0.0f, 1e-12f);
}

TEST_F(EquipmentMotionTest, LandingAndJumpingKickTheItem) {
    // The equip motion dies out first. The signs then come from the pistol template: its landing
    // force is -5 about x and its jump force 3.
    Run(3.0f);
    motion->RotationSpring().Reset();
    player->FallImpact.Send(10.0f);
    engine::Engine::Step(0.02f);
    EXPECT_LT(Rotation().x, -1.0f);
    motion->RotationSpring().Reset();
    player->Jump.ForceStart();
    engine::Engine::Step(0.02f);
    EXPECT_GT(Rotation().x, 0.0f);
}

TEST_F(EquipmentMotionTest, FallSwayStartsAboveAVerticalSpeedOfOnePointFive) {
    auto* physics = Gun()->GetComponent<EquipmentPhysics>();
    physics->Sway.FallSway = {1, 1, 0};
    // The idle bob would also push the spring and hide whether the fall sway is on.
    physics->IdleState.Bob.Enabled = false;
    player->IsGrounded.Set(false);
    for (float speed : {1.4f, 1.6f}) {
        Run(3.0f);
        motion->RotationSpring().Reset();
        player->Velocity.Set({0, -speed, 0});
        engine::Engine::Step(0.02f);
        // Clearing the velocity lets the next round's 3 s settle the item, so the 1.6 run does not
        // start from the 1.4 one.
        player->Velocity.Set({0, 0, 0});
        EXPECT_EQ(std::fabs(Rotation().x) > 1e-7f, speed > 1.5f) << speed;
    }
}

// A scripted session through the player's bus: equip, aim, unaim, reload and swap, printing the held
// item and its pose every second.
TEST_F(EquipmentMotionTest, ScriptedSessionThroughTheBus) {
    auto second = Make("Pistol");
    // The pistol was equipped without a slot. The swap at the end needs one to put the new item in
    // and would be refused otherwise.
    Holster()->Slots()[0]->SetItem(player->EquippedItem.Get());
    inventory->AddItem("Rounds", 30, ItemContainerFlags::AmmoPouch);
    auto report = [&](const char* what) {
        const auto pose = motion->Pivot()->LocalPosition();
        const auto angles = motion->RotationSpring().Position();
        std::printf("t=%.1f %-8s held=%s ammo=%d/%d pivot=(%.4f %.4f %.4f) rot=(%.3f %.3f %.3f)\n",
                    engine::Time::GameTime(), what,
                    player->EquippedItem.Get() ? player->EquippedItem.Get()->Name().c_str() : "hands",
                    handler->CurrentItem()->CurrentAmmoInfo.Get().CurrentInMagazine,
                    handler->CurrentItem()->CurrentAmmoInfo.Get().CurrentInStorage, pose.x, pose.y, pose.z,
                    angles.x, angles.y, angles.z);
    };
    Run(1.0f);
    report("equipped");
    player->LookInput.Set({2, 1});
    EXPECT_TRUE(player->Aim.TryStart());
    Run(1.0f);
    report("aiming");
    player->Aim.TryStop();
    player->Aim.ForceStop();
    EXPECT_TRUE(player->UseOnce.Try());
    Run(1.0f);
    report("unaimed");
    // The gun's reload lasts 1 s, the same as the Run that follows, so it is over by the check.
    EXPECT_TRUE(player->Reload.TryStart());
    Run(1.0f);
    report("reloaded");
    EXPECT_FALSE(player->Reload.Active());
    EXPECT_TRUE(player->SwapItems.Try(second));
    Run(1.0f);
    report("swapped");
    EXPECT_EQ(player->EquippedItem.Get(), second);
    EXPECT_NE(Gun(), nullptr);
}

}  // namespace Vardex::testing
