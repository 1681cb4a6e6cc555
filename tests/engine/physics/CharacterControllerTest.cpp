/*
 * Drives a CharacterController through small box scenes and checks where it ends up, what it
 * reports touching and what velocity it claims. Most tests set the Walker's speed and run frames
 * with Steps; each frame Walker turns speed into one Move and records the flags and hits that come
 * back. A few tests call Move directly, without running frames afterwards, so that Walker adds no
 * motion of its own. The expected numbers assume frames of 0.02 s, a radius of 0.5 and a skin gap
 * of 0.08.
 */
#include <cmath>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerColliderHit.h"

namespace engine::testing {
namespace {

// Walks the controller like the framework's player does: horizontal speed times the frame time, pressed to
// the ground by a fixed distance per frame while grounded, falling otherwise.
class Walker : public Behaviour {
public:
    void Update() override {
        auto* cc = GetComponent<CharacterController>();
        const float dt = Time::DeltaTime();
        // IsGrounded still describes the previous Move here, so a landing clears the fall speed
        // one frame later.
        fall = cc->IsGrounded() ? 0.0f : fall + 9.81f * dt;
        // The anti-bump push is a distance per frame and is not scaled by dt, while the fall is a
        // speed and has to be.
        const float down = cc->IsGrounded() ? -antiBump : -fall * dt;
        const CollisionFlags f = cc->Move(Vector3{speed.x * dt, down, speed.z * dt});
        // Gathers the flags of all frames so far, while flags holds just the latest; a brief touch
        // can be checked after the run.
        seen = seen | f;
        flags = f;
    }
    void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }

    Vector3 speed;
    float antiBump = 1.0f;
    float fall = 0.0f;
    CollisionFlags flags = CollisionFlags::None;
    CollisionFlags seen = CollisionFlags::None;
    std::vector<ControllerColliderHit> hits;
};

class CharacterControllerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Floor();
        player = GameObject::Create("Player");
        player->GetTransform().SetPosition(Vector3{0, 0.08f, 0});  // standing with the skin's gap
        controller = player->AddComponent<CharacterController>();
        // Lifts the capsule by 1 so that the object's position marks its feet, which is what Feet
        // relies on.
        controller->SetCenter(Vector3{0, 1, 0});
        walker = player->AddComponent<Walker>();
    }
    Vector3 Feet() const { return player->GetTransform().Position(); }
    // A ramp rising along +z at `degrees`, whose top surface meets the floor near z = 2.
    static GameObject* Ramp(float degrees) {
        const float a = degrees * Mathf::Deg2Rad;
        const Vector3 along{0, std::sin(a), std::cos(a)}, normal{0, std::cos(a), -std::sin(a)};
        // Slightly below the floor's top at y = 0, so the ramp emerges without a lip that could
        // act as a step.
        const Vector3 low{0, -0.05f, 2};  // lower edge of the top surface
        // Goes from the lower edge to the box's centre: half the 6 m length up the slope, then
        // half the 0.2 thickness in under the surface.
        const Vector3 center = low + along * 3.0f - normal * 0.1f;
        GameObject* ramp = Box("Ramp", center, Vector3{4, 0.2f, 6});
        ramp->GetTransform().SetRotation(Quaternion::Euler(-degrees, 0, 0));
        return ramp;
    }
    GameObject* player = nullptr;
    CharacterController* controller = nullptr;
    Walker* walker = nullptr;
};

TEST_F(CharacterControllerTest, StandsOnTheFloorGroundedWithNoVerticalVelocity) {
    Steps(10);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_EQ(walker->flags, CollisionFlags::Below);
    EXPECT_NEAR(Feet().y, 0.08f, 2e-3f);
    // The anti-bump push of a whole unit per frame comes out as no motion at all.
    EXPECT_NEAR(controller->Velocity().y, 0.0f, 0.1f);
}

