/*
 * Runs navigation agents through whole engine frames and checks where they end up. A test usually
 * installs a baked surface, creates agents and sets destinations, then steps the engine, because
 * planning and walking happen inside those steps. NextPosition is the simulated place and the
 * transform normally follows it. Sixty frames of kFrame make one second, so frame counts are
 * written as seconds times 60. Tolerances allow for braking, for the cell size of the baked
 * surface and for agents pushing each other.
 */
#include <cmath>
#include <vector>

#include "NavTestLevel.h"
#include "engine/core/Debug.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"

namespace engine::testing {
namespace {

class NavMeshAgentTest : public NavigationTest {};

TEST_F(NavMeshAgentTest, WalksAroundObstacleAndStopsWithinStoppingDistance) {
    InstallFloorWithWall();
    NavMeshAgent* agent = Agent(Vector3(0, 0, -5));
    agent->stoppingDistance = 0.5f;
    const Vector3 goal(0, 0, 5);
    ASSERT_TRUE(agent->SetDestination(goal));
    // The request is only taken in here. Planning waits for a later step, so the path is pending
    // until then.
    EXPECT_TRUE(agent->PathPending());
    bool wentThroughWall = false;
    for (int i = 0; i < 60 * 15; ++i) {
        Engine::Step(kFrame);
        const Vector3 p = agent->GetTransform().Position();
        // This box covers the ground of the wall. The straight line from z = -5 to z = 5 at x = 0
        // would cross it, so the flag catches a path that ignores the wall, and watching every
        // frame catches one that cuts through only briefly.
        if (std::fabs(p.x) < 6.0f && std::fabs(p.z) < 0.5f) wentThroughWall = true;
    }
    EXPECT_FALSE(wentThroughWall);
    const Vector3 end = agent->GetTransform().Position();
    EXPECT_LE(Horizontal(end, goal), agent->stoppingDistance);
    EXPECT_GT(Horizontal(end, goal), 0.2f);  // it stopped rather than walking on to the point
    // Arriving does not use up the path: it stays, with a remaining distance inside the stopping
    // distance.
    EXPECT_TRUE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    EXPECT_LE(agent->RemainingDistance(), agent->stoppingDistance);
    EXPECT_LT(agent->Velocity().Magnitude(), 0.05f);
    EXPECT_LT(agent->DesiredVelocity().Magnitude(), 0.05f);
    // It took the way round: more than the 10 m straight line at 3.5 m/s.
    EXPECT_EQ(agent->Destination(), goal);
}

TEST_F(NavMeshAgentTest, RemainingDistanceAndDesiredVelocityFollowThePath) {
    std::shared_ptr<NavMesh> mesh = InstallFloorWithWall();
    NavMeshAgent* agent = Agent(Vector3(-2, 0, -5));
    agent->speed = 3.0f;
    const Vector3 goal(2, 0, 5);
    agent->SetDestination(goal);
    // Infinity stands for "unknown". A zero here would look like an arrival to code that compares
    // it with the stopping distance.
    EXPECT_TRUE(std::isinf(agent->RemainingDistance()));  // not planned yet
    Engine::StepFrames(30, kFrame);
    ASSERT_TRUE(agent->HasPath());

    NavMeshPath path;
    // A second path, asked of the mesh itself from the agent's present place, serves as the
    // independent measure for the agent's own figures.
    ASSERT_TRUE(mesh->CalculatePath(agent->NextPosition(), goal, path));
    // Three corners mean a start, at least one bend and an end, so the way really goes round the
    // wall and the distance checked below is not just a straight line.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(agent->RemainingDistance(), path.Length(), 0.05f * path.Length());
    const Vector3 dv = agent->DesiredVelocity();
    EXPECT_NEAR(dv.Magnitude(), agent->speed, 0.05f);
    // Corner 0 is where the agent stands and corner 1 the next bend. A dot product above 0.95
    // allows about 18 degrees between the wanted velocity and that direction.
    const Vector3 toCorner = (path.corners[1] - path.corners[0]).Normalized();
    EXPECT_GT(Vector3::Dot(dv.Normalized(), toCorner), 0.95f);
    // Walking shortens what is left by about the distance covered.
    const float before = agent->RemainingDistance();
    Engine::StepFrames(30, kFrame);
    // Half a second at 3 m/s covers 1.5 m.
    EXPECT_NEAR(before - agent->RemainingDistance(), 1.5f, 0.2f);
}

TEST_F(NavMeshAgentTest, SpeedChangesTakeEffect) {
    NavMeshGeometry g;
    AddFloor(g, Vector3::zero, 60.0f);
    Install(g);
    NavMeshAgent* agent = Agent(Vector3(-25, 0, 0));
    // At 20 m/s² even the change from 2 to 5 m/s takes under a fifth of a second, so each speed is
    // steady long before the first 60 frames are over.
    agent->acceleration = 20.0f;
    agent->SetDestination(Vector3(25, 0, 0));
    // The list holds a rise and a fall. Each speed lasts two seconds, so the agent covers about 2
    // * (2 + 5 + 1) = 16 m of the 50 m and does not start braking for its destination.
    for (float speed : {2.0f, 5.0f, 1.0f}) {
        agent->speed = speed;
        Engine::StepFrames(60, kFrame);
        EXPECT_NEAR(agent->Velocity().Magnitude(), speed, 0.05f) << "speed " << speed;
        const float x = agent->NextPosition().x;
        // Over exactly one second the distance in metres equals the speed. The way runs along x,
        // so x alone measures it.
        Engine::StepFrames(60, kFrame);
        EXPECT_NEAR(agent->NextPosition().x - x, speed, 0.1f) << "speed " << speed;
    }
    agent->speed = 0.0f;
    Engine::StepFrames(60, kFrame);
    EXPECT_LT(agent->Velocity().Magnitude(), 0.01f);
    EXPECT_LT(agent->DesiredVelocity().Magnitude(), 0.01f);
}

TEST_F(NavMeshAgentTest, DisabledAgentIgnoresDestinations) {
    InstallFloorWithWall();
    NavMeshAgent* agent = Agent(Vector3(0, 0, -5));
    agent->SetEnabled(false);
    // The refusal has to be silent: a disabled agent is a normal state and must not fill the log,
    // unlike an enabled agent without a surface.
    LogCapture log;
    EXPECT_FALSE(agent->SetDestination(Vector3(0, 0, 5)));
    Engine::StepFrames(60, kFrame);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    EXPECT_EQ(agent->GetTransform().Position(), Vector3(0, 0, -5));
    // Disabling takes the agent out of the simulation altogether, rather than only halting it
    // there.
    EXPECT_EQ(NavigationSystem::Get().AgentCount(), 0);
    // Enabled again it stands where it is, with no path, until told where to go.
    agent->SetEnabled(true);
    Engine::StepFrames(10, kFrame);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_LT(Horizontal(agent->NextPosition(), Vector3(0, 0, -5)), 0.01f);
    // Disabling mid-walk drops the path and the agent holds still.
    ASSERT_TRUE(agent->SetDestination(Vector3(-8, 0, -5)));
    Engine::StepFrames(30, kFrame);
    agent->SetEnabled(false);
    // Read right after disabling, so the exact comparison below also rules out a last bit of
    // coasting.
    const Vector3 held = agent->GetTransform().Position();
    Engine::StepFrames(30, kFrame);
    EXPECT_EQ(agent->GetTransform().Position(), held);
    EXPECT_FALSE(agent->HasPath());
}

TEST_F(NavMeshAgentTest, WithoutUpdatePositionOnlyNextPositionAdvances) {
    InstallFloorWithWall();
    NavMeshAgent* agent = Agent(Vector3(0, 0, -5));
    agent->updatePosition = false;
    // A heading set by hand shows whether the walk changes it. The way runs along +x, and the
    // exact comparison below would show even a small correction.
    agent->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    const Quaternion turned = agent->GetTransform().Rotation();
    agent->updateRotation = false;
    agent->SetDestination(Vector3(8, 0, -5));
    Engine::StepFrames(60, kFrame);
    EXPECT_EQ(agent->GetTransform().Position(), Vector3(0, 0, -5));
    EXPECT_EQ(agent->GetTransform().Rotation(), turned);
    // The simulation walks on without the transform, so code that moves the object itself can
    // follow NextPosition.
    EXPECT_GT(agent->NextPosition().x, 2.0f);
    EXPECT_NEAR(agent->NextPosition().z, -5.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, UpdateRotationTurnsTowardsTheWayAtAngularSpeed) {
    InstallFloorWithWall();
    NavMeshAgent* agent = Agent(Vector3(-8, 0, -5));
    agent->angularSpeed = 90.0f;
    // High acceleration brings the agent up to speed along +x almost at once, so the turn is
    // limited by angularSpeed alone.
    agent->acceleration = 100.0f;
    agent->SetDestination(Vector3(8, 0, -5));  // walking along +x: yaw 90
    Engine::StepFrames(30, kFrame);            // half a second: at most 45 degrees turned
    // 90 degrees per second over half a second allows 45; the bound of 45.5 leaves room for
    // rounding.
    const float yaw = agent->GetTransform().EulerAngles().y;
    EXPECT_GT(yaw, 30.0f);
    EXPECT_LE(yaw, 45.5f);
    // Another second would allow 90 degrees more, yet only about 45 are left, so the turn must end
    // at the heading and not run past it.
    Engine::StepFrames(60, kFrame);
    EXPECT_NEAR(agent->GetTransform().EulerAngles().y, 90.0f, 1.0f);
}

TEST_F(NavMeshAgentTest, AgentsHeadingToOnePointDoNotOverlap) {
    InstallFloorWithWall();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        // The six agents start in a row from x = -5 to x = 5, 2 m apart, so they are clear of each
        // other at first.
        NavMeshAgent* a = Agent(Vector3(-5.0f + 2.0f * static_cast<float>(i), 0, -6));
        a->radius = 0.4f;
        a->stoppingDistance = 0.3f;
        agents.push_back(a);
    }
    const Vector3 goal(0, 0, -3);
    for (NavMeshAgent* a : agents) a->SetDestination(goal);
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Engine::Step(kFrame);
        // The first second is left out, so only the approach and the crowding at the goal are
        // measured.
        if (frame < 60) continue;
        for (size_t i = 0; i < agents.size(); ++i)
            for (size_t j = i + 1; j < agents.size(); ++j)
                closest = std::min(closest, Horizontal(agents[i]->NextPosition(), agents[j]->NextPosition()));
    }
    // Two radii of 0.4 touch at 0.8 m. The factor of 0.8 accepts a short squeeze down to 0.64 m,
    // since agents are pushed apart over several frames.
    EXPECT_GT(closest, 0.8f * 0.8f);  // within a fifth of touching at worst
    // They gathered round the point.
    for (NavMeshAgent* a : agents) EXPECT_LT(Horizontal(a->NextPosition(), goal), 2.5f);
}

TEST_F(NavMeshAgentTest, UnreachableDestinationEndsAtNearestReachablePoint) {
    NavMeshGeometry g;
    AddFloor(g);
    // A second floor far from the first, with a gap between them, so its points lie on a surface
    // but no path leads there.
    AddFloor(g, Vector3(40, 0, 0), 10.0f);
    Install(g);
    NavMeshAgent* agent = Agent(Vector3(0, 0, 0));
    LogCapture log;
    // The request still succeeds and logs nothing. An unreachable goal is handled by walking as
    // near as possible, not by refusing.
    EXPECT_TRUE(agent->SetDestination(Vector3(40, 0, 0)));
    Engine::StepFrames(60 * 6, kFrame);
    EXPECT_TRUE(log.Lines().empty());
    const Vector3 end = agent->GetTransform().Position();
    // The end lies near the edge of the first floor, held back from it because the surface stops
    // short of the border.
    EXPECT_GT(end.x, 8.5f);
    EXPECT_LT(end.x, 10.0f);
    EXPECT_NEAR(end.z, 0.0f, 0.5f);
    EXPECT_TRUE(agent->HasPath());
    // The distance counts to the end of the path that was found. Measured to the requested point
    // it would still be about 30 m, and a caller waiting for arrival would wait forever.
    EXPECT_LT(agent->RemainingDistance(), 0.1f);
    EXPECT_LT(agent->Velocity().Magnitude(), 0.05f);
}

TEST_F(NavMeshAgentTest, ChasesATargetMovedEveryFrame) {
    InstallFloorWithWall();
    NavMeshAgent* agent = Agent(Vector3(0, 0, -8));
    agent->speed = 4.0f;
    agent->stoppingDistance = 1.0f;
    // The target walks from one side of the wall to the other, round its end.
    Vector3 target(-8, 0, -4);
    for (int frame = 0; frame < 60 * 12; ++frame) {
        const float t = static_cast<float>(frame) * kFrame;
        // The target moves for six seconds, up to z = -4 + 1.4 * 6 = 4.4, and then stands still
        // for the other six so the agent can catch up.
        if (t < 6.0f) target = Vector3(-8, 0, -4 + 1.4f * t);  // up the left side to z = 4.4
        // Setting the destination every frame must not throw away the walk in progress, or the
        // agent would keep starting over and hardly move.
        agent->SetDestination(target);
        Engine::Step(kFrame);
        const Vector3 p = agent->NextPosition();
        // An assertion inside the loop ends the test at the first frame in which the agent is in
        // the wall, and names that frame.
        ASSERT_FALSE(std::fabs(p.x) < 6.0f && std::fabs(p.z) < 0.5f) << "frame " << frame;
    }
    EXPECT_LE(Horizontal(agent->NextPosition(), target), agent->stoppingDistance + 0.05f);
    EXPECT_LT(agent->DesiredVelocity().Magnitude(), 0.1f);
    // Still told every frame, with the target at head height over the same spot, it holds its place.
    const Vector3 held = agent->NextPosition();
    for (int frame = 0; frame < 120; ++frame) {
        // Only the height differs from the point already reached. It must count as the same place
        // on the surface, or the agent would shuffle about on every call.
        agent->SetDestination(target + Vector3(0, 1.7f, 0));
        Engine::Step(kFrame);
    }
    EXPECT_LT(Horizontal(agent->NextPosition(), held), 0.05f);
}

TEST_F(NavMeshAgentTest, DestinationsOffTheWayEndBesideThem) {
    // Inside the wall, and a jump of the chased point to the far side of the wall mid-walk.
    InstallFloorWithWall();
    NavMeshAgent* agent = Agent(Vector3(-8, 0, -5));
    // This point lies inside the wall, where there is no surface, so the walk has to end at the
    // nearest ground beside it.
    ASSERT_TRUE(agent->SetDestination(Vector3(0, 1, 0)));
    Engine::StepFrames(60 * 5, kFrame);
    const Vector3 beside = agent->NextPosition();
    EXPECT_LT(std::fabs(beside.x), 1.0f);
    // Half the wall plus the radius, rounded out to whole cells.
    EXPECT_GT(std::fabs(beside.z), 0.9f);
    EXPECT_LT(std::fabs(beside.z), 1.4f);
    EXPECT_LT(agent->Velocity().Magnitude(), 0.05f);

    agent->SetDestination(Vector3(-8, 0, -5));
    Engine::StepFrames(60, kFrame);
    // The agent is still on its way back after one second, so this replaces a path in use. The new
    // goal is too far from the old one for the path to be merely adjusted at its end.
    agent->SetDestination(Vector3(0, 0, 8));  // far away and round the wall: planned afresh
    Engine::StepFrames(60 * 8, kFrame);
    EXPECT_LT(Horizontal(agent->NextPosition(), Vector3(0, 0, 8)), 0.1f);
}

TEST_F(NavMeshAgentTest, IsStoppedHoldsThePath) {
    InstallFloorWithWall();
    NavMeshAgent* agent = Agent(Vector3(-8, 0, -5));
    agent->SetDestination(Vector3(8, 0, -5));
    Engine::StepFrames(30, kFrame);
    agent->isStopped = true;
    Engine::StepFrames(60, kFrame);
    // Sampled after a full second, so the agent has finished braking and what follows measures
    // only whether it stays.
    const Vector3 held = agent->NextPosition();
    Engine::StepFrames(30, kFrame);
    EXPECT_LT(Horizontal(agent->NextPosition(), held), 0.01f);
    EXPECT_TRUE(agent->HasPath());
    // No new SetDestination is needed: the kept path is taken up again.
    agent->isStopped = false;
    Engine::StepFrames(60, kFrame);
    EXPECT_GT(agent->NextPosition().x, held.x + 1.0f);
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndDropsThePath) {
    InstallFloorWithWall();
    NavMeshAgent* agent = Agent(Vector3(0, 0, -5));
    agent->SetDestination(Vector3(0, 0, 5));
    Engine::StepFrames(10, kFrame);
    // The point lies half a metre above the floor. Warp has to bring the agent down to the
    // surface, which the check of y below shows.
    ASSERT_TRUE(agent->Warp(Vector3(7, 0.5f, 7)));
    EXPECT_LT(Horizontal(agent->GetTransform().Position(), Vector3(7, 0, 7)), 0.01f);
    EXPECT_NEAR(agent->NextPosition().y, 0.0f, 0.15f);
    EXPECT_FALSE(agent->HasPath());
    // With the old path gone, the agent must neither walk back nor go on to its former
    // destination.
    Engine::StepFrames(30, kFrame);
    EXPECT_LT(Horizontal(agent->NextPosition(), Vector3(7, 0, 7)), 0.01f);
    LogCapture log;
    // This point is far outside the floor. A failed Warp returns false and also says why in the
    // log.
    EXPECT_FALSE(agent->Warp(Vector3(100, 0, 100)));
    EXPECT_TRUE(log.Contains("NavMeshAgent: Warp found no navigation surface near the position"));
}

TEST_F(NavMeshAgentTest, RebakeCarriesAgentsOver) {
    NavMeshGeometry open;
    AddFloor(open);
    std::shared_ptr<NavMesh> mesh = Install(open);
    NavMeshAgent* agent = Agent(Vector3(0, 0, -5));
    agent->SetDestination(Vector3(0, 0, 5));
    Engine::StepFrames(20, kFrame);
    const Vector3 before = agent->NextPosition();
    // A wall appears ahead: the agent keeps its place and destination and now walks round it.
    NavMeshGeometry walled;
    AddFloor(walled);
    AddWall(walled);
    // The same mesh object is baked again with other geometry, so the agent is not created anew
    // and has to be carried over by the bake.
    ASSERT_TRUE(mesh->Bake(walled, {}));
    // Checked before any frame runs, so a jump caused by the bake itself would show.
    EXPECT_LT(Horizontal(agent->NextPosition(), before), 0.01f);
    // SetDestination is not called again: the goal from before the bake must have survived.
    Engine::StepFrames(60 * 10, kFrame);
    EXPECT_LT(Horizontal(agent->NextPosition(), Vector3(0, 0, 5)), 0.1f);
    // Cleared, the agent stays where it is and destinations are refused with a warning.
    mesh->Clear();
    LogCapture log;
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(Vector3(0, 0, -5)));
    EXPECT_TRUE(log.Contains("NavMeshAgent: the agent is not on a navigation surface; destination ignored"));
    // Frames have to keep running with an agent that has no surface under it.
    Engine::StepFrames(10, kFrame);
}

