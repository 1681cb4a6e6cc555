/*
 * Checks how a navigation surface is baked from boxes, meshes and scene colliders, and what it
 * answers afterwards. The direct tests fill a NavMeshGeometry, bake it into a NavMesh and query
 * that through SamplePosition, CalculatePath or DebugLines. The scene tests go through
 * NavMeshSceneGeometry::Collect and NavigationSystem::BakeScene, so they also cover which objects
 * are picked up. Useful answers need a successful bake first, which is why those bakes are
 * asserted and end the test on failure. Positions and lengths are compared with tolerances because
 * the baked surface approximates its input.
 */
#include <cmath>
#include <limits>

#include "NavTestLevel.h"
#include "engine/core/Debug.h"
#include "engine/navigation/NavMeshSceneGeometry.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {
namespace {

class NavMeshBakeTest : public NavigationTest {};

TEST_F(NavMeshBakeTest, BakesFloorAndSamplesNearestPoint) {
    NavMeshGeometry g;
    AddFloor(g);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(g, {}));
    EXPECT_TRUE(mesh.IsBaked());
    EXPECT_GT(mesh.PolygonCount(), 0);

    NavMeshHit hit;
    // The floor's top is at y = 0, so a point 1 m above it lands straight below at distance 1,
    // within the reach of 2. The looser 0.15 leaves room for the baked height to differ a little
    // from the box's top.
    ASSERT_TRUE(mesh.SamplePosition(Vector3(3, 1, 2), hit, 2.0f));
    EXPECT_NEAR(hit.position.x, 3.0f, 0.05f);
    EXPECT_NEAR(hit.position.z, 2.0f, 0.05f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.distance, 1.0f, 0.15f);
    // Too far above, or off the floor's edge by more than the reach.
    EXPECT_FALSE(mesh.SamplePosition(Vector3(3, 5, 2), hit, 2.0f));
    // The same hit still held the successful result from above, so this proves that a failed query
    // resets the flag.
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(mesh.SamplePosition(Vector3(40, 0, 0), hit, 2.0f));
}

TEST_F(NavMeshBakeTest, PathGoesAroundWall) {
    NavMeshGeometry g;
    AddFloor(g);
    // AddWall marks the wall Walkable too, so its 2 m height, not its area type, is what forces
    // the detour.
    AddWall(g);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(g, {}));
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GE(path.corners.size(), 4u);  // start, two corners around the wall's end, end
    EXPECT_FALSE(path.polygons.empty());
    // Passing the bare wall end at (6, 0.5) costs about 7.5 + 1 + 7.5 = 16 m, and the agent's
    // clearance adds a little, so 14 to 20 brackets a single sensible way round.
    EXPECT_GT(path.Length(), 14.0f);  // the straight line is 10 m
    EXPECT_LT(path.Length(), 20.0f);
    // The limits below are the wall's half sizes, 6 and 0.5, each widened by 0.4.
    for (const Vector3& c : path.corners) {
        // No corner inside the wall grown by the agent radius.
        EXPECT_FALSE(std::fabs(c.x) < 6.4f && std::fabs(c.z) < 0.9f) << c.x << ", " << c.z;
    }
    EXPECT_NEAR(path.corners.front().z, -5.0f, 0.05f);
    EXPECT_NEAR(path.corners.back().z, 5.0f, 0.05f);
}

