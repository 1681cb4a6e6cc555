// The first-person camera's reactions (explosions, hits, forces and the head bob) and the mouse look.

#include <gtest/gtest.h>

#include <cmath>

#include "PlayerRig.h"
#include "engine/core/Debug.h"
#include "framework/core/ShakeManager.h"

namespace Vardex::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

// Drives the first-person camera and the mouse look through a whole player rig standing on a
// floor, and reads back running shakes, spring state and look angles. Tests put input and events
// in through the player's shared values or the shake event, let the engine advance, and then
// inspect the component. A single Step is used where one frame's exact turn or first spring push
// counts, and Run where time only has to pass.
class CameraAndLookTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Floor();
    }
};

TEST_F(CameraAndLookTest, AnExplosionShakesByTheSquareOfItsCloseness) {
    PlayerRig rig = MakePlayer();
    Run(0.1f);
    const Vector3 at = rig.cameraObject->GetTransform().Position();
    // The distance equals the radius of 10, so the scale is 1 - (10/10)² = 0 and no shake may
    // start; at distance 5 it is 1 - (5/10)² = 0.75.
    ShakeManager::ShakeEvent.Send(ShakeEventData(at + Vector3{10, 0, 0}, 10, 1, ShakeType::Explosion));
    EXPECT_EQ(rig.camera->RunningShakes(), 0) << "exactly at the radius";

    // At half the radius the scale is 0.75: compare the first push with a full-scale shake's.
    CameraShakeSettings& shake = rig.camera->m_CamShakes.ExplosionShake;
    // Only the y amplitude is set, so the push can be compared as one number.
    shake.RotationAmplitude = Vector3{0, 4, 0};
    rig.camera->AddExplosionShake(1.0f);
    engine::Engine::Step(0.02f);
    const float full = rig.camera->RotationShakeSpring().RawPosition().y;
    ASSERT_NE(full, 0.0f);
    // The full-scale shake has to end first, or its motion would mix into the second measurement
    // and the count would be 2.
    Run(3.0f);
    EXPECT_EQ(rig.camera->RunningShakes(), 0) << "ended after its duration";

    ShakeManager::ShakeEvent.Send(ShakeEventData(at + Vector3{5, 0, 0}, 10, 1, ShakeType::Explosion));
    EXPECT_EQ(rig.camera->RunningShakes(), 1);
    engine::Engine::Step(0.02f);
    const float half = rig.camera->RotationShakeSpring().RawPosition().y;
    EXPECT_NEAR(std::fabs(half), 0.75f * std::fabs(full), 1e-3f * std::fabs(full));
}

TEST_F(CameraAndLookTest, OnlyHitsOverEightPushTheCamera) {
    PlayerRig rig = MakePlayer([](PlayerRig& r) { r.camera->m_GettingHitForce = {1.0f, 1.0f}; });
    Run(0.1f);
    // A loss of exactly 8 is still too small to push; the limit itself is excluded.
    rig.player->ChangeHealth.Try(HealthEventData(-8.0f, Vector3::zero, Vector3::forward, 0.0f));
    EXPECT_EQ(rig.camera->PositionForceSpring().Velocity(), Vector3::zero);
    rig.player->ChangeHealth.Try(HealthEventData(-8.5f, Vector3::zero, Vector3::forward, 0.0f));
    EXPECT_GT(rig.camera->PositionForceSpring().Velocity().Magnitude(), 0.1f);
}

TEST_F(CameraAndLookTest, AForcePausesTheHeadBobForASecond) {
    PlayerRig rig = MakePlayer();
    rig.player->MoveInput.Set({0, 1});
    Run(1.5f);
    ASSERT_GT(rig.camera->FadeInBobMult(), 0.9f);
    rig.camera->AddRotationForce(Vector3{1, 0, 0});
    Run(0.5f);
    // This second force comes 0.5 seconds after the first. After 0.9 more seconds the first is 1.4
    // seconds old, so a bob still at 0 shows that the later force restarted the pause.
    rig.camera->AddPositionForce(Vector3{0, 0.01f, 0});
    Run(0.9f);
    EXPECT_EQ(rig.camera->FadeInBobMult(), 0.0f) << "one second after the later force";
    Run(0.3f);
    EXPECT_GT(rig.camera->FadeInBobMult(), 0.1f);
    EXPECT_NE(rig.camera->PositionHeadbobSpring().RawPosition(), Vector3::zero) << "the walk bobs";
}

TEST_F(CameraAndLookTest, LookingIsLimitedAndAimingTurnsSlower) {
    PlayerRig rig = MakePlayer();
    Run(0.1f);
    rig.player->LookInput.Set({0, 100});  // far up
    Run(0.1f);
    EXPECT_FLOAT_EQ(rig.look->LookAngles().x, -60.0f);
    rig.player->LookInput.Set({0, -100});
    Run(0.1f);
    EXPECT_FLOAT_EQ(rig.look->LookAngles().x, 90.0f);

    // From yaw 0 this frame turns by 5 degrees and the aimed one by half, 2.5, so the body ends at
    // 7.5. The input stays set, so each extra frame would add to the sum.
    rig.player->LookInput.Set({1, 0});
    engine::Engine::Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(rig.look->LastMovement().y, 5.0f);
    rig.player->Aim.ForceStart();
    engine::Engine::Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(rig.look->LastMovement().y, 2.5f);
    EXPECT_NEAR(rig.root->GetTransform().EulerAngles().y, 7.5f, 1e-3f);
}

TEST_F(CameraAndLookTest, ADeadPlayerCannotTurnButRecoilStillMovesTheView) {
    PlayerRig rig = MakePlayer();
    Run(0.1f);
    rig.player->Health.Set(0.0f);
    rig.player->LookInput.Set({3, 3});
    engine::Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(rig.look->LastMovement(), Vector2::zero);
    rig.look->MoveCamera(-1.0f, 2.0f);
    engine::Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(rig.look->LastMovement(), Vector2::zero) << "pushed before the frame: not this frame's move";
    // MoveCamera changes the angles at once, without a step: two pushes of (-1, 2) give (-2, 4),
    // with nothing added by the dead player's input of (3, 3).
    rig.look->MoveCamera(-1.0f, 2.0f);
    EXPECT_EQ(rig.look->LookAngles(), (Vector2{-2.0f, 4.0f}));
}

TEST_F(CameraAndLookTest, AMissingLookRootDisablesTheLook) {
    // Opened before the rig is built, so that a message logged while it starts is caught too.
    engine::LogCapture log;
    PlayerRig rig = MakePlayer([](PlayerRig& r) { r.look->m_LookRoot = nullptr; });
    Run(0.1f);
    EXPECT_FALSE(rig.look->Enabled());
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().text.find("Player: Assign the look root in the inspector!"),
              std::string::npos);
}

TEST_F(CameraAndLookTest, ClampAngleWrapsOneTurnThenClamps) {
    // 370 loses one turn and becomes 10, -370 gains one and becomes -10, while 200 is within a
    // turn and is only clamped to 90.
    EXPECT_FLOAT_EQ(MouseLook::ClampAngle(370.0f, -60, 90), 10.0f);
    EXPECT_FLOAT_EQ(MouseLook::ClampAngle(-370.0f, -60, 90), -10.0f);
    EXPECT_FLOAT_EQ(MouseLook::ClampAngle(200.0f, -60, 90), 90.0f);
}

}  // namespace
}  // namespace Vardex::testing
