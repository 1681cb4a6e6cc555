/*
 * Checks what rays, sphere and capsule casts and overlap queries report, and how layers, triggers,
 * meshes and moved objects affect them. Most tests place unit boxes along the z axis and shoot
 * from the origin, so an expected distance is the box's centre minus 0.5. Queries run straight
 * after the scene is built, usually with no physics step between, so they depend on new colliders
 * being visible at once. Several tests reuse one RaycastHit, which every successful query fills
 * anew.
 */
#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/core/Debug.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::testing {
namespace {

using QueryTest = PhysicsTest;

constexpr int kEnemies = 8;

// The near box's front face is at 5 - 0.5 = 4.5, and its normal points back towards the ray's
// start.
TEST_F(QueryTest, RaycastReportsTheNearestHitWithPointNormalAndDistance) {
    GameObject* near = Box("Near", Vector3{0, 0, 5}, Vector3::one);
    Box("Far", Vector3{0, 0, 10}, Vector3::one);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 100.0f));
    EXPECT_EQ(hit.collider.Get(), near->GetComponent<Collider>());
    EXPECT_LT(Vector3::Distance(hit.point, Vector3{0, 0, 4.5f}), 1e-4f);
    EXPECT_LT(Vector3::Distance(hit.normal, Vector3::back), 1e-4f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // A box has no triangles to name, so the index is -1.
    EXPECT_EQ(hit.triangleIndex, -1);
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
    // Without a body the hit's transform is the collider's own; with one it is the body's, as a
    // later test shows.
    EXPECT_EQ(hit.GetTransform(), &near->GetTransform());
}

TEST_F(QueryTest, RaycastHonoursLayerMasksAndLength) {
    // The three boxes stand in one line, hidden at 3, default at 5 and enemy at 10, so the name of
    // the nearest hit tells which layers the mask let through.
    Box("Default", Vector3{0, 0, 5}, Vector3::one, LayerMask::Default);
    Box("Enemy", Vector3{0, 0, 10}, Vector3::one, kEnemies);
    Box("Hidden", Vector3{0, 0, 3}, Vector3::one, LayerMask::IgnoreRaycast);
    struct Case {
        int mask;
        float length;
        const char* expected;  // null: a miss
    };
    // The enemy's front face is at 9.5, so a ray of 9.4 m stops just before it. A mask of 0
    // selects no layer and so hits nothing.
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, 100, "Default"},  // "Ignore Raycast" left out by default
        {Physics::AllLayers, 100, "Hidden"},
        {LayerMask::Bit(kEnemies), 100, "Enemy"},
        {LayerMask::Bit(kEnemies), 9.4f, nullptr},  // too short to reach it
        {0, 100, nullptr},
        {LayerMask::Bit(kEnemies) | LayerMask::Bit(LayerMask::Default), 100, "Default"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that no case sees the hit of the one before; after a miss
        // the fields must still be blank.
        RaycastHit hit;
        const bool found = Physics::Raycast(Vector3::zero, Vector3::forward, hit, c.length, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(found) << c.mask;
            EXPECT_EQ(hit.collider.Get(), nullptr);
            EXPECT_EQ(hit.point, Vector3::zero);
            EXPECT_EQ(hit.normal, Vector3::zero);
        } else {
            ASSERT_TRUE(found) << c.mask;
            EXPECT_EQ(hit.collider->Name(), c.expected) << c.mask;
        }
    }
}

// The trigger stands in front of the wall, so the name that comes back shows whether triggers were
// counted. An explicit rule wins over the global setting, and UseGlobal defers to it.
TEST_F(QueryTest, TriggersAreHitByDefaultAndSkippedOnRequest) {
    GameObject* trigger = Box("Trigger", Vector3{0, 0, 3}, Vector3::one);
    trigger->GetComponent<Collider>()->SetIsTrigger(true);
    Box("Wall", Vector3{0, 0, 6}, Vector3::one);
    struct Case {
        bool global;
        QueryTriggerInteraction rule;
        const char* expected;
    };
    const Case cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, "Trigger"},
        {false, QueryTriggerInteraction::UseGlobal, "Wall"},
        {true, QueryTriggerInteraction::Ignore, "Wall"},
        {false, QueryTriggerInteraction::Collide, "Trigger"},
    };
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 100, Physics::AllLayers, c.rule));
        EXPECT_EQ(hit.collider->Name(), c.expected);
        // The small sphere lies wholly inside the trigger and far from the wall, so it finds one
        // collider or none. The first letter tells "Trigger" from "Wall", so the expected names
        // have to keep different first letters.
        EXPECT_EQ(Physics::OverlapSphere(Vector3{0, 0, 3}, 0.1f, Physics::AllLayers, c.rule).size(),
                  c.expected[0] == 'T' ? 1u : 0u);
    }
}