TEST_F(NavMeshBakeTest, UnreachableDestinationGivesPartialPath) {
    NavMeshGeometry g;
    AddFloor(g);
    // This floor covers x from 35 to 45 while the main one ends at x = 10, leaving a 25 m gap.
    AddFloor(g, Vector3(40, 0, 0), 10.0f);  // an island nobody can walk to
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(g, {}));
    NavMeshPath path;
    // CalculatePath returns true for a partial path as well, so a caller that must arrive has to
    // check the status too.
    ASSERT_TRUE(mesh.CalculatePath(Vector3(0, 0, 0), Vector3(40, 0, 0), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_GT(path.corners.back().x, 8.5f);  // as close as the main floor goes
    EXPECT_LT(path.corners.back().x, 10.0f);
}

TEST_F(NavMeshBakeTest, SlopeAndClimbSettingsDecideWhatIsWalkable) {
    // A 2 m wide step of the given height next to the floor, and a 30 degree ramp.
    struct Case {
        float climb, slope;
        bool stepReachable, rampReachable;
    };
    // Each setting is varied against the first row: raising the climb opens only the step,
    // lowering the slope closes only the ramp.
    const Case cases[] = {{0.4f, 45.0f, false, true}, {0.8f, 45.0f, true, true}, {0.4f, 20.0f, false, false}};
    for (const Case& c : cases) {
        NavMeshGeometry g;
        AddFloor(g);
        // Centre 0.3 and height 0.6 put the step's top at 0.6, above a climb of 0.4 and below one
        // of 0.8.
        g.AddBox(Bounds(Vector3(-5, 0.3f, 0), Vector3(4, 0.6f, 4)), Matrix4x4::identity, NavArea::Walkable);
        const Matrix4x4 ramp = Matrix4x4::TRS(Vector3(5, 0, 0), Quaternion::Euler(0, 0, 30), Vector3::one);
        // The box's top passes through the ramp's pivot, so it crosses the floor at x = 5 and its
        // low half lies buried. That leaves no edge to climb, and slope alone decides. At x = 7
        // the surface is 2 * tan(30) = 1.15 up, the height used for the destination.
        g.AddBox(Bounds(Vector3(0, -0.05f, 0), Vector3(6, 0.1f, 3)), ramp, NavArea::Walkable);
        NavMeshBuildSettings s;
        s.agentClimb = c.climb;
        s.agentSlope = c.slope;
        NavMesh mesh;
        ASSERT_TRUE(mesh.Bake(g, s));
        NavMeshPath path;
        // The status is needed as well as the result, since an unreachable step still yields a
        // partial path.
        const bool toStep = mesh.CalculatePath(Vector3(0, 0, 6), Vector3(-5, 0.6f, 0), path) &&
                            path.status == NavMeshPathStatus::PathComplete;
        EXPECT_EQ(toStep, c.stepReachable) << "climb " << c.climb;
        // The ramp's high end is about 1.5 m up at x = 7.6.
        const bool toRamp = mesh.CalculatePath(Vector3(0, 0, 6), Vector3(7.0f, 1.15f, 0), path) &&
                            path.status == NavMeshPathStatus::PathComplete;
        EXPECT_EQ(toRamp, c.rampReachable) << "slope " << c.slope;
    }
}

TEST_F(NavMeshBakeTest, BadSettingsAndGeometryAreRefusedAndKeepTheOldSurface) {
    NavMeshGeometry g;
    AddFloor(g);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(g, {}));
    // Taken after the good bake; the refusals below must leave this number unchanged.
    const uint64_t version = mesh.Version();

    LogCapture log;
    NavMeshBuildSettings bad;
    bad.cellSize = 0.0f;
    EXPECT_FALSE(mesh.Bake(g, bad));
    EXPECT_TRUE(log.Contains("NavMesh: bake refused, setting out of range: cellSize"));
    // Resets the cell size, so that the slope is the only bad setting in the next bake.
    bad = {};
    // NaN compares false with everything, so a plain "below minimum or above maximum" test would
    // let it through.
    bad.agentSlope = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(mesh.Bake(g, bad));
    EXPECT_FALSE(mesh.Bake(NavMeshGeometry{}, {}));
    EXPECT_TRUE(log.Contains("NavMesh: bake failed: there is no geometry to bake from"));
    // A level far too big for the grid is refused instead of allocating without bound.
    NavMeshGeometry huge;
    AddFloor(huge, Vector3::zero, 5000.0f);
    EXPECT_FALSE(mesh.Bake(huge, {}));
    EXPECT_TRUE(log.Contains("NavMesh: bake failed: the level is too large for the cell size"));
    // Only obstacles: nothing to walk on.
    NavMeshGeometry blocks;
    blocks.AddBox(Bounds(Vector3::zero, Vector3(4, 1, 4)), Matrix4x4::identity, NavArea::Obstacle);
    EXPECT_FALSE(mesh.Bake(blocks, {}));
    EXPECT_TRUE(log.Contains("NavMesh: bake failed: no walkable surface was found"));

    // After five refused bakes the first surface is still in place, so a failed rebake does not
    // cost the level its navigation.
    EXPECT_TRUE(mesh.IsBaked());
    EXPECT_EQ(mesh.Version(), version);
}

