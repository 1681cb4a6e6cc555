#pragma once
// Internal: the physics world behind colliders, bodies, joints and queries. It owns the Bullet world and
// hooks into the frame as an EngineSystem: each engine physics step runs exactly one Bullet step of the
// same length, then writes dynamic bodies back to their transforms and makes the contact and trigger calls.
//
// Components register when they are enabled and leave when disabled or destroyed. Changes (a new collider,
// a body turned kinematic, a new layer) are collected and applied in one pass (Flush) before the next step
// or query, so the order in which components wake up never matters.
//
// Created on first use; Shutdown (at Engine::Shutdown) drops the Bullet world and resets the settings.

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/SystemOrder.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btVector3;

namespace engine {

class Collider;
class Joint;
class Rigidbody;

namespace detail {

class CollisionFilter;
class ContactTracker;
class DynamicsWorld;

// World-wide settings; reset at Engine::Shutdown.
struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    // Bit j of row i: layers i and j collide.
    uint32_t layerCollisionMasks[LayerMask::kLayerCount];
    // Collider pairs (by creation order) that ignore each other.
    std::unordered_set<uint64_t> ignoredPairs;
    int solverIterations = 6;

    PhysicsSettings();
    bool LayersCollide(int a, int b) const { return (layerCollisionMasks[a & 31] >> (b & 31)) & 1u; }
    bool Ignored(uint32_t orderA, uint32_t orderB) const;
    static uint64_t PairKey(uint32_t a, uint32_t b);
};

// Bits kept in each Bullet object's user index 2, read by the pair filter and the queries.
enum ObjectFlags : int {
    kObjectDynamic = 1,     // a dynamic body
    kObjectKinematic = 2,   // a kinematic body
    kObjectTrigger = 4,     // a standalone trigger collider
    kObjectController = 8,  // a character controller's capsule
    kObjectAttached = 16,   // a standalone collider that moves with a body
    kObjectNoShape = 32,    // a body without colliders: never touches or is hit
};
// Bullet objects' user index: what the user pointer points to.
enum ObjectKind : int { kKindCollider = 1, kKindBody = 2 };

class PhysicsWorld final : public EngineSystem {
public:
    // The world, created on first use.
    static PhysicsWorld& Get();
    // Joins the frame (once; see engine/core/SystemOrder.h). Get() alone does not.
    static void Register();
    // The world if it was ever created; null otherwise (removal paths use this so they create nothing).
    static PhysicsWorld* Instance();

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void MarkDirty(Collider& c);
    // A destroyed collider: forget the pairs that ignore it.
    void ForgetCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void MarkDirty(Rigidbody& b);
    void UpdateMassProperties(Rigidbody& b);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void MarkDirty(Joint& j);

    // Applies pending changes: attachments, shapes, bodies and joints.
    void Flush() {
        if (dirty_) FlushNow();
    }
    // Moves colliders and kinematic bodies to where their transforms are now (done before every step).
    void SyncTransforms();
    // What queries call first: a sync when any transform changed since the last one (a teleported
    // collider is hit at its new place), nothing otherwise.
    void SyncIfMoved() {
        if (Transform::WorldVersion() != syncedVersion_) SyncTransforms();
    }
    // Puts a standalone collider's world object where its transform is now (a controller after a move).
    void PlaceCollider(Collider& c);

    // Layer matrix, ignored pairs or gravity changed: re-filter what touches what.
    void SettingsChanged();
    void GravityChanged();
    PhysicsSettings& Settings() { return settings_; }

    bool HasWorld() const { return world_ != nullptr; }
    btDiscreteDynamicsWorld& Dynamics();
    btCollisionDispatcher& Dispatcher() { return *dispatcher_; }

    // Registered colliders, in registration order.
    const std::vector<Collider*>& Colliders() const { return colliders_; }
    // A fresh stamp for de-duplicating colliders within one query.
    uint32_t NextStamp() { return ++stamp_; }

    // The collider a Bullet object stands for (childIndex picks the child of a body's compound shape).
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

    int Order() const override { return SystemOrder::kPhysics; }
    void PhysicsStep(float step) override;
    void Shutdown() override;

private:
    void EnsureWorld();
    template <class T>
    static void SwapRemove(std::vector<T*>& registry, int& index);
    void DestroyWorld();
    void FlushNow();
    void ResolveCollider(Collider& c);
    void DetachCollider(Collider& c);
    void BuildShape(Collider& c);
    void AddStandalone(Collider& c);
    void PlaceStandalone(Collider& c);
    void RebuildBody(Rigidbody& b);
    void TakeBodyOutOfWorld(Rigidbody& b);
    void RebuildJoint(Joint& j);
    void RemoveConstraint(Joint& j);
    void ReAddAll();
    void PreStep(float step);
    void PostStep();
    void CheckBrokenJoints();
    void AssignSkeletons();
    int SkeletonRoot(int index);
    Rigidbody* FindRegisteredBody(const Collider& c) const;

    PhysicsSettings settings_;

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<CollisionFilter> filter_;
    std::unique_ptr<DynamicsWorld> world_;
    std::unique_ptr<btEmptyShape> emptyShape_;
    std::unique_ptr<ContactTracker> contacts_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Joint*> dirtyJoints_;
    struct SyncEntry {
        int depth;
        uint32_t order;
        Rigidbody* body;
    };
    std::vector<SyncEntry> syncScratch_;
    std::vector<int> skeletonScratch_;  // union-find parents by body registry index
    float lastStep_ = 0.0f;
    uint64_t syncedVersion_ = 0;  // Transform::WorldVersion() when the world last matched the transforms
    uint32_t stamp_ = 0;
    bool dirty_ = false;
    bool refilter_ = false;
    bool skeletonsDirty_ = false;
};

}  // namespace detail
}  // namespace engine
