/*
 * Connects a component's Transform to one agent slot in the shared Detour crowd. Place takes a
 * slot and Unplace gives it back, and crowdIndex_ is negative in between. In each simulation step
 * BeforeStep sends the current settings and speed limit to the crowd, and AfterStep reads back
 * position, remaining distance and arrival and moves the Transform. KeepCourse and GiveWay correct
 * the crowd's collision result by rank, so they belong after the crowd has moved and before
 * AfterStep reads the position. The destination is kept apart from the slot, so an agent placed
 * again resumes its walk.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

namespace {

// Past this much accumulated end movement the corridor is planned afresh, so a long chase keeps a
// near-shortest path rather than an ever-growing detour.
constexpr float kMaxRetargetDrift = 5.0f;
// A new target this close to the one still being planned updates the plan when it is ready.
constexpr float kPendingRetargetReach = 1.0f;
// Keeps arrival reachable when stoppingDistance is 0, since the measured distance rarely becomes
// exactly zero.
constexpr float kArriveEpsilon = 0.01f;
constexpr float kTurnMinSpeedSqr = 0.01f;  // slower than 0.1 m/s the facing holds (no jitter on the spot)

// Any value that is not finite becomes lo, positive infinity included: an infinite speed ends up
// as 0, not as the upper limit.
float Sanitized(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
}
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
Vector3 ToVector(const float* v) {
    return Vector3(v[0], v[1], v[2]);
}

// Takes the speed limit separately because BeforeStep lowers it for braking and stopping without
// touching the public speed field. The ranges grow with the radius: 0.5 gives a neighbour query
// range of 4 and a path optimisation range of 7.5.
dtCrowdAgentParams MakeParams(const NavMeshAgent& a, float maxSpeed) {
    dtCrowdAgentParams p{};
    p.radius = Sanitized(a.radius, 0.01f, NavigationSystem::kMaxAgentRadius);
    p.height = Sanitized(a.height, 0.01f, 1000.0f);
    p.maxAcceleration = Sanitized(a.acceleration, 0.0f, 1e6f);
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = p.radius * 8.0f;
    p.pathOptimizationRange = p.radius * 15.0f;
    p.separationWeight = 2.0f;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    // Has to match the filter index 0 that RequestTarget and MoveOnSurface use, or the crowd and
    // these edits would disagree on which polygons are walkable.
    p.queryFilterType = 0;
    return p;
}

// Covers the states between a request and its finished plan, when the corridor does not yet lead
// to the new target.
bool IsPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

dtCrowd* CurrentCrowd() {
    NavigationSystem* system = NavigationSystem::Instance();
    return system ? system->Crowd() : nullptr;
}

}  // namespace

// Copies the settings only. The crowd slot, destination and progress stay out, because two agents
// sharing one crowdIndex_ would steer and remove the same crowd agent.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Behaviour(other),
      speed(other.speed),
      acceleration(other.acceleration),
      angularSpeed(other.angularSpeed),
      stoppingDistance(other.stoppingDistance),
      radius(other.radius),
      height(other.height),
      autoBraking(other.autoBraking),
      updatePosition(other.updatePosition),
      updateRotation(other.updateRotation),
      isStopped(other.isStopped),
      avoidancePriority(other.avoidancePriority),
      canBePushed(other.canBePushed) {}

NavMeshAgent::~NavMeshAgent() {
    if (crowdIndex_ >= 0)
        if (NavigationSystem* system = NavigationSystem::Instance()) system->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
    // Set before the agent is registered, because Place starts from simPosition_ and not from the
    // Transform.
    simPosition_ = GetTransform().Position();
    NavigationSystem::Get().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavigationSystem* system = NavigationSystem::Instance()) system->RemoveAgent(*this);
    // Disabling forgets the destination, unlike Unplace, so the agent does not resume its old walk
    // when enabled again.
    hasDestination_ = arrived_ = retargetWhenPlanned_ = false;
    remaining_ = 0.0f;
}

// False means the request was not accepted. True means only that it was taken up: the plan may
// still be pending, or may lead to the nearest surface point rather than to the target itself.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!IsActiveAndEnabled()) return false;
    if (!Finite(target)) {
        Debug::LogError("NavMeshAgent: the destination is not a finite point; ignored");
        return false;
    }
    dtCrowd* crowd = CurrentCrowd();
    if (!crowd || crowdIndex_ < 0) {
        // Warns once until Place succeeds again, so a caller that sets a destination every frame
        // does not flood the log.
        if (!warnedOffMesh_)
            Debug::LogWarning("NavMeshAgent: the agent is not on a navigation surface; destination ignored");
        warnedOffMesh_ = true;
        return false;
    }
    destination_ = target;
    hasDestination_ = true;
    // Measured flat: a target given at eye height over the same floor spot must not restart the walk.
    const Vector3 offset = target - simPosition_;
    // With stoppingDistance 2, an arrived agent stays put for a new target 1 m away and starts
    // walking for one 3 m away.
    if (arrived_ && offset.x * offset.x + offset.z * offset.z > stoppingDistance * stoppingDistance)
        arrived_ = false;
    return RequestTarget(*crowd, target);
}

// Picks the cheapest way to adopt a target: wait for a plan that ends nearby, slide the end of the
// existing corridor, or ask the crowd for a new plan. The agent must hold a slot, since
// crowdIndex_ is used unchecked.
bool NavMeshAgent::RequestTarget(dtCrowd& crowd, const Vector3& target) {
    const std::shared_ptr<NavMesh>& navMesh = NavigationSystem::Get().CurrentNavMesh();
    dtNavMeshQuery* query = navMesh ? navMesh->Query() : nullptr;
    if (!query) return false;
    const dtQueryFilter* filter = crowd.getFilter(0);
    const Vector3 e = navMesh->SnapExtents();
    const float ext[3] = {e.x, e.y, e.z};
    const float p[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(p, ext, filter, &ref, nearest);
    if (!ref) {
        // Off the surface: head for the surface point nearest to it.
        const float wide[3] = {1e4f, 1e4f, 1e4f};
        query->findNearestPoly(p, wide, filter, &ref, nearest);
        if (!ref) return false;
    }
    dtCrowdAgent* ag = crowd.getEditableAgent(crowdIndex_);
    if (IsPending(ag->targetState) && dtVdist(ag->targetPos, nearest) <= kPendingRetargetReach) {
        // The plan under way is close enough; the new end is applied once it is ready (AfterStep).
        retargetWhenPlanned_ = true;
        return true;
    }
    // Each slide adds its length to the drift. With a target moving 0.5 m per call, ten slides
    // bring it to 5 and the eleventh call plans afresh.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0 &&
        retargetDrift_ < kMaxRetargetDrift) {
        float before[3];
        dtVcopy(before, ag->corridor.getTarget());
        // Slide the corridor's end over the surface to the new target: a few polygons, no search.
        if (ag->corridor.moveTargetPosition(nearest, query, filter) &&
            dtVdist2DSqr(ag->corridor.getTarget(), nearest) < 1e-4f) {
            // The crowd compares targetRef with the corridor's last polygon and replans when they
            // differ near the end of the path, so the target fields must follow the slide.
            retargetDrift_ += dtVdist(before, nearest);
            ag->targetRef = ag->corridor.getLastPoly();
            dtVcopy(ag->targetPos, nearest);
            ag->partial = false;
            return true;
        }
    }
    // A full request replaces whatever was planned, so both the drift and the deferred update
    // start over.
    retargetDrift_ = 0.0f;
    retargetWhenPlanned_ = false;
    return crowd.requestMoveTarget(crowdIndex_, ref, nearest);
}

void NavMeshAgent::ResetPath() {
    if (dtCrowd* crowd = CurrentCrowd(); crowd && crowdIndex_ >= 0) crowd->resetMoveTarget(crowdIndex_);
    hasDestination_ = arrived_ = false;
    remaining_ = 0.0f;
}

// The landing point is looked up before anything changes, so a warp that finds no surface leaves
// the agent and its walk untouched.
bool NavMeshAgent::Warp(const Vector3& position) {
    if (!IsActiveAndEnabled() || !Finite(position)) return false;
    NavigationSystem& system = NavigationSystem::Get();
    dtCrowd* crowd = system.Crowd();
    const std::shared_ptr<NavMesh>& navMesh = system.CurrentNavMesh();
    if (!crowd || !navMesh || !navMesh->Query()) {
        Debug::LogWarning("NavMeshAgent: Warp needs a navigation surface");
        return false;
    }
    const Vector3 e = navMesh->SnapExtents();
    const float ext[3] = {e.x, e.y, e.z};
    const float p[3] = {position.x, position.y, position.z};
    dtPolyRef ref = 0;
    float nearest[3];
    navMesh->Query()->findNearestPoly(p, ext, &navMesh->Filter(), &ref, nearest);
    if (!ref) {
        Debug::LogWarning("NavMeshAgent: Warp found no navigation surface near the position");
        return false;
    }
    // Order matters here: Unplace overwrites simPosition_ with the old crowd position, so the new
    // one is stored after it, and the destination is cleared before Place, which would otherwise
    // request it again.
    Unplace(crowd);
    hasDestination_ = arrived_ = false;
    remaining_ = 0.0f;
    simPosition_ = ToVector(nearest);
    Place(*crowd);
    if (updatePosition) GetTransform().SetPosition(simPosition_);
    return crowdIndex_ >= 0;
}

bool NavMeshAgent::HasPath() const {
    dtCrowd* crowd = CurrentCrowd();
    return crowd && crowdIndex_ >= 0 && hasDestination_ &&
           crowd->getEditableAgent(crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::PathPending() const {
    dtCrowd* crowd = CurrentCrowd();
    return crowd && crowdIndex_ >= 0 && hasDestination_ &&
           IsPending(crowd->getEditableAgent(crowdIndex_)->targetState);
}

// Infinity while a plan is pending keeps a test such as "remaining < 1" from passing too early. 0
// can also mean that there is no path.
float NavMeshAgent::RemainingDistance() const {
    if (PathPending()) return std::numeric_limits<float>::infinity();
    return HasPath() ? remaining_ : 0.0f;
}

Vector3 NavMeshAgent::DesiredVelocity() const {
    dtCrowd* crowd = CurrentCrowd();
    return crowd && crowdIndex_ >= 0 ? ToVector(crowd->getEditableAgent(crowdIndex_)->dvel) : Vector3::zero;
}

Vector3 NavMeshAgent::Velocity() const {
    dtCrowd* crowd = CurrentCrowd();
    return crowd && crowdIndex_ >= 0 ? ToVector(crowd->getEditableAgent(crowdIndex_)->vel) : Vector3::zero;
}

// Without a crowd slot this falls back to the last known simulation position, which may differ
// from the Transform when updatePosition is off.
Vector3 NavMeshAgent::NextPosition() const {
    dtCrowd* crowd = CurrentCrowd();
    return crowd && crowdIndex_ >= 0 ? ToVector(crowd->getEditableAgent(crowdIndex_)->npos) : simPosition_;
}

bool NavMeshAgent::IsOnNavMesh() const {
    return crowdIndex_ >= 0 && CurrentCrowd();
}

// Does nothing if the agent already has a slot. On failure crowdIndex_ stays negative and the
// destination is kept for a later attempt.
void NavMeshAgent::Place(dtCrowd& crowd) {
    if (crowdIndex_ >= 0) return;
    const float p[3] = {simPosition_.x, simPosition_.y, simPosition_.z};
    const dtCrowdAgentParams params = MakeParams(*this, Sanitized(speed, 0.0f, 1e6f));
    const int index = crowd.addAgent(p, &params);
    if (index < 0) {
        Debug::LogError("NavMeshAgent: the crowd is full; the agent stays in place");
        return;
    }
    // The crowd hands out a slot even when no polygon is near and marks the agent invalid; the
    // slot is given back so that it is not used up by an agent that cannot move.
    if (crowd.getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd.removeAgent(index);
        if (!warnedOffMesh_)
            Debug::LogWarning("NavMeshAgent: no navigation surface near the agent; it stays in place");
        warnedOffMesh_ = true;
        return;
    }
    crowdIndex_ = index;
    warnedOffMesh_ = false;
    retargetDrift_ = 0.0f;
    // The crowd snaps the agent to the surface, so its position is read back. crowdIndex_ is
    // already set at this point, as RequestTarget needs it.
    simPosition_ = ToVector(crowd.getAgent(index)->npos);
    if (hasDestination_) RequestTarget(crowd, destination_);
}

// Accepts a null crowd, in which case only the index is dropped and simPosition_ keeps its last
// value. The destination survives, so Place can request it again.
void NavMeshAgent::Unplace(dtCrowd* crowd) {
    if (crowdIndex_ < 0) return;
    if (crowd) {
        simPosition_ = ToVector(crowd->getAgent(crowdIndex_)->npos);
        crowd->removeAgent(crowdIndex_);
    }
    crowdIndex_ = -1;
}

// Follows the corners from the agent: from (0,0,0) by (3,0,0) to (3,0,4) is 3 + 4 = 7. If that
// corner is not the end and the corridor ends at (3,0,10), another 6 makes 13. This can fall short
// of the real way when bends lie beyond the listed corners.
float NavMeshAgent::MeasureRemaining(dtCrowd& crowd) const {
    const dtCrowdAgent* ag = crowd.getAgent(crowdIndex_);
    const float* prev = ag->npos;
    float d = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i) {
        d += dtVdist(prev, &ag->cornerVerts[3 * i]);
        prev = &ag->cornerVerts[3 * i];
    }
    // The corner list is short; past its last corner count the straight way to the corridor's end.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += dtVdist(prev, ag->corridor.getTarget());
    return d;
}

// Runs before the crowd update and needs a valid slot. Settings are sent afresh each time, so
// changes to the public fields take effect at the next step. The braking distance is the one
// measured by the last AfterStep.
void NavMeshAgent::BeforeStep(dtCrowd& crowd) {
    float top = Sanitized(speed, 0.0f, 1e6f);
    if (isStopped || arrived_) {
        top = 0.0f;
    } else if (autoBraking && HasPath()) {
        // The fastest speed from which the agent can still stop at the stopping distance.
        const float accel = Sanitized(acceleration, 0.0f, 1e6f);
        const float left = std::max(0.0f, remaining_ - std::max(stoppingDistance, 0.0f));
        // From v² = 2·a·d. With speed 3.5, acceleration 8 and 0.5 m left the limit is 2.83 +
        // 0.175, about 3.0. The extra 5% keeps the agent creeping when the root nears 0, so it
        // does not stall just short of arrival.
        top = std::min(top, std::sqrt(2.0f * accel * left) + 0.05f * top);
    }
    const dtCrowdAgentParams params = MakeParams(*this, top);
    crowd.updateAgentParameters(crowdIndex_, &params);
    stepStart_ = ToVector(crowd.getAgent(crowdIndex_)->npos);
}

// A lower Rank wins. Rank 10 among 20 and 50 returns true; a neighbour that also has 10 makes it
// false, so equals keep the crowd's shared push. An agent that cannot be pushed returns true
// without looking at its neighbours.
bool NavMeshAgent::OutranksNeighbours(dtCrowd& crowd, const std::vector<NavMeshAgent*>& byCrowdIndex) const {
    if (!canBePushed) return true;
    const dtCrowdAgent* ag = crowd.getAgent(crowdIndex_);
    if (ag->nneis == 0) return false;  // nothing pushed it
    for (int i = 0; i < ag->nneis; ++i) {
        const NavMeshAgent* other = byCrowdIndex[static_cast<size_t>(ag->neis[i].idx)];
        if (other && other->Rank() <= Rank()) return false;
    }
    return true;
}

void NavMeshAgent::KeepCourse(dtCrowd& crowd, float deltaTime) {
    dtCrowdAgent* ag = crowd.getEditableAgent(crowdIndex_);
    // Only its own motion counts: where its velocity alone takes it from the start of the step.
    const float start[3] = {stepStart_.x, stepStart_.y, stepStart_.z};
    float want[3];
    // Start plus velocity times deltaTime, which leaves out the displacement the crowd added to
    // separate overlapping agents. It relies on the stepStart_ that BeforeStep recorded for this
    // same step.
    dtVmad(want, start, ag->vel, deltaTime);
    MoveOnSurface(crowd, want);
}

// Handles only neighbours with a strictly lower Rank; equal ranks are left as the crowd resolved
// them. With radii of 0.5 each and 0.7 m between centres, the agent moves another 0.3 m away.
void NavMeshAgent::GiveWay(dtCrowd& crowd, const std::vector<NavMeshAgent*>& byCrowdIndex) {
    dtCrowdAgent* ag = crowd.getEditableAgent(crowdIndex_);
    // Pushed fully clear of every overlapping neighbour that outranks it (the crowd moved each by half).
    float want[3];
    dtVcopy(want, ag->npos);
    bool moved = false;
    for (int i = 0; i < ag->nneis; ++i) {
        const NavMeshAgent* other = byCrowdIndex[static_cast<size_t>(ag->neis[i].idx)];
        if (!other || other->Rank() >= Rank()) continue;
        const dtCrowdAgent* nei = crowd.getAgent(ag->neis[i].idx);
        float away[3];
        // Measured from want rather than npos, so each push takes the earlier ones into account.
        // Height is dropped to keep the push horizontal.
        dtVsub(away, want, nei->npos);
        away[1] = 0.0f;
        const float reach = ag->params.radius + nei->params.radius;
        const float d = dtVlen(away);
        if (d >= reach) continue;
        // Two agents on the same spot have no direction between them, and normalising would divide
        // by zero; x is chosen instead.
        if (d < 1e-4f) away[0] = 1.0f, away[2] = 0.0f;
        dtVnormalize(away);
        dtVmad(want, want, away, reach - d);
        moved = true;
    }
    if (moved) MoveOnSurface(crowd, want);
}

// The corridor slides the position along walkable polygons, so a target across a border ends at
// the border. npos is copied from the corridor because the two must agree for the next step.
void NavMeshAgent::MoveOnSurface(dtCrowd& crowd, const float* target) {
    // The crowd owns the query; moving a corridor needs it mutable.
    dtNavMeshQuery* query = const_cast<dtNavMeshQuery*>(crowd.getNavMeshQuery());
    if (!query) return;
    dtCrowdAgent* ag = crowd.getEditableAgent(crowdIndex_);
    ag->corridor.movePosition(target, query, crowd.getFilter(0));
    dtVcopy(ag->npos, ag->corridor.getPos());
}

// Runs after the crowd update and any rank correction. Arrival is judged anew each time, so an
// agent pushed beyond its stopping distance stops counting as arrived and walks back.
void NavMeshAgent::AfterStep(dtCrowd& crowd, float deltaTime) {
    const dtCrowdAgent* ag = crowd.getAgent(crowdIndex_);
    simPosition_ = ToVector(ag->npos);
    if (hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        if (retargetWhenPlanned_) {
            // Cleared before the call because RequestTarget may set it again. It uses
            // destination_, the latest target, even if several came in while the plan was pending.
            retargetWhenPlanned_ = false;
            RequestTarget(crowd, destination_);
        }
        remaining_ = MeasureRemaining(crowd);
        arrived_ = remaining_ <= std::max(stoppingDistance, kArriveEpsilon);
    } else {
        remaining_ = 0.0f;
        arrived_ = false;
    }
    Transform& t = GetTransform();
    // Skips the write when nothing moved, so a resting agent leaves its Transform alone.
    if (updatePosition && t.Position() != simPosition_) t.SetPosition(simPosition_);
    if (updateRotation) {
        // The vertical part is dropped so that the agent stays upright on slopes.
        const Vector3 flat(ag->vel[0], 0.0f, ag->vel[2]);
        if (flat.SqrMagnitude() > kTurnMinSpeedSqr) {
            const Quaternion facing = Quaternion::LookRotation(flat);
            // Scaling by deltaTime makes the turn rate independent of step length: 120 at 0.02 s
            // allows a step of 2.4.
            const float step = Sanitized(angularSpeed, 0.0f, 1e6f) * deltaTime;
            t.SetRotation(Quaternion::RotateTowards(t.Rotation(), facing, step));
        }
    }
}

}  // namespace engine