TEST_F(NavMeshBakeTest, GeometryRefusesBrokenTriangles) {
    LogCapture log;
    NavMeshGeometry g;
    auto make = [](std::vector<Vector3> positions, std::vector<uint32_t> indices) {
        Mesh m("tri");
        m.vertices = std::move(positions);
        m.triangles = std::move(indices);
        return m;
    };
    const std::vector<Vector3> tri = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // Two indices do not make a triangle. The next mesh has a full triple, but index 3 points past
    // its three vertices, 0 to 2.
    EXPECT_FALSE(g.AddMesh(make(tri, {0, 1}), NavArea::Walkable));
    EXPECT_FALSE(g.AddMesh(make(tri, {0, 1, 3}), NavArea::Walkable));
    const std::vector<Vector3> nan = {{0, 0, 0}, {0, std::numeric_limits<float>::quiet_NaN(), 1}, {1, 0, 0}};
    EXPECT_FALSE(g.AddMesh(make(nan, {0, 1, 2}), NavArea::Walkable));
    // Refusal is all or nothing: the vertices of a refused mesh are not left behind either.
    EXPECT_TRUE(g.Empty());
    EXPECT_EQ(g.VertexCount(), 0);
    EXPECT_TRUE(log.Contains("NavMeshGeometry: mesh 'tri': an index is out of range; triangles skipped"));
    EXPECT_TRUE(
        log.Contains("NavMeshGeometry: mesh 'tri': a vertex is not a finite number; triangles skipped"));
    EXPECT_TRUE(g.AddMesh(make(tri, {0, 1, 2}), NavArea::Walkable, Matrix4x4::Translate(Vector3(0, 2, 0))));
    EXPECT_EQ(g.TriangleCount(), 1);
    // Vertices are stored as a flat x, y, z array, so element 1 is the first vertex's height: 0
    // from the mesh plus 2 from the transform.
    EXPECT_FLOAT_EQ(g.Vertices()[1], 2.0f);
}

TEST_F(NavMeshBakeTest, BoxTrianglesFaceOutwardEvenWhenMirrored) {
    // The last two scales have a negative determinant, which mirrors the box and would turn its
    // triangles inside out unless the winding is swapped.
    for (const Vector3 scale : {Vector3(1, 1, 1), Vector3(-1, 1, 1), Vector3(1, -2, 1)}) {
        NavMeshGeometry g;
        const Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), scale);
        g.AddBox(Bounds(Vector3::zero, Vector3(2, 2, 2)), m, NavArea::Walkable);
        ASSERT_EQ(g.TriangleCount(), 12);
        const auto& v = g.Vertices();
        const auto& idx = g.Indices();
        const Vector3 center(1, 2, 3);
        for (int t = 0; t < 12; ++t) {
            auto at = [&](int k) {
                // An index counts vertices, so it is multiplied by 3 to reach that vertex's x in
                // the flat array.
                const size_t i = static_cast<size_t>(idx[static_cast<size_t>(3 * t + k)]) * 3;
                return Vector3(v[i], v[i + 1], v[i + 2]);
            };
            const Vector3 n = Vector3::Cross(at(1) - at(0), at(2) - at(0));
            const Vector3 mid = (at(0) + at(1) + at(2)) / 3.0f;
            // The box is convex and its centre lies inside, so an outward normal always has a
            // positive dot product with the direction from the centre to the triangle. Only the
            // sign matters, so the normal need not be unit length.
            EXPECT_GT(Vector3::Dot(n, mid - center), 0.0f) << "triangle " << t;
        }
    }
}

TEST_F(NavMeshBakeTest, DebugLinesOutlineTheSurface) {
    NavMeshGeometry g;
    AddFloor(g);
    AddWall(g);
    NavMesh mesh;
    std::vector<NavMeshDebugLine> lines;
    // Asking before the bake is allowed and gives no lines.
    mesh.DebugLines(lines);
    EXPECT_TRUE(lines.empty());
    ASSERT_TRUE(mesh.Bake(g, {}));
    mesh.DebugLines(lines);
    ASSERT_FALSE(lines.empty());
    int boundary = 0;
    for (const NavMeshDebugLine& l : lines) {
        boundary += l.boundary ? 1 : 0;
        EXPECT_LE(std::fabs(l.from.x), 10.0f);
        EXPECT_LE(std::fabs(l.to.z), 10.0f);
        EXPECT_GT(l.from.y, 0.0f);  // lifted over the floor
    }
    EXPECT_GE(boundary, 8);  // the outer square and the hole around the wall
    // Strictly fewer, so that some inner polygon edges are reported besides the outline.
    EXPECT_LT(boundary, static_cast<int>(lines.size()));
}

