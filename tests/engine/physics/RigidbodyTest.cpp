/*
 * Drops, pushes, spins and switches bodies on and off, then compares the outcome with
 * hand-computed physics. Each test builds its own bodies, advances them with Steps at 0.02 s per
 * step and reads position, velocity or a raycast back. The expected figures rely on a body's mass
 * being 1 until SetMass is called. Tests that isolate one effect turn gravity off first, since a
 * single step of it already adds about 0.2 m/s. Impulses and velocity changes are read back
 * without a step in several tests, while a plain force needs one step to show.
 */
#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"

namespace engine::testing {
namespace {

using RigidbodyTest = PhysicsTest;

// The box top is at y = 1 and the radius is 0.25, so a settled centre sits at 1.25. The 300 steps
// give 6 s to fall, stop bouncing and fall asleep; the unchanged x shows that the ball did not
// roll off.
TEST_F(RigidbodyTest, DroppedSphereComesToRestOnTopOfABox) {
    Box("Table", Vector3{0, 0.5f, 0}, Vector3{2, 1, 2});  // top at y = 1
    Rigidbody* ball = Ball("Ball", Vector3{0.1f, 3, 0}, 0.25f);
    Steps(300);
    EXPECT_NEAR(ball->Position().y, 1.25f, 0.01f);
    EXPECT_NEAR(ball->Position().x, 0.1f, 0.01f);
    EXPECT_LT(ball->Velocity().Magnitude(), 0.05f);
    EXPECT_TRUE(ball->IsSleeping());
}

TEST_F(RigidbodyTest, FreeFallFollowsGravityStepByStep) {
    Rigidbody* ball = Ball("Ball", Vector3{0, 10, 0}, 0.5f);
    Steps(50);  // one second
    // Bullet integrates velocity first, then position: after n steps y = y0 - g dt^2 n (n + 1) / 2.
    const float dt = 0.02f, n = 50;
    // With 50 steps the drop is 9.81 * 0.0004 * 1275 = 5.003 m. The continuous formula g t^2 / 2
    // gives 4.905 m, which the 1e-3 tolerance rejects, so this pins the integration order as well
    // as gravity.
    EXPECT_NEAR(ball->Position().y, 10.0f - 9.81f * dt * dt * n * (n + 1) / 2, 1e-3f);
    EXPECT_NEAR(ball->Velocity().y, -9.81f, 1e-3f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed;  // after one step, from a push of 10 along x
    };
    // Mass divides only Force and Impulse, and the step length scales only Force and Acceleration.
    // A push of 10 on mass 2 therefore gives 0.1, 0.2, 5 and 10 m/s in turn.
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 2.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 2.0f, 10.0f},
    };
    for (const Case& c : cases) {
        // Every case puts its ball at the origin, so the engine is initialized anew; a ball left
        // from the previous case would overlap this one and disturb its velocity.
        Engine::Initialize();
        Rigidbody* body = Ball("Body", Vector3::zero, 0.5f);
        body->SetUseGravity(false);
        body->SetMass(c.mass);
        body->AddForce(Vector3{10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        // Forces last one step; impulses were one-off.
        Steps(1);
        // A force that stayed in the accumulator would double the first case from 0.1 to 0.2 m/s
        // here.
        EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(RigidbodyTest, ExplosionPushesAwayFromTheShiftedCentreWithLinearFalloff) {
    struct Case {
        Vector3 bodyAt;
        float radius;
        float upwards;
        float expectedSpeed;  // VelocityChange of strength 10
        Vector3 expectedDirection;
    };
    const float s = 1.0f / std::sqrt(2.0f);
    // The upwards value lowers the centre for the direction only; the falloff still uses the
    // distance from the original centre. In the sixth case the direction runs from (0, -2, 0) to
    // (2, 0, 0), but the speed is 10 * (1 - 2/5) = 6, not the 4.3 that the longer slanted distance
    // of 2.83 m would give.
    const Case cases[] = {
        {{2, 0, 0}, 5.0f, 0.0f, 10.0f * (1 - 2.0f / 5), {1, 0, 0}},  // 2 of 5 m out: 60 %
        {{0, 0, 4}, 5.0f, 0.0f, 10.0f * (1 - 4.0f / 5), {0, 0, 1}},
        {{5, 0, 0}, 5.0f, 0.0f, 0.0f, {1, 0, 0}},                    // at the edge: nothing left
        {{6, 0, 0}, 5.0f, 0.0f, 0.0f, {0, 0, 0}},                    // outside: untouched
        {{3, 0, 0}, 0.0f, 0.0f, 10.0f, {1, 0, 0}},                   // radius 0: full strength anywhere
        {{2, 0, 0}, 5.0f, 2.0f, 10.0f * (1 - 2.0f / 5), {s, s, 0}},  // centre 2 m lower: lifted 45 degrees
        {{0, 0, 0}, 5.0f, 3.0f, 10.0f, {0, 1, 0}},                   // centred on the body: straight up
    };
    for (const Case& c : cases) {
        Engine::Initialize();
        Rigidbody* body = Ball("Body", c.bodyAt, 0.5f);
        body->SetUseGravity(false);
        body->AddExplosionForce(10.0f, Vector3::zero, c.radius, c.upwards, ForceMode::VelocityChange);
        const Vector3 v = body->Velocity();
        EXPECT_NEAR(v.Magnitude(), c.expectedSpeed, 1e-4f) << c.bodyAt;
        // A body at rest has no direction to compare, so the direction in the rows with zero speed
        // is not checked.
        if (c.expectedSpeed > 0) {
            EXPECT_LT(Vector3::Distance(v.Normalized(), c.expectedDirection), 1e-4f) << c.bodyAt;
        }
    }
}

// With no mode given, the strength of 10 acts as a force for one step: 10 / 1 * 0.02 = 0.2 m/s.
// The ball is at the centre, so there is no falloff, and the upwards shift of 3 makes the push
// point along +y.
TEST_F(RigidbodyTest, ExplosionDefaultModeIsOneStepOfForce) {
    Rigidbody* body = Ball("Body", Vector3{0, 0, 0}, 0.5f);
    body->SetUseGravity(false);
    body->AddExplosionForce(10.0f, Vector3::zero, 5.0f, 3.0f);
    Steps(1);
    EXPECT_NEAR(body->Velocity().y, 10.0f * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, ForceAtAPointAlsoSpinsTheBody) {
    Rigidbody* body = Ball("Body", Vector3::zero, 0.5f);
    body->SetUseGravity(false);
    body->SetMaxAngularVelocity(100);
    body->AddForceAtPosition(Vector3{0, 0, 1}, Vector3{0.5f, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body->Velocity().z, 1.0f, 1e-4f);
    // r x F = (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0); solid ball inertia 0.4 m r^2 = 0.1.
    EXPECT_NEAR(body->AngularVelocity().y, -5.0f, 1e-3f);
}

TEST_F(RigidbodyTest, RelativeTorqueActsInTheBodysOwnAxes) {
    Rigidbody* body = Ball("Body", Vector3::zero, 0.5f);
    body->SetUseGravity(false);
    body->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));  // own x is world -z
    // No step runs between the turn and the torque, so the torque has to see the rotation just
    // written to the transform. VelocityChange leaves inertia out: 1 rad/s about the body's own x
    // becomes 1 rad/s about world -z.
    body->AddRelativeTorque(Vector3{1, 0, 0}, ForceMode::VelocityChange);
    const Vector3 w = body->AngularVelocity();
    EXPECT_LT(Vector3::Distance(w, Vector3{0, 0, -1}), 1e-3f) << w;
}

TEST_F(RigidbodyTest, SpinIsClampedToMaxAngularVelocity) {
    Rigidbody* body = Ball("Casing", Vector3::zero, 0.05f);
    body->SetUseGravity(false);
    // Without this, angular drag would eat into the spin during the steps and blur the exact
    // limits checked below.
    body->SetAngularDrag(0);
    body->SetAngularVelocity(Vector3{0, 100, 0});
    EXPECT_NEAR(body->AngularVelocity().Magnitude(), 50.0f, 1e-4f);  // the default limit
    body->SetMaxAngularVelocity(10000);
    // Raising the limit does not bring back the spin cut off earlier: the stored 50 plus 50 gives
    // 100. Had the clamp applied only when reading, the result would be 150.
    body->AddTorque(Vector3{0, 50, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(body->AngularVelocity().y, 100.0f, 1e-2f);
    // Lowering the limit below the current spin takes effect by the next step, without a new
    // torque or velocity being set.
    body->SetMaxAngularVelocity(20);
    Steps(1);
    EXPECT_NEAR(body->AngularVelocity().Magnitude(), 20.0f, 1e-2f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndFollowsItsTransform) {
    Rigidbody* body = Ball("Bone", Vector3{0, 2, 0}, 0.2f);
    body->SetIsKinematic(true);
    body->AddForce(Vector3{0, 100, 0}, ForceMode::Impulse);
    Steps(5);
    EXPECT_EQ(body->Position(), (Vector3{0, 2, 0}));
    body->GetTransform().SetPosition(Vector3{3, 2, 0});
    Steps(1);
    // The ray shows that the collision shape moved along with the transform: it meets the ball's
    // top at 2 + 0.2 = 2.2 above the new x.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{3, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider.Get(), body->GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, 2.2f, 1e-4f);
}

TEST_F(RigidbodyTest, TurningDynamicStartsFromRest) {
    Floor();
    Rigidbody* body = Ball("Bone", Vector3{0, 2, 0}, 0.2f);
    body->SetIsKinematic(true);
    // Moving 0.1 m per 0.02 s step amounts to 5 m/s. If that motion were carried over when the
    // body turns dynamic, the x velocity below would be 5 instead of 0.
    for (int i = 0; i < 10; ++i) {  // animated sideways
        body->GetTransform().SetPosition(Vector3{0.1f * static_cast<float>(i), 2, 0});
        Steps(1);
    }
    body->SetIsKinematic(false);
    body->AddForce(Vector3{0, 0, 10}, ForceMode::Impulse);
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(body->Velocity().z, 10.0f, 1e-4f);
    Steps(100);
    EXPECT_NEAR(body->Position().y, 0.2f, 0.02f);
}

TEST_F(RigidbodyTest, BodyWithoutAnEnabledColliderStillFalls) {
    Floor();
    GameObject* go = Sphere("Projectile", Vector3{0, 5, 0}, 0.1f);
    // Disabled before the body is added, so the body starts out with no shape at all.
    go->GetComponent<Collider>()->SetEnabled(false);
    Rigidbody* body = go->AddComponent<Rigidbody>();
    body->SetVelocity(Vector3{1, 0, 0});
    // Fifty steps drop it 5.003 m, just past y = 0; one step fewer would leave it about 0.19 m
    // above. A ball held by the floor would stop at 0.1.
    Steps(50);
    EXPECT_LT(body->Position().y, 0.0f);  // fell through the floor: it has nothing to touch with
    EXPECT_NEAR(body->Position().x, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vector3{1, 10, 0}, Vector3::down, 9.0f));
}

TEST_F(RigidbodyTest, WritingTheTransformTeleportsADynamicBody) {
    Rigidbody* body = Ball("Ball", Vector3{0, 0, 0}, 0.5f);
    body->SetUseGravity(false);
    body->SetVelocity(Vector3{1, 0, 0});
    Steps(10);
    // The write also puts x back to 0, discarding the 0.2 m travelled so far, but the velocity
    // survives the jump.
    body->GetTransform().SetPosition(Vector3{0, 0, 5});
    Steps(1);
    EXPECT_NEAR(body->Position().z, 5.0f, 1e-5f);
    EXPECT_NEAR(body->Position().x, 0.02f, 1e-5f);  // one step of its velocity after the jump
}

TEST_F(RigidbodyTest, CollidersOnChildrenMakeOneBodyWithTheirVolumeWeightedCentre) {
    GameObject* root = GameObject::Create("Barbell");
    // The body exists before any collider does, so the children's colliders must join it as they
    // are added and shift its centre of mass.
    Rigidbody* body = root->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    GameObject* left = GameObject::Create("Left", &root->GetTransform());
    left->GetTransform().SetLocalPosition(Vector3{-1, 0, 0});
    left->AddComponent<BoxCollider>(Vector3::zero, Vector3::one);
    GameObject* right = GameObject::Create("Right", &root->GetTransform());
    right->GetTransform().SetLocalPosition(Vector3{1, 0, 0});
    right->AddComponent<BoxCollider>(Vector3::zero, Vector3::one * 2.0f);  // 8 times the volume
    EXPECT_EQ(left->GetComponent<Collider>()->AttachedRigidbody(), body);
    // The volumes are 1 and 8, so the centre lies at 7/9, about 0.78, towards the bigger box. The
    // plain average of the two positions would be 0.
    EXPECT_NEAR(body->WorldCenterOfMass().x, (-1.0f * 1 + 1.0f * 8) / 9, 1e-4f);
    // A push through the centre of mass does not turn it.
    body->AddForceAtPosition(Vector3{0, 0, 1}, body->WorldCenterOfMass(), ForceMode::Impulse);
    EXPECT_LT(body->AngularVelocity().Magnitude(), 1e-5f);
    Steps(10);
    // The simulation moves the root alone; the children keep their local offsets exactly and
    // follow through the hierarchy.
    EXPECT_EQ(left->GetTransform().LocalPosition(), (Vector3{-1, 0, 0}));
    EXPECT_NEAR(root->GetTransform().Position().z, 0.2f, 1e-4f);
}

TEST_F(RigidbodyTest, DisablingAndEnablingKeepsTheVelocity) {
    Rigidbody* body = Ball("Ball", Vector3::zero, 0.5f);
    body->SetUseGravity(false);
    body->SetVelocity(Vector3{0, 0, 3});
    body->GetGameObject().SetActive(false);
    // The velocity must stay readable while the object is inactive, and the steps in between must
    // not move it. After reactivation a single step gives 3 * 0.02 = 0.06 m.
    EXPECT_EQ(body->Velocity(), (Vector3{0, 0, 3}));
    Steps(10);
    EXPECT_EQ(body->Position(), Vector3::zero);
    body->GetGameObject().SetActive(true);
    Steps(1);
    EXPECT_NEAR(body->Position().z, 0.06f, 1e-5f);
}

TEST_F(RigidbodyTest, InstantiatedBodyTakesForcesAtOnce) {
    GameObject* prefab = GameObject::Create("Grenade");
    prefab->AddComponent<SphereCollider>(0.1f);
    prefab->AddComponent<Rigidbody>()->SetUseGravity(false);
    // The prefab is inactive before it is copied, so it stays out of the simulation and must still
    // be at the origin at the end.
    prefab->SetActive(false);
    GameObject* copy = Instantiate(prefab, Vector3{0, 1, 0}, Quaternion::identity);
    copy->SetActive(true);
    // The impulse comes right after activation with no step in between, so the copy's body has to
    // be ready to take it by then.
    copy->GetComponent<Rigidbody>()->AddForce(Vector3{0, 0, 5}, ForceMode::Impulse);
    EXPECT_NEAR(copy->GetComponent<Rigidbody>()->Velocity().z, 5.0f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(copy->GetTransform().Position().z, 0.1f, 1e-4f);
    EXPECT_EQ(prefab->GetTransform().Position(), Vector3::zero);
}

TEST_F(RigidbodyTest, DragSlowsByExpOfMinusDragPerSecond) {
    Rigidbody* body = Ball("Ball", Vector3::zero, 0.5f);
    body->SetUseGravity(false);
    body->SetDrag(1.0f);
    body->SetVelocity(Vector3{10, 0, 0});
    Steps(50);
    // This is about 3.679. Multiplying by (1 - 0.02) each step would give 3.642, outside the
    // tolerance, so the decay has to follow the exponential.
    EXPECT_NEAR(body->Velocity().x, 10.0f * std::exp(-1.0f), 1e-2f);
}

TEST_F(RigidbodyTest, NonFiniteInputIsRefused) {
    Rigidbody* body = Ball("Ball", Vector3::zero, 0.5f);
    body->SetUseGravity(false);
    body->AddForce(Vector3{NAN, 0, 0}, ForceMode::Impulse);
    body->SetVelocity(Vector3{INFINITY, 0, 0});
    body->SetMass(NAN);
    Steps(2);
    EXPECT_EQ(body->Position(), Vector3::zero);
    // The refused mass leaves the earlier value in place; a NaN that got through would fail here,
    // as NaN equals nothing.
    EXPECT_EQ(body->Mass(), 1.0f);
}

TEST_F(RigidbodyTest, WithoutItsBodyAColliderIsStaticGeometryAgain) {
    Rigidbody* body = Ball("Ball", Vector3{0, 5, 0}, 0.5f);
    Steps(10);
    const float y = body->Position().y;
    // Disabling the body component leaves the collider enabled: the ball hangs where it was, and
    // rays still hit it but report no rigidbody.
    body->SetEnabled(false);
    Steps(10);
    EXPECT_EQ(body->Position().y, y);
    Collider* collider = body->GetComponent<Collider>();
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider.Get(), collider);
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
    // Enabling it again hands the collider back to the body, which resumes falling within one
    // step.
    body->SetEnabled(true);
    Steps(1);
    EXPECT_LT(body->Position().y, y);
}

}  // namespace
}  // namespace engine::testing
