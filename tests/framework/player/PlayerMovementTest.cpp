// Walking, running, crouching, jumping, sliding and landing on the engine's capsule.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayerRig.h"
#include "engine/math/Quaternion.h"

namespace Vardex::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

// Moves the player's capsule with input values and the Run, Jump and Crouch actions, then measures
// feet position, speed, capsule size and events after simulated time. Starting and stopping an
// action takes effect at once and may be refused, while speed and view height need frames to
// settle. Landing speeds and step counts come from listeners that write to the test's locals.
// Heights are counted from 0.08, where the feet rest on the floor.
class PlayerMovementTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Floor();
    }
    // Horizontal speed over one second of steady input.
    float SteadySpeed(PlayerRig& rig) {
        // Two seconds let the speed settle; the distance covered in the one second after that is
        // the speed itself, with no division. Height is left out.
        Run(2.0f);
        const Vector3 a = rig.Feet();
        Run(1.0f);
        const Vector3 d = rig.Feet() - a;
        return Vector2{d.x, d.z}.Magnitude();
    }
};

TEST_F(PlayerMovementTest, StartsStandingOnTheGround) {
    PlayerRig rig = MakePlayer({}, {0, 1.5f, 0});
    // Checked before any frame: the player built at 1.5 has already been put down near the floor.
    EXPECT_NEAR(rig.Feet().y, PlayerMovement::kGroundPlacementGap, 1e-4f);
    Run(0.5f);
    EXPECT_TRUE(rig.player->IsGrounded.Get());
    EXPECT_NEAR(rig.Feet().y, 0.08f, 5e-3f);
}

// One input and the speed it must lead to. With run set the run is forced to start, but the
// movement may still end it, as the backward case expects.
struct SpeedCase {
    const char* what;
    Vector2 input;
    bool run;
    float expected;
};

TEST_F(PlayerMovementTest, SpeedsFollowTheDirectionAndTheRunRule) {
    // Both diagonals have length 1 (0.36 + 0.64), so the expected number is the chosen speed
    // itself, not scaled by a weaker input.
    const std::vector<SpeedCase> cases = {
        {"walking ahead", {0, 1}, false, 2.5f},
        {"running ahead", {0, 1}, true, 4.5f},
        {"a forward diagonal uses the side speed", {0.6f, 0.8f}, false, 1.5f},
        {"any backward input uses the back speed and never runs", {0.6f, -0.8f}, true, 1.0f},
    };
    for (const SpeedCase& c : cases) {
        PlayerRig rig = MakePlayer([](PlayerRig& r) {
            r.movement->m_ForwardSpeed = 2.5f;
            r.movement->m_SideSpeed = 1.5f;
            r.movement->m_BackSpeed = 1.0f;
            // No stamina is used, so a run cannot tire out during the 3 seconds of measuring.
            r.vitals->m_StaminaDepletionRate = 0.0f;
        });
        Run(0.5f);
        rig.player->MoveInput.Set(c.input);
        if (c.run) rig.player->Run.ForceStart();
        EXPECT_NEAR(SteadySpeed(rig), c.expected, 0.05f) << c.what;
        EXPECT_EQ(rig.player->Walk.Active(), !rig.player->Run.Active()) << c.what;
        // The old rig must be gone before the next one is made, or the two capsules could meet.
        engine::Destroy(rig.root);
        Run(0.1f);
    }
}

TEST_F(PlayerMovementTest, RunningNeedsForwardInputAndEndsOnItsOwn) {
    PlayerRig rig = MakePlayer();
    Run(0.5f);
    rig.player->MoveInput.Set({0, -1});
    EXPECT_FALSE(rig.player->Run.TryStart()) << "backward";
    rig.player->MoveInput.Set({0, 1});
    ASSERT_TRUE(rig.player->Run.TryStart());
    Run(0.2f);
    rig.player->MoveInput.Set({0, -1});
    Run(0.05f);
    EXPECT_FALSE(rig.player->Run.Active()) << "moving backward ends the run";

    rig.player->MoveInput.Set({0, 1});
    ASSERT_TRUE(rig.player->Run.TryStart());
    Run(0.2f);
    rig.player->Stamina.Set(0.0f);
    // With the depletion off, it is the value 0 itself that ends the run and not a further drain.
    rig.vitals->m_StaminaDepletionRate = 0.0f;
    Run(0.05f);
    EXPECT_FALSE(rig.player->Run.Active()) << "stamina exactly 0 ends the run";
}