TEST_F(NavMeshBakeTest, SceneBakeGathersStaticCollidersAndWalkableMeshes) {
    // Floor and wall as static box colliders; a trigger, a moving body and an inactive box are ignored.
    GameObject* floor = GameObject::Create("Floor");
    floor->GetTransform().SetPosition(Vector3(0, -0.1f, 0));
    floor->AddComponent<BoxCollider>(Vector3::zero, Vector3(20, 0.2f, 20));
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform().SetPosition(Vector3(0, 1, 0));
    wall->AddComponent<BoxCollider>(Vector3::zero, Vector3(12, 2, 1));
    GameObject* trigger = GameObject::Create("Trigger");
    trigger->AddComponent<BoxCollider>(Vector3(0, 1, 6), Vector3(4, 2, 4))->SetIsTrigger(true);
    GameObject* crate = GameObject::Create("Crate");
    // The crate spans z from -8 to -4, so the path's start at z = -5 lies inside it. The trigger
    // likewise covers the end at z = 5. Either would spoil the path if it were baked in.
    crate->GetTransform().SetPosition(Vector3(0, 1, -6));
    crate->AddComponent<BoxCollider>(Vector3::zero, Vector3(4, 2, 4));
    crate->AddComponent<Rigidbody>();
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<BoxCollider>(Vector3(6, 1, 6), Vector3(3, 2, 3));
    hidden->SetActive(false);
    // A walkable render mesh: a 4 x 4 quad high up, reached by nothing.
    auto quad = std::make_shared<Mesh>("Ledge");
    quad->vertices = {{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}};
    // This winding gives an upward normal, so the quad counts as ground.
    quad->triangles = {0, 1, 2, 0, 2, 3};
    GameObject* ledge = GameObject::Create("Ledge");
    ledge->GetTransform().SetPosition(Vector3(30, 5, 0));
    ledge->AddComponent<NavMeshSource>(quad);

    NavMeshGeometry gathered;
    // The three are the floor, the wall and the ledge.
    EXPECT_EQ(NavMeshSceneGeometry::Collect({}, gathered), 3);

    NavigationSystem& nav = NavigationSystem::Get();
    ASSERT_TRUE(nav.BakeScene({}));
    const std::shared_ptr<NavMesh>& mesh = nav.CurrentNavMesh();
    ASSERT_TRUE(mesh && mesh->IsBaked());
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.Length(), 14.0f);
    NavMeshHit hit;
    // The reach of 0.3 is deliberately short: if one of these boxes blocked, the nearest floor
    // would be at least 1.5 m away and the sample would fail.
    EXPECT_TRUE(mesh->SamplePosition(Vector3(0, 0, 6), hit, 0.3f));   // the trigger does not block
    EXPECT_TRUE(mesh->SamplePosition(Vector3(0, 0, -6), hit, 0.3f));  // nor does the moving crate
    EXPECT_TRUE(mesh->SamplePosition(Vector3(6, 0, 6), hit, 0.3f));   // nor the inactive box
    EXPECT_TRUE(mesh->SamplePosition(Vector3(30, 5, 0), hit, 0.3f));  // the marked mesh is floor

    // Layers outside the mask are left out: with the wall on layer 3, the way is straight.
    wall->SetLayer(3);
    NavMeshBuildSettings s;
    // Clears bit 3 and keeps all other layers.
    s.layerMask = ~(1 << 3);
    const uint64_t version = mesh->Version();
    ASSERT_TRUE(nav.BakeScene(s));
    EXPECT_GT(mesh->Version(), version);
    ASSERT_TRUE(mesh->CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), path));
    EXPECT_NEAR(path.Length(), 10.0f, 0.1f);
}

TEST_F(NavMeshBakeTest, SceneWithoutGeometryIsReported) {
    LogCapture log;
    EXPECT_FALSE(NavigationSystem::Get().BakeScene({}));
    EXPECT_TRUE(log.Contains("NavigationSystem: the scene has no static geometry to bake"));
    // A failed bake must not install an empty surface.
    EXPECT_EQ(NavigationSystem::Get().CurrentNavMesh(), nullptr);
}

TEST_F(NavMeshBakeTest, SphereColliderBlocksWithoutBecomingFloor) {
    NavMeshGeometry g;
    AddFloor(g);
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform().SetPosition(Vector3(0, 0.5f, 0));
    ball->AddComponent<SphereCollider>(0.5f);
    // Collect adds to the geometry already there, so the floor and the ball are baked together.
    NavMeshSceneGeometry::Collect({}, g);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(g, {}));
    NavMeshHit hit;
    // The ball has radius 0.5 and rests on the floor, so its top is exactly at y = 1.
    EXPECT_FALSE(mesh.SamplePosition(Vector3(0, 1.0f, 0), hit, 0.3f));  // not on top
    ASSERT_TRUE(mesh.SamplePosition(Vector3(0, 0, 0), hit, 2.0f));
    // Kept clear of its side (outline simplification may cut the hole's corners a little).
    EXPECT_GT(Horizontal(hit.position, Vector3::zero), 0.75f);
}

}  // namespace
}  // namespace engine::testing