TEST_F(CharacterControllerTest, WalksUpAStepNoHigherThanTheStepOffset) {
    Box("Step", Vector3{0, 0.1f, 3}, Vector3{4, 0.2f, 2});  // 0.2 high, from z 2 to 4
    walker->speed = Vector3{0, 0, 2};
    Steps(75);  // 1.5 s: z = 3, on the step
    EXPECT_NEAR(Feet().z, 3.0f, 0.05f);
    // The step's 0.2 plus the skin gap of 0.08.
    EXPECT_NEAR(Feet().y, 0.28f, 5e-3f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(CharacterControllerTest, AStepHigherThanTheOffsetIsAWall) {
    Box("Ledge", Vector3{0, 0.25f, 3}, Vector3{4, 0.5f, 2});  // 0.5 high
    walker->speed = Vector3{0, 0, 2};
    Steps(75);
    // The ledge's face is at z = 2; the capsule stops a radius and a skin gap short of it, at
    // 1.42. Unhindered it would have reached 3.
    EXPECT_NEAR(Feet().z, 2.0f - 0.5f - 0.08f, 0.01f);
    EXPECT_NEAR(Feet().y, 0.08f, 5e-3f);
    EXPECT_TRUE(HasFlag(walker->flags, CollisionFlags::Sides));
    EXPECT_TRUE(controller->IsGrounded());
    // Walking into the wall: the asked-for 2 m/s comes out as no forward velocity.
    EXPECT_NEAR(controller->Velocity().z, 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, StopsAtASlopeSteeperThanTheLimit) {
    Ramp(60);
    walker->speed = Vector3{0, 0, 2};
    Steps(100);
    // Free walking would reach z = 4 in these 100 frames, and following the ramp there would lift
    // the player about 3.5 m.
    EXPECT_LT(Feet().z, 2.3f);
    EXPECT_LT(Feet().y, 0.15f);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_TRUE(HasFlag(walker->seen, CollisionFlags::Sides));
}

TEST_F(CharacterControllerTest, ClimbsASlopeWithinTheLimit) {
    Ramp(25);
    walker->speed = Vector3{0, 0, 2};
    Steps(100);  // 2 s: about 2 m up the ramp
    EXPECT_GT(Feet().z, 3.5f);
    // Height follows from the distance past the ramp's foot: at z = 4 it is 2 * tan(25), about
    // 0.93. The tolerance covers the skin gap and the sunken lower edge.
    EXPECT_NEAR(Feet().y, (Feet().z - 2.0f) * std::tan(25 * Mathf::Deg2Rad), 0.15f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(CharacterControllerTest, FlagsNameWhatWasTouched) {
    Box("Ceiling", Vector3{0, 3.5f, 0}, Vector3{4, 1, 4});  // underside at y = 3
    Box("Wall", Vector3{0, 1, 2}, Vector3{4, 2, 1});        // face at z = 1.5
    Steps(2);
    struct Case {
        Vector3 motion;
        CollisionFlags expected;
    };
    // The order matters, because each move starts where the last one ended: the player must be off
    // the floor for the third case to give Sides alone.
    const Case cases[] = {
        {{0, 0.5f, 0}, CollisionFlags::None},    // rising in free air
        {{0, 2.0f, 0}, CollisionFlags::Above},   // head against the ceiling
        {{0, 0, 2.0f}, CollisionFlags::Sides},   // into the wall, in the air
        {{0, -3.0f, 0}, CollisionFlags::Below},  // back down to the floor
        {{0, -1.0f, 2.0f}, CollisionFlags::Sides | CollisionFlags::Below},
    };
    for (const Case& c : cases) {
        // Compared as a whole, so an extra flag fails the case as much as a missing one.
        EXPECT_EQ(controller->Move(c.motion), c.expected) << c.motion;
        EXPECT_EQ(controller->IsGrounded(), HasFlag(c.expected, CollisionFlags::Below)) << c.motion;
    }
    EXPECT_NEAR(Feet().y, 0.08f, 5e-3f);
    EXPECT_NEAR(Feet().z, 1.5f - 0.5f - 0.08f, 0.01f);
}

TEST_F(CharacterControllerTest, VelocityIsTheActualMoveOverTheFrameTime) {
    Steps(2);
    walker->speed = Vector3{3, 0, 0};
    Steps(10);
    EXPECT_NEAR(controller->Velocity().x, 3.0f, 1e-3f);
    EXPECT_NEAR(controller->Velocity().y, 0.0f, 1e-3f);
    // In slow motion the frame time shrinks with the move, so the velocity is the same.
    Time::SetTimeScale(0.2f);
    // At a scale of 0.2 the frame is 0.004 s and the move 0.012, and 0.012 / 0.004 is still 3.
    Steps(5);
    EXPECT_NEAR(controller->Velocity().x, 3.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallHitAtAnAngle) {
    Box("Wall", Vector3{0, 1, 2}, Vector3{20, 2, 1});
    walker->speed = Vector3{2, 0, 2};
    Steps(100);
    EXPECT_NEAR(Feet().z, 1.5f - 0.5f - 0.08f, 0.01f);
    // The full 2 m/s along the wall is kept for 2 s; only the part going into the wall is lost.
    EXPECT_NEAR(Feet().x, 4.0f, 0.1f);
    EXPECT_NEAR(controller->Velocity().x, 2.0f, 0.05f);
}

TEST_F(CharacterControllerTest, ReportsEachTouchWithTheColliderAndNormal) {
    GameObject* wall = Box("Wall", Vector3{0, 1, 2}, Vector3{4, 2, 1});
    walker->speed = Vector3{0, 0, 2};
    Steps(60);
    bool sawWall = false, sawFloor = false;
    for (const ControllerColliderHit& hit : walker->hits) {
        if (hit.collider.Get() == wall->GetComponent<Collider>()) {
            sawWall = true;
            // The normal points from the wall towards the player, and the point lies on the wall's
            // face, not on the capsule.
            EXPECT_LT(Vector3::Distance(hit.normal, Vector3::back), 1e-3f);
            EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f);
            EXPECT_EQ(hit.controller.Get(), controller);
        }
        sawFloor = sawFloor || hit.collider->Name() == "Floor";
    }
    EXPECT_TRUE(sawWall);
    EXPECT_TRUE(sawFloor);
}

TEST_F(CharacterControllerTest, TreatsBodiesAsObstaclesAndHonoursIgnoredPairs) {
    GameObject* crate = Box("Crate", Vector3{0, 0.5f, 2}, Vector3::one);
    crate->AddComponent<Rigidbody>();
    GameObject* ghost = Box("Ghost", Vector3{0, 1, -2}, Vector3{4, 2, 1});
    Physics::IgnoreCollision(controller, ghost->GetComponent<Collider>());
    walker->speed = Vector3{0, 0, 2};
    Steps(60);
    // Stopping at 0.92 shows that the crate was not pushed away, although it has a Rigidbody.
    EXPECT_NEAR(Feet().z, 1.5f - 0.5f - 0.08f, 0.02f);
    walker->speed = Vector3{0, 0, -2};
    Steps(100);
    // From 0.92 the walk covers 4 m, to about -3.08. Had the ghost blocked, the player would have
    // stopped near -0.92.
    EXPECT_LT(Feet().z, -2.5f);  // walked through the ignored wall
}

TEST_F(CharacterControllerTest, TeleportsByWritingTheTransform) {
    Steps(2);
    player->GetTransform().SetPosition(Vector3{5, 0.08f, 5});
    Steps(2);
    EXPECT_NEAR(Feet().x, 5.0f, 1e-4f);
    EXPECT_TRUE(controller->IsGrounded());
    RaycastHit hit;
    // The ray checks that the collision shape moved along with the transform, so that queries find
    // the player at the new place.
    ASSERT_TRUE(Physics::Raycast(Vector3{5, 1, 10}, Vector3::back, hit, 10.0f));
    EXPECT_EQ(hit.collider.Get(), controller);
}

TEST_F(CharacterControllerTest, MoveOnAnInactiveControllerIsRefused) {
    LogCapture log;
    controller->SetEnabled(false);
    EXPECT_EQ(controller->Move(Vector3{1, 0, 0}), CollisionFlags::None);
    // Compared exactly, since a refused move must not touch the position at all.
    EXPECT_EQ(Feet().x, 0.0f);
    EXPECT_TRUE(log.Contains("CharacterController.Move called on inactive controller"));
}

TEST_F(CharacterControllerTest, CollidersItCarriesAreNoObstacle) {
    // The shield starts at z = 0.6, just beyond the capsule's 0.5 radius and 0.08 skin, so it
    // would stop the walk at once if it counted.
    GameObject* shield = Box("Shield", Vector3{0, 1, 0.7f}, Vector3{1, 1, 0.2f});
    shield->GetTransform().SetParent(&player->GetTransform());
    walker->speed = Vector3{0, 0, 2};
    Steps(50);
    EXPECT_NEAR(Feet().z, 2.0f, 0.05f);
    // The player's 2 m plus the shield's own offset of 0.7 shows that it was carried along.
    EXPECT_NEAR(shield->GetTransform().Position().z, 2.7f, 0.05f);
}

}  // namespace
}  // namespace engine::testing