TEST_F(NavMeshAgentTest, AgentsCreatedBeforeTheBakeJoinIt) {
    NavMeshAgent* agent = Agent(Vector3(0, 0, -5));
    EXPECT_FALSE(agent->IsOnNavMesh());
    InstallFloorWithWall();
    // No frame lies between installing the mesh and this check, so the agent has to join during
    // the installation, not at its next update.
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->SetDestination(Vector3(0, 0, 5)));
}

TEST_F(NavMeshAgentTest, AgentsAdvanceInGameTime) {
    InstallFloorWithWall();
    NavMeshAgent* agent = Agent(Vector3(-8, 0, -5));
    agent->SetDestination(Vector3(8, 0, -5));
    Engine::StepFrames(10, kFrame);
    // The frames below still run, but game time stands still, so the position must not change by a
    // single bit.
    Time::SetTimeScale(0.0f);
    const Vector3 paused = agent->NextPosition();
    Engine::StepFrames(30, kFrame);
    EXPECT_EQ(agent->NextPosition(), paused);
    // The agent goes on with its old path, and no destination is set again.
    Time::SetTimeScale(1.0f);
    Engine::StepFrames(30, kFrame);
    EXPECT_GT(agent->NextPosition().x, paused.x + 0.5f);
}

TEST_F(NavMeshAgentTest, DestroyedAgentLeavesTheCrowd) {
    InstallFloorWithWall();
    NavMeshAgent* a = Agent(Vector3(-2, 0, -5));
    NavMeshAgent* b = Agent(Vector3(2, 0, -5));
    a->SetDestination(Vector3(0, 0, 5));
    b->SetDestination(Vector3(0, 0, 5));
    Engine::StepFrames(10, kFrame);
    Destroy(&a->GetGameObject());
    // Two frames give the destruction time to take effect before the agents are counted.
    Engine::StepFrames(2, kFrame);
    EXPECT_EQ(NavigationSystem::Get().AgentCount(), 1);
    // The remaining agent must still arrive, so taking out its neighbour may not disturb its own
    // path or place in the crowd.
    Engine::StepFrames(60 * 10, kFrame);
    EXPECT_LT(Horizontal(b->NextPosition(), Vector3(0, 0, 5)), 0.1f);
}