TEST_F(PlayerMovementTest, JumpReachesItsHeightAndLandsAfterTheJumpTimer) {
    PlayerRig rig = MakePlayer();
    Run(0.5f);
    ASSERT_TRUE(rig.player->Jump.TryStart());
    // The take-off speed for a height of 1 under a gravity of 20 is √(2 × 20 × 1) ≈ 6.32, and it
    // is set before any frame runs.
    EXPECT_NEAR(rig.movement->DesiredVelocityLocal().y, std::sqrt(2.0f * 20.0f * 1.0f), 1e-4f);
    float apex = 0.0f;
    // The first two steps run whatever the jump's state, so the loop cannot end before the player
    // has left the floor. A flight lasts about 2 × 6.32 / 20 = 0.63 seconds, or 38 frames, well
    // inside the limit of 60.
    for (int i = 0; i < 60 && (i < 2 || rig.player->Jump.Active()); ++i) {
        engine::Engine::Step(1.0f / 60.0f);
        apex = std::max(apex, rig.Feet().y);
    }
    EXPECT_NEAR(apex - 0.08f, 1.0f, 0.02f);
    EXPECT_FALSE(rig.player->Jump.Active()) << "landing ends the jump";
    EXPECT_TRUE(rig.player->IsGrounded.Get());
    EXPECT_FALSE(rig.player->Jump.TryStart()) << "right after a landing";
    Run(0.35f);
    EXPECT_TRUE(rig.player->Jump.TryStart());
}

TEST_F(PlayerMovementTest, ALandingAfterAJumpScalesTheVelocityToUnitLength) {
    PlayerRig rig = MakePlayer();
    Run(0.5f);
    rig.player->MoveInput.Set({1, 0});
    Run(1.0f);
    ASSERT_TRUE(rig.player->Jump.TryStart());
    // Negative means no landing yet; the listener overwrites it and so ends the loop.
    float landed = -1;
    rig.player->FallImpact.AddListener(Listener<float>{[out = &landed](float speed) { *out = speed; }});
    Vector3 before;
    for (int i = 0; i < 60 && landed < 0; ++i) {
        // Read before each step, so when the loop ends this is the velocity with which the player
        // came into the landing frame.
        before = rig.movement->DesiredVelocityLocal();
        engine::Engine::Step(1.0f / 60.0f);
    }
    ASSERT_GT(landed, 5.0f);
    EXPECT_NEAR(landed, std::fabs(before.y), 1e-4f);
    // That frame's grounded update then moved the unit vector toward the target.
    const Vector3 unit = before.Normalized();
    // One frame's share of the way to the target at a rate of 5 per second. For example, (2.5, -6)
    // has length 6.5 and becomes (0.385, -0.923), and x then moves to 0.385 + (2.5 - 0.385) / 12 ≈
    // 0.56.
    const float k = 5.0f / 60.0f;
    const Vector3 expected = unit + (Vector3{2.5f, 0, 0} - unit) * k;
    EXPECT_NEAR((rig.movement->DesiredVelocityLocal() - expected).Magnitude(), 0.0f, 1e-3f);
}

TEST_F(PlayerMovementTest, WalkingOffAnEdgeFallsFromRestAndKeepsItsSpeed) {
    Box("Ledge", Vector3{0, 1.5f, 0}, Vector3{4, 3, 4});  // top at y = 3, edge at x = 2
    PlayerRig rig = MakePlayer({}, {1, 3.1f, 0});
    Run(0.3f);
    rig.player->MoveInput.Set({1, 0});
    float landed = -1;
    rig.player->FallImpact.AddListener(Listener<float>{[out = &landed](float speed) { *out = speed; }});
    Run(0.8f);
    rig.player->MoveInput.Set({0, 0});
    // Only an impact of at least 1 ends the loop, so a faint touch of the ground is not taken for
    // the landing.
    for (int i = 0; i < 120 && landed < 1; ++i) engine::Engine::Step(1.0f / 60.0f);
    EXPECT_NEAR(rig.Feet().y, 0.08f, 0.01f);
    // The anti-bump push of the last grounded frame takes the first metre at once (it keeps the player
    // on stairs and slopes going down); two metres of free fall follow, up to a frame's worth of speed.
    EXPECT_NEAR(landed, std::sqrt(2 * 20 * 2.0f), 0.4f);
    // Unit scaling would leave x at 1 or less, and the input is zero by now, so more than 1.5 can
    // only be speed kept from the walk.
    EXPECT_GT(rig.movement->DesiredVelocityLocal().x, 1.5f) << "no unit scaling without a jump";
}