TEST_F(QueryTest, RayStartingInsideAColliderIgnoresIt) {
    // Spans -1 to 1 on each axis, so the ray from z = 0.3 starts inside this box and also inside
    // the player's capsule.
    Box("Around", Vector3::zero, Vector3::one * 2);
    GameObject* wall = Box("Wall", Vector3{0, 0, 5}, Vector3::one);
    GameObject* capsule = GameObject::Create("Player");
    capsule->AddComponent<CharacterController>();
    capsule->GetTransform().SetPosition(Vector3{0, 0, 0.2f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0.3f}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider.Get(), wall->GetComponent<Collider>());
    // From outside, the same box is hit.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, -5}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->Name(), "Around");
    // The variant that returns all hits leaves out the surrounding shapes as well: only the wall
    // remains.
    EXPECT_EQ(Physics::RaycastAll(Vector3{0, 0, 0.3f}, Vector3::forward).size(), 1u);
}

// Two of the three boxes in line are switched off in different ways, one by its collider and one
// by its object, so the ray has to go through to the third.
TEST_F(QueryTest, DisabledCollidersAndInactiveObjectsAreNeverHit) {
    GameObject* a = Box("A", Vector3{0, 0, 3}, Vector3::one);
    GameObject* b = Box("B", Vector3{0, 0, 6}, Vector3::one);
    Box("C", Vector3{0, 0, 9}, Vector3::one);
    a->GetComponent<Collider>()->SetEnabled(false);
    b->SetActive(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->Name(), "C");
    // The sphere reaches z from 2 to 4 and so meets only A, whose collider is disabled.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3{0, 0, 3}, 1.0f).empty());
    b->SetActive(true);
    // No step runs after the activation; the box has to be back for the very next query.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->Name(), "B");
}

TEST_F(QueryTest, BadArgumentsHitNothing) {
    // The wall is well within reach, so every miss below is due to the bad argument.
    Box("Wall", Vector3{0, 0, 3}, Vector3::one);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::zero, hit));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 0.0f));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, -1.0f));
    // Comparisons with NaN are false, so a plain check for length <= 0 would let this one through.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, NAN));
    EXPECT_FALSE(Physics::Raycast(Vector3{NAN, 0, 0}, Vector3::forward, hit));
    EXPECT_FALSE(Physics::SphereCast(Vector3::zero, -1.0f, Vector3::forward, hit));
    // The centre lies inside the wall; only the negative radius keeps the result empty.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3{0, 0, 3}, -1.0f).empty());
    EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward * 1e-3f, hit));  // any length of direction
}

TEST_F(QueryTest, RaycastAllReturnsEachColliderOnceNearestFirst) {
    // Created out of order, so that sorting by distance and sorting by creation give different
    // results.
    Box("Third", Vector3{0, 0, 9}, Vector3::one);
    Box("First", Vector3{0, 0, 3}, Vector3::one);
    Box("Second", Vector3{0, 0, 6}, Vector3::one);
    std::vector<RaycastHit> hits;
    // The return value is the number of hits written to the vector.
    ASSERT_EQ(Physics::RaycastNonAlloc(Vector3::zero, Vector3::forward, hits), 3);
    EXPECT_EQ(hits[0].collider->Name(), "First");
    EXPECT_EQ(hits[1].collider->Name(), "Second");
    EXPECT_EQ(hits[2].collider->Name(), "Third");
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);
}