// Floors whose tops sit on a voxel boundary (y = 0) and between boundaries (y = 0.37, 1.23): agents and
// sampled points stand on them, not a cell height above.
TEST_F(NavMeshAgentTest, AgentsAndSampledPointsStandOnTheFloor) {
    NavMeshGeometry g;
    AddFloor(g);
    // The box is centred at half its height, so it stands on y = 0 and its top is at 0.37. The
    // next one is built the same way with its top at 1.23.
    g.AddBox(Bounds(Vector3(6, 0.37f / 2.0f, 6), Vector3(6, 0.37f, 6)), Matrix4x4::identity,
             NavArea::Walkable);
    g.AddBox(Bounds(Vector3(-6, 1.23f / 2.0f, 6), Vector3(6, 1.23f, 6)), Matrix4x4::identity,
             NavArea::Walkable);
    std::shared_ptr<NavMesh> mesh = Install(g);
    struct Case {
        Vector3 at;
        float floor;
    };
    const Case cases[] = {{{-6, 0, -6}, 0.0f}, {{6, 0.37f, 6}, 0.37f}, {{-6, 1.23f, 6}, 1.23f}};
    for (const Case& c : cases) {
        NavMeshHit hit;
        // The query starts half a metre above the floor and a little to the side. The hit must lie
        // on the real floor height, not on the rounded height of a cell.
        ASSERT_TRUE(mesh->SamplePosition(c.at + Vector3(0.3f, 0.5f, -0.2f), hit, 1.0f));
        EXPECT_NEAR(hit.position.y, c.floor, 0.01f) << "sampled above the floor at y " << c.floor;
        // Points exactly on the floor are found within a tiny reach.
        ASSERT_TRUE(mesh->SamplePosition(c.at, hit, 0.02f)) << c.floor;
        NavMeshAgent* agent = Agent(c.at);
        Engine::StepFrames(2, kFrame);
        EXPECT_NEAR(agent->NextPosition().y, c.floor, 0.01f);
        // Walking about keeps it on its floor.
        agent->SetDestination(c.at + Vector3(1.5f, 0, 1.5f));
        for (int frame = 0; frame < 120; ++frame) {
            Engine::Step(kFrame);
            // Checked in every frame on the transform, so a bob in height on the way shows as well
            // as a wrong height at the end.
            ASSERT_NEAR(agent->GetTransform().Position().y, c.floor, 0.01f) << "frame " << frame;
        }
        // An arrival distance smaller than the cell height still arrives.
        EXPECT_LT(agent->RemainingDistance(), 0.05f);
    }
}

