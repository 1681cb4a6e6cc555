#pragma once
// A mover on the navigation surface. Give it a destination and it plans a path and walks it in game time,
// keeping apart from other agents, slowing down to stop within `stoppingDistance` (with `autoBraking`).
// With `updatePosition` off the agent still advances (`NextPosition()`) but leaves its transform alone, so
// another component can place the body; with `updateRotation` on it turns its object to face where it
// walks, at most `angularSpeed` degrees per second.
//
// Setting a destination on a disabled agent does nothing. A destination that cannot be reached leads to
// the nearest reachable point. Setting a destination every frame (chasing a moving target) is cheap: the
// planned corridor is kept and its end moved instead of planning from scratch.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class dtCrowd;

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Behaviour {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    // Settings, read every frame.
    float speed = 3.5f;             // top speed, m/s
    float acceleration = 8.0f;      // m/s²
    float angularSpeed = 120.0f;    // degrees per second
    float stoppingDistance = 0.0f;  // stop this close to the destination
    float radius = 0.5f;
    float height = 2.0f;
    bool autoBraking = true;     // slow down to stop at the destination instead of overshooting
    bool updatePosition = true;  // move the transform to NextPosition()
    bool updateRotation = true;  // turn the transform towards the walking direction
    bool isStopped = false;      // brake and hold, keeping the path
    // Who gives way when agents press together (0 = most important, 99 = least): an agent whose
    // neighbours all have higher numbers keeps its course; one overlapping a lower-numbered agent is moved
    // clear of it; agents of equal number share the push.
    static constexpr int kDefaultAvoidancePriority = 50;
    int avoidancePriority = kDefaultAvoidancePriority;
    // Off: other agents never move this one (they are pushed clear of it instead), e.g. the player.
    bool canBePushed = true;

    // Plans to `target`. False when nothing was set: the agent is disabled (no-op) or not on a surface.
    bool SetDestination(const Vector3& target);
    // Drops the path; the agent brakes to a stop.
    void ResetPath();
    // Moves the agent to the surface point nearest `position` at once, dropping its path. False when there
    // is no surface near it.
    bool Warp(const Vector3& position);

    const Vector3& Destination() const { return destination_; }
    bool HasPath() const;
    bool PathPending() const;
    // Along the path from the agent to its end; 0 with no path, infinity while the path is pending.
    float RemainingDistance() const;
    Vector3 DesiredVelocity() const;
    Vector3 Velocity() const;
    // Where the simulation has the agent now (the transform follows only with updatePosition).
    Vector3 NextPosition() const;
    // On a surface, taking part in the crowd.
    bool IsOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    // Crowd membership, driven by NavigationSystem.
    void Place(dtCrowd& crowd);
    void Unplace(dtCrowd* crowd);
    void BeforeStep(dtCrowd& crowd);
    void AfterStep(dtCrowd& crowd, float deltaTime);
    bool RequestTarget(dtCrowd& crowd, const Vector3& target);
    float MeasureRemaining(dtCrowd& crowd) const;
    // After the crowd's step, who gives way (see avoidancePriority): an agent that cannot be pushed, or
    // that outranks every neighbour, keeps its own course; others are moved clear of those outranking them.
    bool OutranksNeighbours(dtCrowd& crowd, const std::vector<NavMeshAgent*>& byCrowdIndex) const;
    void KeepCourse(dtCrowd& crowd, float deltaTime);
    void GiveWay(dtCrowd& crowd, const std::vector<NavMeshAgent*>& byCrowdIndex);
    void MoveOnSurface(dtCrowd& crowd, const float* target);
    int Rank() const { return canBePushed ? std::clamp(avoidancePriority, 0, 99) : -1; }

    Vector3 destination_;
    Vector3 simPosition_;  // NextPosition() while not in a crowd
    Vector3 stepStart_;    // where the crowd step began, for KeepRank
    float remaining_ = 0.0f;
    float retargetDrift_ = 0.0f;  // how far the corridor end was moved since the last full plan
    int crowdIndex_ = -1;
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool retargetWhenPlanned_ = false;  // a new end arrived while the plan was under way
    bool warnedOffMesh_ = false;
};

}  // namespace engine