TEST_F(PlayerMovementTest, AHardLandingCostsHealthByTheFallSpeed) {
    PlayerRig rig = MakePlayer();
    Run(0.2f);
    rig.root->GetTransform().SetPosition(Vector3{0, 3.08f, 0});
    float landed = -1;
    rig.player->FallImpact.AddListener(Listener<float>{[out = &landed](float speed) { *out = speed; }});
    for (int i = 0; i < 120 && landed < 1; ++i) engine::Engine::Step(1.0f / 60.0f);
    // For the expected √80 ≈ 8.94 the loss is 100 × 8.94 / 15 × 0.9 ≈ 53.7, which leaves about 46
    // health, so the result is not cut off at zero.
    ASSERT_GT(landed, 4.0f);
    // The last grounded frame's anti-bump push takes the first metre at once; two metres of free fall
    // follow, up to a frame's worth of speed.
    EXPECT_NEAR(landed, std::sqrt(2 * 20 * 2.0f), 0.4f);
    // 100 × speed / 15, less the 10 % generic resistance.
    EXPECT_NEAR(rig.player->Health.Get(), 100.0f - 100.0f * landed / 15.0f * 0.9f, 0.01f);
}

TEST_F(PlayerMovementTest, CrouchingLowersTheCapsuleAndTheView) {
    PlayerRig rig = MakePlayer();
    Run(0.5f);
    ASSERT_TRUE(rig.player->Crouch.TryStart());
    // The capsule halves at once and its centre drops to half the new height, so the feet stay
    // where they are. The view follows over time, from 1.7 down to 0.7.
    EXPECT_FLOAT_EQ(rig.controller->Height(), 1.0f);
    EXPECT_FLOAT_EQ(rig.controller->Center().y, 0.5f);
    Run(0.5f);
    EXPECT_NEAR(rig.lookRoot->GetTransform().LocalPosition().y, 0.7f, 1e-4f);
    rig.player->MoveInput.Set({0, 1});
    EXPECT_NEAR(SteadySpeed(rig), 2.5f * 0.7f, 0.05f);
    EXPECT_FALSE(rig.player->Run.TryStart()) << "no running while crouched";
    ASSERT_TRUE(rig.player->Crouch.TryStop());
    EXPECT_FLOAT_EQ(rig.controller->Height(), 2.0f);
    Run(0.5f);
    EXPECT_NEAR(rig.lookRoot->GetTransform().LocalPosition().y, 1.7f, 1e-4f);
}

// The crouched capsule's top is at 1.08; a ceiling anywhere below the standing top (2.08) must keep the
// player down, also one closer than a capsule radius to the crouched head.
TEST_F(PlayerMovementTest, StandingUpUnderALowCeilingIsRefused) {
    for (float ceiling : {1.2f, 1.5f, 2.0f}) {
        PlayerRig rig = MakePlayer({}, {0, 0.1f, 10});
        Run(0.3f);
        ASSERT_TRUE(rig.player->Crouch.TryStart());
        // Built only after the crouch, because a standing capsule would already reach into it. The
        // bar is 0.5 thick, so a centre 0.25 higher puts its underside exactly at the tested
        // height.
        engine::GameObject* bar = Box("Ceiling", Vector3{0, ceiling + 0.25f, 10}, Vector3{4, 0.5f, 4});
        Run(0.5f);
        EXPECT_FALSE(rig.player->Crouch.TryStop()) << "ceiling at " << ceiling;
        EXPECT_TRUE(rig.player->Crouch.Active());
        EXPECT_FALSE(rig.player->Jump.TryStart()) << "a jump only tries to stand up";
        EXPECT_TRUE(rig.player->Crouch.Active());
        engine::Destroy(bar);
        Run(0.1f);
        EXPECT_FALSE(rig.player->Jump.TryStart()) << "the jump stands the player up instead";
        EXPECT_FALSE(rig.player->Crouch.Active());
        engine::Destroy(rig.root);
        Run(0.1f);
    }
}

TEST_F(PlayerMovementTest, StandingUpWaitsForTheCrouchDuration) {
    PlayerRig rig = MakePlayer();
    Run(0.5f);
    ASSERT_TRUE(rig.player->Crouch.TryStart());
    Run(0.2f);
    // Refused after 0.2 seconds and allowed after 0.35; the refusal leaves the player crouched and
    // free to try again.
    EXPECT_FALSE(rig.player->Crouch.TryStop());
    Run(0.15f);
    EXPECT_TRUE(rig.player->Crouch.TryStop());
}