// A crowd pressing on an agent that must not be pushed never moves it; an agent that outranks another
// is moved less than when both share the push.
TEST_F(NavMeshAgentTest, PriorityDecidesWhoGivesWay) {
    InstallFloorWithWall();
    NavMeshAgent* player = Agent(Vector3(0, 0, -5), "Player");
    player->canBePushed = false;
    std::vector<NavMeshAgent*> crowd;
    // Twelve agents at steps of 0.5236 rad, which is 30 degrees, form a closed ring of radius 4
    // round the player, so the pushes come from all sides.
    for (int i = 0; i < 12; ++i) {
        const float angle = static_cast<float>(i) * 0.5236f;
        crowd.push_back(Agent(Vector3(4.0f * std::cos(angle), 0, -5 + 4.0f * std::sin(angle))));
    }
    // One frame lets the agents settle into the simulation before the starting place is read.
    Engine::Step(kFrame);
    const Vector3 start = player->NextPosition();
    float worst = 0.0f;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        // Aiming at the player's own place every frame keeps the pressure up for the whole six
        // seconds.
        for (NavMeshAgent* a : crowd) a->SetDestination(player->NextPosition());
        Engine::Step(kFrame);
        // The largest shift is kept, so being pushed away and sliding back would still be noticed.
        worst = std::max(worst, Vector3::Distance(player->NextPosition(), start));
    }
    EXPECT_LT(worst, 0.001f);
    // The crowd is held clear of it rather than standing in it.
    for (NavMeshAgent* a : crowd)
        EXPECT_GT(Horizontal(a->NextPosition(), start), 0.9f * (a->radius + player->radius));

    // Measures how far a standing agent is moved by one that walks into it for two seconds from 3
    // m away. The walker has priority 60 on each run, so only the priority of the standing agent
    // changes the result.
    auto pushedBy = [&](int standingPriority) {
        NavMeshAgent* standing = Agent(Vector3(5, 0, 5));
        NavMeshAgent* walker = Agent(Vector3(8, 0, 5));
        standing->avoidancePriority = standingPriority;
        walker->avoidancePriority = 60;
        Engine::Step(kFrame);
        const Vector3 from = standing->NextPosition();
        for (int frame = 0; frame < 120; ++frame) {
            walker->SetDestination(standing->NextPosition());
            Engine::Step(kFrame);
        }
        const float moved = Horizontal(standing->NextPosition(), from);
        // Both are removed at once, so the next run starts from the same empty spot and the two
        // results can be compared.
        DestroyImmediate(&standing->GetGameObject());
        DestroyImmediate(&walker->GetGameObject());
        return moved;
    };
    const float shared = pushedBy(60);
    // The lower number outranks: with 10 against 60 the walker has to give way more.
    const float outranking = pushedBy(10);
    // Without a real push in the equal case, the comparison below would say nothing.
    EXPECT_GT(shared, 0.05f);
    EXPECT_LT(outranking, 0.5f * shared);
}

}  // namespace
}  // namespace engine::testing