TEST_F(QueryTest, LinecastStopsAtTheEndPoint) {
    Box("Wall", Vector3{0, 0, 5}, Vector3::one);
    // The wall's face is at 4.5: this line ends 0.1 short of it, the next one 0.1 inside.
    EXPECT_FALSE(Physics::Linecast(Vector3::zero, Vector3{0, 0, 4.4f}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast(Vector3::zero, Vector3{0, 0, 4.6f}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

// The distance is how far the sphere's centre travels, not how far away the surface is: from y = 5
// with radius 0.5 it stops at 4.5. The hit point lies on the floor itself.
TEST_F(QueryTest, SphereCastTravelsUntilTheSphereTouches) {
    GameObject* floor = Floor();
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3{1, 5, 2}, 0.5f, Vector3::down, hit, 10.0f));
    EXPECT_EQ(hit.collider.Get(), floor->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
    EXPECT_LT(Vector3::Distance(hit.point, Vector3{1, 0, 2}), 2e-3f);
    EXPECT_LT(Vector3::Distance(hit.normal, Vector3::up), 1e-3f);
    // Too short to reach.
    EXPECT_FALSE(Physics::SphereCast(Vector3{1, 5, 2}, 0.5f, Vector3::down, hit, 4.4f));
    // A sphere passing beside a post misses it; a wider one touches.
    Box("Post", Vector3{2, 1, 0}, Vector3{1, 2, 1});  // x from 1.5 to 2.5
    // From x = 0.9 a radius of 0.5 reaches 1.4 and misses the post's side at 1.5, while 0.7
    // reaches 1.6. With the larger radius the sphere's underside is at 0.3, clear of the floor.
    EXPECT_FALSE(Physics::SphereCast(Vector3{0.9f, 1, -5}, 0.5f, Vector3::forward, hit, 10.0f));
    ASSERT_TRUE(Physics::SphereCast(Vector3{0.9f, 1, -5}, 0.7f, Vector3::forward, hit, 10.0f));
    EXPECT_EQ(hit.collider->Name(), "Post");
}

TEST_F(QueryTest, CastsIgnoreCollidersOverlappingTheStartShape) {
    Floor();
    GameObject* crate = Box("Crate", Vector3{0, 1, 0}, Vector3::one);  // from y 0.5 to 1.5
    RaycastHit hit;
    // The start sphere pokes into the crate: only the floor below is reported.
    ASSERT_TRUE(Physics::SphereCast(Vector3{0, 1.8f, 0}, 0.4f, Vector3::down, hit, 10.0f));
    // At y = 1.8 the sphere reaches down to 1.4, below the crate's top at 1.5, so the crate counts
    // as overlapping the start and is passed over.
    EXPECT_EQ(hit.collider->Name(), "Floor");
    // Clear of it, the crate is hit first.
    ASSERT_TRUE(Physics::SphereCast(Vector3{0, 2.0f, 0}, 0.4f, Vector3::down, hit, 10.0f));
    EXPECT_EQ(hit.collider.Get(), crate->GetComponent<Collider>());
    // The sphere's underside starts at 2.0 - 0.4 = 1.6, which is 0.1 above the crate.
    EXPECT_NEAR(hit.distance, 0.1f, 2e-3f);
    ASSERT_TRUE(
        Physics::CapsuleCast(Vector3{-1, 1, -3}, Vector3{1, 1, -3}, 0.2f, Vector3::forward, hit, 10.0f));
    EXPECT_EQ(hit.collider->Name(), "Crate");
    // The capsule's ends at x = -1 and 1 pass beside the crate, so its middle makes the contact:
    // from -3 + 0.2 = -2.8 to the face at -0.5 is 2.3.
    EXPECT_NEAR(hit.distance, 2.3f, 2e-3f);
}

// Results come in creation order, not by distance: C is listed first although it is the farthest
// of the three.
TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersInCreationOrder) {
    GameObject* c = Box("C", Vector3{-3, 0, 0}, Vector3::one);  // created first, farthest
    Sphere("A", Vector3{1, 0, 0}, 0.5f);
    Box("B", Vector3{0, 0, 2}, Vector3::one);
    Box("Far", Vector3{10, 0, 0}, Vector3::one);
    Box("Corner", Vector3{3.0f, 3.0f, 0}, Vector3::one);  // its box is in the query's box, the shape is not
    std::vector<Collider*> found;
    // The corner box's nearest point is (2.5, 2.5, 0), about 3.54 from the centre, so it lies
    // outside the radius of 3 even though the bounding boxes overlap.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero, 3.0f, found), 3);
    EXPECT_EQ(found[0], c->GetComponent<Collider>());
    EXPECT_EQ(found[1]->Name(), "A");
    EXPECT_EQ(found[2]->Name(), "B");
    // The box's top is at 0.5. This sphere reaches down to 0.4 and touches it; the next reaches
    // only 0.6.
    EXPECT_TRUE(Physics::CheckSphere(Vector3{10, 0.9f, 0}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3{10, 1.1f, 0}, 0.5f));
}

// Results are listed per collider, not per body, so one body with three shapes appears three
// times, each entry naming that body.
TEST_F(QueryTest, OverlapSphereListsEveryColliderOfABodyOnce) {
    GameObject* barrel = GameObject::Create("Barrel");
    Rigidbody* body = barrel->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    barrel->AddComponent<SphereCollider>(0.5f);
    barrel->AddComponent<BoxCollider>(Vector3{0, 1, 0}, Vector3::one);
    barrel->AddComponent<CapsuleCollider>(0.2f, 1.0f, 1, Vector3{0, -1, 0});
    const auto found = Physics::OverlapSphere(Vector3::zero, 2.0f);
    ASSERT_EQ(found.size(), 3u);
    for (Collider* c : found) EXPECT_EQ(c->AttachedRigidbody(), body);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 5, 0}, Vector3::down, hit));
    // The box is the topmost shape, with its top at y = 1.5, so the ray from above meets it first.
    EXPECT_EQ(hit.collider.Get(), barrel->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody.Get(), body);
}