// A 40 degree ramp rising along +z.
engine::GameObject* Ramp(float degrees) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    const Vector3 along{0, std::sin(a), std::cos(a)}, normal{0, std::cos(a), -std::sin(a)};
    // The centre lies half the 8 m length up the slope and half the 0.2 thickness under its
    // surface, so the surface meets the floor at z = 2. For 40 degrees that is about (0, 2.49,
    // 5.13).
    const Vector3 center = Vector3{0, 0, 2} + along * 4.0f - normal * 0.1f;
    engine::GameObject* ramp = engine::testing::PhysicsTest::Box("Ramp", center, Vector3{6, 0.2f, 8});
    // The angle is negative because a positive turn about x would tip the +z end down.
    ramp->GetTransform().SetRotation(engine::Quaternion::Euler(-degrees, 0, 0));
    return ramp;
}

TEST_F(PlayerMovementTest, AnIdlePlayerSlidesDownASteepSlopeAndInputStopsTheSlide) {
    Ramp(40.0f);
    for (bool sliding : {false, true}) {
        PlayerRig rig =
            MakePlayer([sliding](PlayerRig& r) { r.movement->m_EnableSliding = sliding; }, {0, 4.5f, 5.5f});
        // At z = 5.5 the slope is 3.5 × tan 40° ≈ 2.9 high and the player is built at 4.5, so it
        // needs this time to come to rest on it.
        Run(0.3f);
        const Vector3 start = rig.Feet();
        Run(0.5f);
        // Downhill is towards smaller z, so a slide gives a positive number.
        const float slid = start.z - rig.Feet().z;
        if (!sliding) {
            EXPECT_NEAR(slid, 0.0f, 0.05f) << "without sliding the player stands";
        } else {
            EXPECT_GT(slid, 0.3f) << "downhill";
            EXPECT_LT(rig.Feet().y, start.y);
        }
        engine::Destroy(rig.root);
        Run(0.1f);
    }
}

TEST_F(PlayerMovementTest, TheStepCycleStartsShortAndGrowsToTheStepLength) {
    PlayerRig rig = MakePlayer();
    int steps = 0;
    rig.player->MoveCycleEnded.AddListener(Listener<>{[n = &steps] { ++*n; }});
    Run(0.2f);
    rig.player->MoveInput.Set({0, 1});
    Run(2.0f);
    // Full steps of 1.2 m at 2.5 m/s would give only about 4 in these 2 seconds, so more than 4
    // shows that the first ones were shorter.
    const int early = steps;
    EXPECT_GT(early, 4) << "short first steps";
    steps = 0;
    Run(2.4f);  // 6 m at a 1.2 m step
    // 6 / 1.2 = 5, give or take one for where in a cycle the count began.
    EXPECT_NEAR(steps, 5, 1);
    EXPECT_GE(rig.player->MoveCycle.Get(), 0.0f);
    EXPECT_LT(rig.player->MoveCycle.Get(), 1.0f);
}

TEST_F(PlayerMovementTest, AStepLengthOfZeroHasNoCycle) {
    // A cycle divided by this length would not be a number, and the comparison with 0 would then
    // fail.
    PlayerRig rig = MakePlayer([](PlayerRig& r) { r.movement->m_StepLength = 0.0f; });
    int steps = 0;
    rig.player->MoveCycleEnded.AddListener(Listener<>{[n = &steps] { ++*n; }});
    rig.player->MoveInput.Set({0, 1});
    Run(1.0f);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(rig.player->MoveCycle.Get(), 0.0f);
    // The same holds for a division by the frame's time.
    engine::Engine::Step(0.0f);  // a frame of no time
    EXPECT_EQ(rig.player->MoveCycle.Get(), 0.0f);
}

TEST_F(PlayerMovementTest, DeathStopsTheMovement) {
    PlayerRig rig = MakePlayer();
    rig.player->MoveInput.Set({0, 1});
    Run(1.0f);
    rig.player->Death.Send();
    rig.player->MoveInput.Set({0, 0});
    // No frame has run since Death was sent, so the zero comes from the event itself and not from
    // slowing down without input.
    EXPECT_EQ(rig.movement->DesiredVelocityLocal(), Vector3::zero);
}

}  // namespace
}  // namespace Vardex::testing