TEST_F(QueryTest, HitTransformIsTheBodysWhenTheColliderIsOnAChild) {
    GameObject* zombie = GameObject::Create("Zombie");
    Rigidbody* body = zombie->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    GameObject* head = GameObject::Create("Head", &zombie->GetTransform());
    head->GetTransform().SetLocalPosition(Vector3{0, 0, 5});
    head->AddComponent<SphereCollider>(0.3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Head");
    EXPECT_EQ(hit.rigidbody.Get(), body);
    // The collider tells which part was hit, here the head, while the transform leads to the
    // object that owns the body.
    EXPECT_EQ(hit.GetTransform(), &zombie->GetTransform());
}

TEST_F(QueryTest, MeshColliderReportsTheTriangleAndBarycentricCoordinate) {
    auto mesh = std::make_shared<Mesh>("Ground");
    // Two triangles making the square 0..4 x 0..4 at y = 0, facing up.
    mesh->vertices = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}};
    // The corner order of both triangles gives a normal along +y, and only that side is hit by
    // rays.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    GameObject* ground = GameObject::Create("Ground");
    ground->GetTransform().SetPosition(Vector3{10, 0, 0});
    auto* collider = ground->AddComponent<MeshCollider>(mesh);
    RaycastHit hit;
    // The ground is moved by 10 in x, so world x = 13 is local x = 3.
    ASSERT_TRUE(Physics::Raycast(Vector3{13, 5, 1}, Vector3::down, hit));
    EXPECT_EQ(hit.collider.Get(), collider);
    // At local (3, 0, 1) x is greater than z, which puts the point on the second triangle's side
    // of the diagonal.
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    // Local (3, 0, 1) = 0.5 a + 0.25 b + 0.25 c for the corners (0,0,0), (4,0,4), (4,0,0).
    EXPECT_LT(Vector3::Distance(hit.barycentricCoordinate, Vector3{0.25f, 0.25f, 0.5f}), 1e-4f);
    // The weights follow the triangle's corner order, vertices 0, 2 and 3: 0.25 * (0, 0, 0) + 0.25
    // * (4, 0, 4) + 0.5 * (4, 0, 0) = (3, 0, 1). The collider turns the triangle's index back into
    // those vertex indices, so the third corner is vertex 3.
    uint32_t corners[3];
    ASSERT_TRUE(collider->GetTriangleIndices(hit.triangleIndex, corners));
    EXPECT_EQ(corners[2], 3u);
    // The back of the triangles is not hit from below.
    EXPECT_FALSE(Physics::Raycast(Vector3{13, -5, 1}, Vector3::up, hit));
    // A sphere lying on it overlaps it.
    EXPECT_EQ(Physics::OverlapSphere(Vector3{11, 0.4f, 2}, 0.5f).size(), 1u);
    // With its centre at 0.6 the sphere's underside stays 0.1 above the ground.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3{11, 0.6f, 2}, 0.5f).empty());
}

TEST_F(QueryTest, ConvexMeshColliderCanBePartOfABody) {
    auto mesh = std::make_shared<Mesh>("Tetra");
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    mesh->triangles = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    Floor();
    GameObject* rock = GameObject::Create("Rock");
    rock->GetTransform().SetPosition(Vector3{0, 3, 0});
    // The second argument makes the collider convex, the form this test gives to a moving body.
    rock->AddComponent<MeshCollider>(mesh, true);
    Rigidbody* body = rock->AddComponent<Rigidbody>();
    Steps(150);
    EXPECT_GT(body->Position().y, -0.05f);
    // The object's origin is one corner of the tetrahedron and the other corners are 1 m away from
    // it, so whichever way the rock comes to rest, the origin lies between about 0 and 1.
    EXPECT_LT(body->Position().y, 1.1f);
}

TEST_F(QueryTest, InvalidMeshIsLoggedAndLeftOut) {
    // Has to exist before the collider is added, or a message logged at that moment would be
    // missed.
    LogCapture log;
    auto mesh = std::make_shared<Mesh>("Broken");
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}};
    // Index 7 points past the two vertices. The component is still created, but it must stay out
    // of the physics world.
    mesh->triangles = {0, 1, 7};
    GameObject* go = GameObject::Create("Broken");
    auto* collider = go->AddComponent<MeshCollider>(mesh);
    EXPECT_FALSE(collider->IsInWorld());
    EXPECT_TRUE(log.Contains("can't be used for collision"));
    EXPECT_FALSE(Physics::Raycast(Vector3{0.5f, 5, 0}, Vector3::down));
}

TEST_F(QueryTest, MovedStaticColliderIsFoundWhereItWentAfterTheNextStep) {
    GameObject* box = Box("Box", Vector3{0, 0, 5}, Vector3::one);
    box->GetTransform().SetPosition(Vector3{5, 0, 5});
    // Applies the move without running a step; the second half of the test leaves the same job to
    // Steps.
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward));
    box->GetTransform().SetPosition(Vector3{0, 0, 5});
    Steps(1);
    EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward));
    box->GetTransform().SetLocalScale(Vector3{1, 1, 4});  // now z from 3 to 7
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    // Scaling by 4 in z moves the front face from 4.5 to 5 - 2 = 3, so a changed scale has to
    // resize the shape, not just its position.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
}

TEST_F(QueryTest, ColliderBoundsFollowTheTransform) {
    GameObject* box = Box("Spawn", Vector3{1, 2, 3}, Vector3{2, 4, 6});
    box->GetTransform().SetLocalScale(Vector3{2, 1, 1});
    const Bounds b = box->GetComponent<Collider>()->GetBounds();
    EXPECT_EQ(b.center, (Vector3{1, 2, 3}));
    // The size (2, 4, 6) scaled by (2, 1, 1) is (4, 4, 6), and the extents are half of that.
    EXPECT_LT(Vector3::Distance(b.extents, Vector3{2, 2, 3}), 1e-5f);
}

TEST_F(QueryTest, QueriesSeeATeleportAtOnceWithoutAStep) {
    GameObject* target = Box("Target", Vector3{0, 0, 5}, Vector3::one);
    // Starts 10 m above the ray's line, so at first only the target can be hit.
    Rigidbody* body = Box("Body", Vector3{0, 10, 5}, Vector3::one)->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 100.0f));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Target");
    // Moved between steps (a frame without a physics step, or straight after a spawn).
    target->GetTransform().SetPosition(Vector3{20, 0, 5});
    body->GetTransform().SetPosition(Vector3{0, 0, 8});
    // Neither Steps nor SyncTransforms runs after the moves; the query itself has to take them
    // into account. It covers both a static collider and a kinematic body.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 100.0f));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Body");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    // The target has to be found at its new place as well as gone from the old one.
    EXPECT_TRUE(Physics::Raycast(Vector3{20, 0, 0}, Vector3::forward, 100.0f));
}

TEST_F(QueryTest, DebugLinesOutlineColliders) {
    Box("Box", Vector3::zero, Vector3::one);
    std::vector<DebugLine> lines;
    Physics::CollectDebugLines(lines);
    EXPECT_GE(lines.size(), 12u);  // at least a box's edges
}

TEST_F(QueryTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // An unknown name gives -1, and a layer number out of range gives an empty name, so neither
    // lookup fails outright.
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_TRUE(LayerMask::SetLayerName(9, "Enemy"));
    // The unknown name adds no bit: the result is 1 + 512 = 513. Using its -1 as a shift count
    // would be undefined.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Enemy", "Unknown"}), 1 | (1 << 9));
    LogCapture log;
    // Layer 5 already carries the name "UI" and can't be renamed, while 32 is past the last layer,
    // 31. Both calls return false, and the old name stays.
    EXPECT_FALSE(LayerMask::SetLayerName(5, "Menu"));
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Too far"));
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(Physics::DefaultRaycastLayers & LayerMask::Bit(LayerMask::IgnoreRaycast), 0);
    // Bit 31 is the sign bit of a 32-bit int, so this mask is negative; a membership test written
    // as "greater than 0" would miss the layer.
    EXPECT_TRUE(LayerMask(LayerMask::Bit(31)).Contains(31));
}

}  // namespace
}  // namespace engine::testing
