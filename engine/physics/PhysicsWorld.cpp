/*
 * Keeps a Bullet world in step with the engine's colliders, rigidbodies and joints. Changes only
 * mark an object dirty; FlushNow applies them later, colliders before bodies, bodies before
 * joints, and skeletons last, because each stage uses what the one before it built. PhysicsStep
 * copies transforms in, runs Bullet, writes the results back, drops broken joints and reports
 * contacts. Transform versions tell an outside write from one made here, so each place that copies
 * a pose must also record the version. The Bullet objects are created on first need and torn down
 * by Shutdown.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"

namespace engine::detail {

// Clamps each body's spin to its maximum just before Bullet integrates the step, and stops the bones of a
// rag doll (bodies in a skeleton) whose motion is a mere tremble, so a resting rag doll comes to rest. A
// tremble is slower than 0.1 m/s and 0.1 rad/s in a bone that has been below its sleeping speeds for a
// tenth of a second already; a bone just let go (slow only because it has barely started to fall) is not.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void integrateTransforms(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            // Sleeping bodies have no motion to limit, and kinematic ones are driven by their
            // targets, not by their velocity.
            if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
            const auto* owner = static_cast<const Rigidbody*>(body->getUserPointer());
            if (!owner) continue;
            const btScalar max = owner->MaxAngularVelocity();
            const btVector3 w = body->getAngularVelocity();
            // Scales the vector so that the axis is kept and only the speed drops: a spin of 20
            // with a maximum of 7 is multiplied by 0.35. The squared comparison avoids a square
            // root for bodies within the limit.
            if (w.length2() > max * max) body->setAngularVelocity(w * (max / w.length()));
            constexpr btScalar kTremble2 = 0.1f * 0.1f;
            // User index 3 holds the skeleton id, with -1 for none. All speeds are compared
            // squared, so 0.1 becomes 0.01.
            if (body->getUserIndex3() >= 0 && body->getDeactivationTime() > 0.1f && w.length2() < kTremble2 &&
                body->getLinearVelocity().length2() < kTremble2) {
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
            }
        }
        // Must come last, as this is where Bullet moves the bodies by the velocities adjusted
        // above.
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    }
};

namespace {

// Lets Instance answer without creating a world. It is null until Get is first called and again
// once the world is destroyed.
PhysicsWorld* g_instance = nullptr;

// Bodies fall asleep after resting below these speeds for a second. The bones of a rag doll never quite
// stop trembling against their joint limits, so they may sleep at higher speeds, which still look still.
constexpr btScalar kSleepSeconds = 1.0f;
constexpr btScalar kSleepLinear = 0.15f;
constexpr btScalar kSleepAngular = 0.2f;
// Twice the linear limit of ordinary bodies. AssignSkeletons switches a body between the two sets
// as it joins or leaves a skeleton.
constexpr btScalar kBoneSleepLinear = 0.3f;
constexpr btScalar kBoneSleepAngular = 0.5f;

// Removes every entry equal to the value and keeps the others in order. A value that is not in the
// list changes nothing.
template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Uses the shape's bounding box as a cheap measure of volume, good enough to weigh colliders
// against each other: a box of 2 by 1 by 0.5 counts as 1.
btScalar ShapeVolume(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // The floor keeps a flat shape from weighing nothing, so the total RebuildBody divides by is
    // above zero as soon as there is one collider.
    return std::max<btScalar>(size.x() * size.y() * size.z(), 1e-9f);
}

// Scale is left out because a Bullet transform holds rotation and position; scale goes into the
// shape when it is built.
btTransform PoseOf(const Transform& t) {
    return ToBt(t.Position(), t.Rotation());
}

// A pure translation, used to pass between an object's origin and its centre of mass: pose *
// Shift(c) gives Bullet's body pose, and multiplying by the inverse shift leads back.
btTransform Shift(const Vector3& offset) {
    return btTransform(btQuaternion::getIdentity(), ToBt(offset));
}

// A root has depth 0 and its children 1. PostStep sorts by this to write parents first.
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

// A body with no collider still needs inertia: that of a solid ball of half a metre radius.
btVector3 DefaultInertia(btScalar mass) {
    // A solid ball has 2/5 m r², and 0.25 is the square of half a metre. A mass of 10 gives 1
    // about each axis.
    return btVector3(1, 1, 1) * (0.4f * mass * 0.25f);
}

}  // namespace

// Takes the entry at `index` out of a registry whose entries know their place (physics_.registryIndex):
// the last entry moves into the hole.
template <class T>
void PhysicsWorld::SwapRemove(std::vector<T*>& registry, int& index) {
    // The index must be the entry's own registryIndex field and not a copy, because it is both
    // read and reset here.
    DEADSTOP_ASSERT(index >= 0 && static_cast<size_t>(index) < registry.size() &&
                    &registry[static_cast<size_t>(index)]->physics_.registryIndex == &index);
    // Copied now, since index is a reference into the removed entry and changes below.
    const auto at = static_cast<size_t>(index);
    // Removing A from A, B, C leaves C, B. The order of a registry therefore means nothing, and
    // code that needs a stable order uses the order field.
    registry[at] = registry.back();
    registry[at]->physics_.registryIndex = index;
    registry.pop_back();
    // Has to follow the write of the moved entry's index. When the removed entry is itself the
    // last, both writes hit the same field and -1 must win.
    index = -1;
    DEADSTOP_ASSERT(at >= registry.size() || registry[at]->physics_.registryIndex == static_cast<int>(at));
}

// ---- settings ---------------------------------------------------------------------------------------------

PhysicsSettings::PhysicsSettings() {
    // Every bit set: by default each layer collides with each other layer.
    std::fill(std::begin(layerCollisionMasks), std::end(layerCollisionMasks), ~0u);
}

// Puts the smaller number in the upper half, so a pair has one key whichever way round it is
// given: (7, 3) and (3, 7) both give 3 above and 7 below.
uint64_t PhysicsSettings::PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

bool PhysicsSettings::Ignored(uint32_t orderA, uint32_t orderB) const {
    return ignoredPairs.count(PairKey(orderA, orderB)) != 0;
}

// ---- the world --------------------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    g_instance = &world;
    return world;
}

void PhysicsWorld::Register() {
    Engine::AddSystem(&Get());
}

PhysicsWorld* PhysicsWorld::Instance() {
    return g_instance;
}

// The contact tracker exists from the start, while the Bullet objects wait for EnsureWorld.
PhysicsWorld::PhysicsWorld() : contacts_(std::make_unique<ContactTracker>()) {}

PhysicsWorld::~PhysicsWorld() {
    DestroyWorld();
    if (g_instance == this) g_instance = nullptr;
}

// Does nothing once the world exists, so any path that needs Bullet may call it first. The parts
// are built before the world that is given pointers to them.
void PhysicsWorld::EnsureWorld() {
    if (world_) return;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<CollisionFilter>(settings_);
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             configuration_.get());
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(ToBt(settings_.gravity));
    // This is a Bullet global, not a setting of this world, so it applies to every Bullet world in
    // the process.
    gDeactivationTime = kSleepSeconds;
    world_->getSolverInfo().m_numIterations = settings_.solverIterations;
    // Joints win back half their drift each step (Bullet's default is a fifth): rag dolls hit hard stay
    // joined.
    world_->getSolverInfo().m_erp = 0.5f;
    // Only moving objects need their boxes refreshed each step; moved static colliders are placed explicitly.
    world_->setForceUpdateAllAabbs(false);
    // A contact bounces by the bouncier side (level geometry has none of its own).
    gCalculateCombinedRestitutionCallback = [](const btCollisionObject* a, const btCollisionObject* b) {
        return std::max(a->getRestitution(), b->getRestitution());
    };
    // Bodies without colliders still need some collision shape in Bullet; RebuildBody gives them
    // this shared one.
    emptyShape_ = std::make_unique<btEmptyShape>();
}

// The world goes first because it holds plain pointers to the parts after it, and the dispatcher
// goes before the configuration it was built from. Resetting an empty pointer is harmless, so a
// second call does nothing.
void PhysicsWorld::DestroyWorld() {
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
    filter_.reset();
    emptyShape_.reset();
}

btDiscreteDynamicsWorld& PhysicsWorld::Dynamics() {
    EnsureWorld();
    return *world_;
}

// Joints go first, while the bodies they name are still known, then colliders, then bodies.
// Detaching marks bodies and joints dirty again along the way, so the dirty lists are emptied only
// after all three loops, and the registries are cleared whole instead of entry by entry.
void PhysicsWorld::Shutdown() {
    // Everything has normally left already (objects are destroyed first); let go of whatever has not.
    for (Joint* j : joints_) {
        RemoveConstraint(*j);
        j->physics_.registered = j->physics_.dirty = false;
    }
    for (Collider* c : colliders_) {
        DetachCollider(*c);
        c->physics_.registered = c->physics_.dirty = false;
    }
    for (Rigidbody* b : bodies_) {
        TakeBodyOutOfWorld(*b);
        b->physics_.children.clear();
        b->physics_.attached.clear();
        b->physics_.registered = b->physics_.dirty = false;
    }
    colliders_.clear();
    bodies_.clear();
    joints_.clear();
    dirtyColliders_.clear();
    dirtyBodies_.clear();
    dirtyJoints_.clear();
    contacts_->Clear();
    DestroyWorld();
    // A world built later by EnsureWorld starts from default settings unless they are set again.
    settings_ = PhysicsSettings();
    dirty_ = refilter_ = false;
    lastStep_ = 0.0f;
}

// Maps what Bullet hit to a collider. A body points to its Rigidbody, any other object straight to
// its Collider, and the user index tells which cast is right.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kKindBody) {
        const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
        const auto& children = body->physics_.children;
        if (children.empty()) return nullptr;
        // The index counts compound children in the order RebuildBody added them, which is the
        // order of the children list. Without a compound it names no child, so the single collider
        // is returned.
        if (body->physics_.compound && childIndex >= 0 && childIndex < static_cast<int>(children.size()))
            return children[static_cast<size_t>(childIndex)];
        return children.front();
    }
    return static_cast<Collider*>(object->getUserPointer());
}

// ---- registration -----------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    ColliderPhysics& p = c.physics_;
    // Registering twice is harmless, and templates never enter the world.
    if (p.registered || c.GetGameObject().IsTemplate()) return;
    p.registered = true;
    p.registryIndex = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    // Remembered so that SyncTransforms can notice when the object changes layer.
    p.layer = c.GetGameObject().Layer();
    MarkDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderPhysics& p = c.physics_;
    if (!p.registered) return;
    // Comes first because it still needs the mode and the body link, and it is what takes the
    // collider out of Bullet.
    DetachCollider(c);
    if (p.dirty) EraseValue(dirtyColliders_, &c);
    SwapRemove(colliders_, p.registryIndex);
    p.registered = p.dirty = false;
}

// The flag mirrors membership in the dirty list, so an object is listed at most once however often
// it changes. Objects that are not registered are ignored; adding them marks them anyway.
void PhysicsWorld::MarkDirty(Collider& c) {
    ColliderPhysics& p = c.physics_;
    if (!p.registered) return;
    if (!p.dirty) {
        p.dirty = true;
        dirtyColliders_.push_back(&c);
    }
    dirty_ = true;
}

// Drops the ignored pairs that name this collider. Each key holds two order numbers, so both
// halves are compared.
void PhysicsWorld::ForgetCollider(Collider& c) {
    // Nothing to re-filter: the pairs named a collider that is leaving for good.
    if (settings_.ignoredPairs.empty()) return;
    const uint32_t order = c.physics_.order;
    std::erase_if(settings_.ignoredPairs, [order](uint64_t key) {
        return static_cast<uint32_t>(key >> 32) == order || static_cast<uint32_t>(key) == order;
    });
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    BodyPhysics& p = b.physics_;
    if (p.registered || b.GetGameObject().IsTemplate()) return;
    p.registered = true;
    p.registryIndex = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    MarkDirty(b);
    // Colliders below may now belong to this body.
    for (Collider* c : b.GetComponentsInChildren<Collider>())
        if (c->physics_.registered) MarkDirty(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    BodyPhysics& p = b.physics_;
    if (!p.registered) return;
    // Copies the last motion out of Bullet while the body still has it, so the component keeps its
    // velocity while it is out of the world.
    if (p.body && !b.isKinematic_) {
        b.velocity_ = FromBt(p.body->getLinearVelocity());
        b.angularVelocity_ = FromBt(p.body->getAngularVelocity());
    }
    TakeBodyOutOfWorld(b);
    p.registered = false;  // so the colliders below do not pick it again
    // The links are cut by hand here, since DetachCollider would erase from the very list this
    // loop walks. Marking them dirty makes the next flush look for another body above them or
    // place them alone.
    for (Collider* c : p.children) {
        c->physics_.mode = ColliderPhysics::Mode::None;
        c->physics_.body = nullptr;
        MarkDirty(*c);
    }
    p.children.clear();
    // Works on a copy because DetachCollider removes each collider from p.attached.
    const std::vector<Collider*> attached = p.attached;
    for (Collider* c : attached) {
        DetachCollider(*c);
        MarkDirty(*c);
    }
    p.attached.clear();
    if (p.dirty) EraseValue(dirtyBodies_, &b);
    SwapRemove(bodies_, p.registryIndex);
    p.dirty = false;
    // A move target not yet reached must not carry over to a later registration.
    p.hasTarget = false;
    // Joints tied to it wait until it is back.
    for (Joint* j : joints_)
        if (j->ConnectedBody() == &b || j->GetComponent<Rigidbody>() == &b) MarkDirty(*j);
}

void PhysicsWorld::MarkDirty(Rigidbody& b) {
    BodyPhysics& p = b.physics_;
    if (!p.registered) return;
    if (!p.dirty) {
        p.dirty = true;
        dirtyBodies_.push_back(&b);
    }
    dirty_ = true;
}

// Updates mass and inertia in place, without the full rebuild. Kinematic bodies are skipped, as
// Bullet holds them with zero mass.
void PhysicsWorld::UpdateMassProperties(Rigidbody& b) {
    BodyPhysics& p = b.physics_;
    if (!p.body || b.isKinematic_) return;
    btVector3 inertia = DefaultInertia(b.mass_);
    // Overwrites the default inertia with that of the real shape, which is present only when the
    // body has colliders.
    if (!p.children.empty()) p.body->getCollisionShape()->calculateLocalInertia(b.mass_, inertia);
    p.body->setMassProps(b.mass_, inertia);
    p.body->updateInertiaTensor();
    // A sleeping body would otherwise not respond to its new mass until something else woke it.
    p.body->activate();
}

void PhysicsWorld::AddJoint(Joint& j) {
    JointPhysics& p = j.physics_;
    if (p.registered || j.GetGameObject().IsTemplate()) return;
    p.registered = true;
    p.registryIndex = static_cast<int>(joints_.size());
    joints_.push_back(&j);
    MarkDirty(j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    JointPhysics& p = j.physics_;
    if (!p.registered) return;
    // Done before the joint leaves the registry, so neither Bullet nor the two bodies still refer
    // to it.
    RemoveConstraint(j);
    if (p.dirty) EraseValue(dirtyJoints_, &j);
    SwapRemove(joints_, p.registryIndex);
    p.registered = p.dirty = false;
}

void PhysicsWorld::MarkDirty(Joint& j) {
    JointPhysics& p = j.physics_;
    if (!p.registered) return;
    if (!p.dirty) {
        p.dirty = true;
        dirtyJoints_.push_back(&j);
    }
    dirty_ = true;
}

// Layer masks are copied into Bullet's proxies when an object is added, so a changed mask takes
// effect only after ReAddAll. That waits for the next flush, and several changes share one pass.
void PhysicsWorld::SettingsChanged() {
    refilter_ = true;
    dirty_ = true;
}

void PhysicsWorld::GravityChanged() {
    // With no world yet there is nothing to update; EnsureWorld passes on the gravity when it
    // builds one.
    if (!world_) return;
    world_->setGravity(ToBt(settings_.gravity));
    for (Rigidbody* b : bodies_)
        if (b->physics_.body && b->physics_.inWorld) b->physics_.body->activate();
}

// ---- applying changes -------------------------------------------------------------------------------------

void PhysicsWorld::FlushNow() {
    // Applies all waiting changes. The passes below feed the lists of later passes and may raise
    // this flag again, so it is settled once more at the end.
    dirty_ = false;
    EnsureWorld();
    if (refilter_) {
        refilter_ = false;
        ReAddAll();
    }
    // Colliders first (they pick their bodies), then the bodies they changed, then the joints on those.
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) ResolveCollider(*dirtyColliders_[i]);
    // Each pass has already cleared the flag on its entries, so emptying the list keeps flag and
    // list in agreement. The index loops also stay valid should a list grow while it is walked.
    dirtyColliders_.clear();
    // Includes bodies the collider pass has just marked because they gained or lost a child.
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) RebuildBody(*dirtyBodies_[i]);
    dirtyBodies_.clear();
    for (size_t i = 0; i < dirtyJoints_.size(); ++i) RebuildJoint(*dirtyJoints_[i]);
    dirtyJoints_.clear();
    // Runs after the joints, because skeletons are worked out from the constraints that now exist.
    if (skeletonsDirty_) AssignSkeletons();
    dirty_ = refilter_;  // the passes above marked things on the way; all of it is done now
}

// Finds the nearest registered body, starting at the collider's own object and going up. An
// unregistered body is passed over, so one further up can take the collider.
Rigidbody* PhysicsWorld::FindRegisteredBody(const Collider& c) const {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        if (auto* body = t->GetGameObject().GetComponent<Rigidbody>(); body && body->physics_.registered)
            return body;
    return nullptr;
}

// Undoes whichever way the collider was in the world and leaves it in mode None with no body. Its
// shape and collision object are kept for reuse. A collider already in mode None passes through
// unchanged.
void PhysicsWorld::DetachCollider(Collider& c) {
    ColliderPhysics& p = c.physics_;
    switch (p.mode) {
        case ColliderPhysics::Mode::Standalone:
            if (world_) world_->removeCollisionObject(p.object.get());
            // A standalone collider can still belong to a body it rides on, which then lists it
            // under attached and not under children.
            if (p.body) EraseValue(p.body->physics_.attached, &c);
            break;
        case ColliderPhysics::Mode::BodyChild:
            if (p.body) {
                // The body's shape points at this collider's shape: take the body out until it is rebuilt.
                EraseValue(p.body->physics_.children, &c);
                TakeBodyOutOfWorld(*p.body);
                MarkDirty(*p.body);
            }
            break;
        case ColliderPhysics::Mode::None:
            break;
    }
    p.mode = ColliderPhysics::Mode::None;
    p.body = nullptr;
}

void PhysicsWorld::BuildShape(Collider& c) {
    ColliderPhysics& p = c.physics_;
    // Upright colliders are built at unit scale and skip the scale check in SyncTransforms, so
    // changing their scale does not rebuild them.
    const Vector3 scale = c.KeepsUpright() ? Vector3::one : c.GetTransform().LossyScale();
    p.shape = c.BuildShape(scale);
    if (p.shape) p.shape->setUserPointer(&c);
    // Kept to compare with the current scale later; a difference in a standalone collider calls
    // for a new shape.
    p.shapeScale = scale;
    p.shapeDirty = false;
}

void PhysicsWorld::ResolveCollider(Collider& c) {
    ColliderPhysics& p = c.physics_;
    // The entry itself stays in the dirty list until FlushNow empties it after the pass.
    p.dirty = false;
    if (!p.registered) return;
    // Must come before the shape is rebuilt: replacing p.shape frees the old shape, which the
    // Bullet world would otherwise still be using.
    DetachCollider(c);
    if (p.shapeDirty || !p.shape) BuildShape(c);
    p.layer = c.GetGameObject().Layer();
    if (!p.shape) return;  // nothing usable: stays out of the world
    Rigidbody* body = FindRegisteredBody(c);
    // Set before AddStandalone, which reads it to choose between a static and a moving object.
    p.body = body;
    if (body && c.CanJoinBody()) {
        auto& children = body->physics_.children;
        // Inserted by creation order, so the children, and with them the compound's child indices,
        // come out the same whatever order the colliders were resolved in.
        children.insert(std::upper_bound(children.begin(), children.end(), &c,
                                         [](const Collider* a, const Collider* b) {
                                             return a->physics_.order < b->physics_.order;
                                         }),
                        &c);
        p.mode = ColliderPhysics::Mode::BodyChild;
        // The Bullet shape no longer matches the children list, and ColliderOf could map a child
        // index to the wrong collider. The body stays out until RebuildBody has made a matching
        // shape.
        TakeBodyOutOfWorld(*body);
        MarkDirty(*body);
        return;
    }
    AddStandalone(c);
    if (body) body->physics_.attached.push_back(&c);
}

// Puts a collider into Bullet as an object of its own. This serves static geometry, controllers,
// and colliders that have a body but cannot join its shape.
void PhysicsWorld::AddStandalone(Collider& c) {
    ColliderPhysics& p = c.physics_;
    if (!p.object) p.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *p.object;
    object.setCollisionShape(p.shape.get());
    object.setUserPointer(&c);
    object.setUserIndex(kKindCollider);
    const bool controller = c.Kind() == ColliderKind::Controller;
    // A controller, or a collider that rides on a body, changes place during play, so it is
    // kinematic and not static.
    const bool moving = controller || p.body;
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    int ours = 0;
    if (c.IsTrigger()) {
        // Contacts are still found with this flag, but they push nothing.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        ours |= kObjectTrigger;
    }
    if (controller) ours |= kObjectController;
    if (p.body) ours |= kObjectAttached;
    object.setCollisionFlags(flags);
    object.setUserIndex2(ours);
    // Static geometry sleeps, so resting bodies cost nothing; things that move stay awake.
    object.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    p.mode = ColliderPhysics::Mode::Standalone;
    // Placed before it is added, so that Bullet makes its first bounding box at the right spot.
    // There is no broadphase handle yet, so the box update inside is skipped.
    PlaceStandalone(c);
    world_->addCollisionObject(&object, LayerMask::Bit(p.layer),
                               static_cast<int>(settings_.layerCollisionMasks[p.layer]));
}

void PhysicsWorld::PlaceStandalone(Collider& c) {
    ColliderPhysics& p = c.physics_;
    const btTransform pose = ToBt(c.WorldCenter(), c.WorldRotation());
    p.object->setWorldTransform(pose);
    p.object->setInterpolationWorldTransform(pose);
    // The world does not refresh all boxes each step, so a collider that moved must have its box
    // updated here or queries would look for it in its old place.
    if (p.object->getBroadphaseHandle()) world_->updateSingleAabb(p.object.get());
    // Marks this pose as known, so SyncTransforms leaves the collider alone until its transform
    // changes again.
    p.seenVersion = c.GetTransform().Version();
}

// Colliders inside a body's shape are left out: their place follows from the body, not from an
// object of their own.
void PhysicsWorld::PlaceCollider(Collider& c) {
    if (c.physics_.mode == ColliderPhysics::Mode::Standalone) PlaceStandalone(c);
}

void PhysicsWorld::TakeBodyOutOfWorld(Rigidbody& b) {
    BodyPhysics& p = b.physics_;
    // A copy, because RemoveConstraint erases from p.constraints. The constraints go before the
    // body so that none is left in the world naming a body that is not, and marking the joints has
    // them rebuilt later.
    const std::vector<Joint*> joints = p.constraints;
    for (Joint* j : joints) {
        RemoveConstraint(*j);
        MarkDirty(*j);
    }
    if (p.inWorld && world_) world_->removeRigidBody(p.body.get());
    // Makes a second call harmless: the body is removed from Bullet only while this was set.
    p.inWorld = false;
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    BodyPhysics& p = b.physics_;
    p.dirty = false;
    if (!p.registered) return;
    // The shape, the mass and the centre of mass may all change below, so the body is out of the
    // world while they do.
    TakeBodyOutOfWorld(b);

    const Transform& t = b.GetTransform();
    const btTransform pose = PoseOf(t);
    const btTransform toBody = pose.inverse();

    // Where each collider sits in the body's frame, and the volume-weighted centre they make.
    btVector3 center(0, 0, 0);
    btScalar volume = 0;
    // Gives each collider a pose relative to the object and adds up the weighted centre. Volumes 1
    // at x = 0 and 3 at x = 4 put the centre at x = 3. With no colliders it stays at the origin.
    for (Collider* c : p.children) {
        c->physics_.childLocal = toBody * ToBt(c->WorldCenter(), c->WorldRotation());
        const btScalar v = ShapeVolume(*c->physics_.shape);
        center += c->physics_.childLocal.getOrigin() * v;
        volume += v;
    }
    if (volume > 0) center /= volume;
    p.centerOfMass = FromBt(center);
    const btTransform toCenter = Shift(p.centerOfMass).inverse();

    // Kept alive here because an existing Bullet body still points to it until setCollisionShape
    // gives it the new one.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(p.compound);
    btCollisionShape* shape = emptyShape_.get();
    // A quaternion with w near 1 or -1 stands for almost no turn; this limit allows about 0.16
    // degrees. The lone collider's origin is then also the centre of mass, which is why an
    // identity childLocal is right.
    if (p.children.size() == 1 &&
        std::fabs(p.children[0]->physics_.childLocal.getRotation().getW()) > 1.0f - 1e-6f) {
        // One collider, not turned against the body: its own shape, with no compound around it.
        p.children[0]->physics_.childLocal.setIdentity();
        shape = p.children[0]->physics_.shape.get();
    } else if (!p.children.empty()) {
        p.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(p.children.size()));
        for (Collider* c : p.children) {
            // Bullet puts a body's origin at its centre of mass, so the child poses are shifted to
            // count from there. ShapePose depends on this same frame.
            c->physics_.childLocal = toCenter * c->physics_.childLocal;
            p.compound->addChildShape(c->physics_.childLocal, c->physics_.shape.get());
        }
        shape = p.compound.get();
    }

    const bool kinematic = b.isKinematic_;
    // Zero mass is how Bullet is told that forces cannot move a body.
    const btScalar mass = kinematic ? 0 : b.mass_;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        inertia = DefaultInertia(mass);
        if (!p.children.empty()) shape->calculateLocalInertia(mass, inertia);
    }

    // A dynamic body keeps its motion through a rebuild; one that just stopped being kinematic starts at
    // rest.
    btVector3 velocity = ToBt(b.velocity_), spin = ToBt(b.angularVelocity_);
    // An existing Bullet body is reused, so its live velocities win over the stored ones. The
    // stored ones matter for a body built for the first time.
    if (p.body) {
        if (!p.wasKinematic) {
            velocity = p.body->getLinearVelocity();
            spin = p.body->getAngularVelocity();
        } else {
            velocity.setZero();
            spin.setZero();
        }
        p.body->setCollisionShape(shape);
        p.body->setMassProps(mass, inertia);
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        p.body = std::make_unique<btRigidBody>(info);
        p.body->setUserIndex3(-1);  // in no skeleton until a joint joins it
    }
    // Nothing points to the old compound any more, so it can be freed.
    oldCompound.reset();
    btRigidBody& body = *p.body;
    body.setUserPointer(&b);
    body.setUserIndex(kKindBody);
    // Bullet sets the static flag itself when the mass is zero, so both flags are cleared before
    // the right one is chosen.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setUserIndex2((kinematic ? kObjectKinematic : kObjectDynamic) |
                       (p.children.empty() ? kObjectNoShape : 0));
    // Bullet places the centre of mass, so the object's pose is shifted by it; PostStep takes the
    // same shift off again.
    body.setCenterOfMassTransform(pose * Shift(p.centerOfMass));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    if (kinematic) {
        velocity.setZero();
        spin.setZero();
    }
    body.setLinearVelocity(velocity);
    body.setAngularVelocity(spin);
    body.setInterpolationLinearVelocity(velocity);
    body.setInterpolationAngularVelocity(spin);
    b.ApplyDamping();
    body.setRestitution(b.bounciness_);
    // These are the limits for an ordinary body. A bone gets its own back in AssignSkeletons,
    // which runs after the joints have been rebuilt.
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    // Forced, because Bullet's ordinary state setter does not leave DISABLE_DEACTIVATION, which a
    // body that was kinematic until now still has.
    body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    if (b.collisionDetection_ == CollisionDetectionMode::Continuous && !p.children.empty()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const btScalar smallest = std::min({half.x(), half.y(), half.z()});
        // Half extents of 0.5, 0.2 and 1 give a threshold of 0.1 and a swept radius of 0.18. The
        // sweep is used once a step moves the body farther than the threshold, and the sphere
        // stays within the thinnest side.
        body.setCcdMotionThreshold(0.5f * smallest);
        body.setCcdSweptSphereRadius(0.9f * smallest);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }

    // A body has one proxy for all its children, so it carries the layers and masks of all of them
    // together. A body without colliders gets zero for both and so pairs with nothing.
    int group = 0, mask = 0;
    for (const Collider* c : p.children) {
        group |= LayerMask::Bit(c->physics_.layer);
        mask |= static_cast<int>(settings_.layerCollisionMasks[c->physics_.layer]);
    }
    world_->addRigidBody(&body, group, mask);
    // Comes after addRigidBody because Bullet hands a dynamic body the world's gravity as it is
    // added, which would undo an earlier setting.
    b.ApplyGravityFlag();
    p.inWorld = true;
    p.wasKinematic = kinematic;
    p.seenVersion = t.Version();

    // Joints on this object or connected to this body can now take effect.
    const GameObject& go = b.GetGameObject();
    // RebuildJoint gives up while a body is out of the world, so the joints have to be tried again
    // now that this one is in.
    for (size_t i = 0; i < go.Components().size(); ++i)
        if (auto* j = dynamic_cast<Joint*>(go.Components()[i].get())) MarkDirty(*j);
    for (Joint* j : joints_)
        if (j->ConnectedBody() == &b) MarkDirty(*j);
}

// Removes and adds each object again so that Bullet makes new proxies with the current masks.
// Shapes, velocities and constraints are left as they are, which makes this far cheaper than
// rebuilding.
void PhysicsWorld::ReAddAll() {
    for (Collider* c : colliders_) {
        ColliderPhysics& p = c->physics_;
        // Colliders that are part of a body get their masks through that body in the second loop.
        if (p.mode != ColliderPhysics::Mode::Standalone) continue;
        world_->removeCollisionObject(p.object.get());
        world_->addCollisionObject(p.object.get(), LayerMask::Bit(p.layer),
                                   static_cast<int>(settings_.layerCollisionMasks[p.layer]));
    }
    for (Rigidbody* b : bodies_) {
        BodyPhysics& p = b->physics_;
        if (!p.inWorld) continue;
        int group = 0, mask = 0;
        for (const Collider* c : p.children) {
            group |= LayerMask::Bit(c->physics_.layer);
            mask |= static_cast<int>(settings_.layerCollisionMasks[c->physics_.layer]);
        }
        world_->removeRigidBody(p.body.get());
        world_->addRigidBody(p.body.get(), group, mask);
        // Adding the body has reset its gravity to the world's, just as in RebuildBody.
        b->ApplyGravityFlag();
    }
}

// ---- joints -----------------------------------------------------------------------------------------------

void PhysicsWorld::RemoveConstraint(Joint& j) {
    JointPhysics& p = j.physics_;
    // A joint without a constraint has nothing to undo, so callers need not check first.
    if (!p.constraint) return;
    // Taking away a link may split a skeleton, so the ids have to be worked out again.
    skeletonsDirty_ = dirty_ = true;
    // Bullet holds a plain pointer to the constraint, so it must leave the world before the reset
    // below frees it.
    if (world_) world_->removeConstraint(p.constraint.get());
    if (p.a) EraseValue(p.a->physics_.constraints, &j);
    if (p.b) EraseValue(p.b->physics_.constraints, &j);
    p.constraint.reset();
    p.a = p.b = nullptr;
}

namespace {

// The joint's frame in world space: origin at the point, x along the axis, y along the secondary axis.
btTransform JointFrame(const Vector3& point, const Vector3& axis, const Vector3& secondary) {
    btVector3 x = ToBt(axis).normalized();
    btVector3 y = ToBt(secondary);
    // Takes out the part of y that lies along x. With x = (1, 0, 0), a secondary axis of (1, 1, 0)
    // becomes (0, 1, 0).
    y -= x * x.dot(y);
    // Hardly anything is left when the two axes are parallel or the secondary one is zero; any
    // direction at right angles to x is used then.
    if (y.length2() < 1e-8f) {
        btVector3 z;
        btPlaneSpace1(x, y, z);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    // The constructor takes its numbers row by row, so writing the axes this way makes them the
    // columns of the matrix.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(point));
}

}  // namespace

void PhysicsWorld::RebuildJoint(Joint& j) {
    JointPhysics& p = j.physics_;
    p.dirty = false;
    // Starts from nothing, so any early return below leaves the joint without a constraint and not
    // with an outdated one.
    RemoveConstraint(j);
    // A broken joint stays broken, even when its bodies are rebuilt around it.
    if (!p.registered || p.broken) return;
    Rigidbody* a = j.GetComponent<Rigidbody>();
    Rigidbody* b = j.ConnectedBody();
    if (!a || !a->physics_.inWorld) return;  // waits for its body
    // A body cannot be joined to itself. A null b is allowed and ties a to a fixed place in the
    // world.
    if (b == a) return;
    if (b && !b->physics_.inWorld) return;
    // Between animated bodies the joint has nothing to hold.
    if (a->isKinematic_ && (!b || b->isKinematic_)) return;

    // The frames are taken once, from the poses at the first successful pass. Taking them again
    // after the bodies have moved would turn a bent joint's present pose into its new rest pose.
    if (!p.framesTaken) {
        const Transform& jt = j.GetTransform();
        const btTransform world = JointFrame(jt.TransformPoint(j.Anchor()), jt.TransformDirection(j.Axis()),
                                             jt.TransformDirection(j.SecondaryAxis()));
        p.frameA = PoseOf(a->GetTransform()).inverse() * world;
        btTransform worldB = world;
        if (!j.AutoConfigureConnectedAnchor())
            worldB.setOrigin(
                ToBt(b ? b->GetTransform().TransformPoint(j.ConnectedAnchor()) : j.ConnectedAnchor()));
        // Without a connected body the second frame stays in world space.
        p.frameB = b ? PoseOf(b->GetTransform()).inverse() * worldB : worldB;
        p.framesTaken = true;
    }
    // The stored frames count from the objects' origins, but Bullet counts from the centre of
    // mass, which may shift at any rebuild, so this is done each time. An anchor at height 1.5
    // with the centre at height 1 ends up at 0.5.
    const btTransform frameA = Shift(a->physics_.centerOfMass).inverse() * p.frameA;
    const btTransform frameB = b ? Shift(b->physics_.centerOfMass).inverse() * p.frameB : p.frameB;
    p.constraint =
        j.CreateConstraint(*a->physics_.body, b ? b->physics_.body.get() : nullptr, frameA, frameB);
    if (!p.constraint) return;
    // Bullet compares impulses, which are force times time: 500 over a step of 0.02 gives a
    // threshold of 10. Before the first step lastStep_ is 0 and the fixed step is used. An
    // infinite force leaves Bullet's default, which does not break.
    if (std::isfinite(j.BreakForce()))
        p.constraint->setBreakingImpulseThreshold(j.BreakForce() *
                                                  (lastStep_ > 0 ? lastStep_ : Time::FixedDeltaTime()));
    // The second argument tells Bullet not to let the two linked bodies collide with each other.
    world_->addConstraint(p.constraint.get(), !j.EnableCollision());
    // The bodies may already be a pair the filter let through before the joint existed.
    if (!j.EnableCollision() && b && a->physics_.body->getBroadphaseHandle() &&
        b->physics_.body->getBroadphaseHandle())
        world_->getPairCache()->removeOverlappingPair(a->physics_.body->getBroadphaseHandle(),
                                                      b->physics_.body->getBroadphaseHandle(),
                                                      dispatcher_.get());
    // These record which bodies list this joint, so RemoveConstraint can take it off the same two
    // lists later, even if the connected body has been changed meanwhile.
    p.a = a;
    p.b = b;
    skeletonsDirty_ = true;
    a->physics_.constraints.push_back(&j);
    if (b) b->physics_.constraints.push_back(&j);
}

// Follows the parent links in skeletonScratch_ to the entry that is its own parent, which stands
// for the whole group. Pointing entries at their grandparents on the way keeps later searches
// short.
int PhysicsWorld::SkeletonRoot(int index) {
    while (skeletonScratch_[static_cast<size_t>(index)] != index) {
        int& parent = skeletonScratch_[static_cast<size_t>(index)];
        parent = skeletonScratch_[static_cast<size_t>(parent)];  // halve the path as we go
        index = parent;
    }
    return index;
}

void PhysicsWorld::AssignSkeletons() {
    // Bodies linked by joints that keep their bodies apart form one skeleton (a rag doll); its bones touch
    // the world and other bodies but never each other. Bullet keeps the id (the root body's order) in
    // user index 3, where the pair filter reads it.
    skeletonsDirty_ = false;
    skeletonScratch_.resize(bodies_.size());
    // Each body starts as a group of its own. The positions equal registryIndex, which SwapRemove
    // keeps correct.
    for (size_t i = 0; i < bodies_.size(); ++i) skeletonScratch_[i] = static_cast<int>(i);
    bool any = false;
    for (const Joint* j : joints_) {
        const JointPhysics& p = j->physics_;
        // A joint to the world links no two bodies, and one that allows collision does not make
        // its bodies ignore each other.
        if (!p.constraint || !p.a || !p.b || j->EnableCollision()) continue;
        const int ra = SkeletonRoot(p.a->physics_.registryIndex),
                  rb = SkeletonRoot(p.b->physics_.registryIndex);
        // The lower index becomes the root. Joining 1 and 2 and then 0 and 1 sets the parent of 2
        // to 1 and of 1 to 0, so all three find root 0.
        if (ra != rb) skeletonScratch_[static_cast<size_t>(std::max(ra, rb))] = std::min(ra, rb);
        any = true;
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyPhysics& p = bodies_[i]->physics_;
        // Registered but not yet built; there is no Bullet body to carry an id.
        if (!p.body) continue;
        const int root = SkeletonRoot(static_cast<int>(i));
        // A root finds itself, so it looks like a body in no group; having constraints is what
        // tells it from a body with no joints.
        const bool joined = any && (root != static_cast<int>(i) || !p.constraints.empty());
        const int id = joined ? static_cast<int>(bodies_[static_cast<size_t>(root)]->physics_.order) : -1;
        if (id >= 0)
            p.body->setSleepingThresholds(kBoneSleepLinear, kBoneSleepAngular);
        else
            p.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
        // Dropping pairs costs work and loses their contacts, so bodies whose id has not changed
        // are left alone.
        if (p.body->getUserIndex3() == id) continue;
        p.body->setUserIndex3(id);
        // Pairs made before the bones were joined are dropped; the filter decides them again.
        if (p.inWorld && p.body->getBroadphaseHandle())
            world_->getPairCache()->cleanProxyFromPairs(p.body->getBroadphaseHandle(), dispatcher_.get());
    }
}

void PhysicsWorld::CheckBrokenJoints() {
    for (size_t i = 0; i < joints_.size(); ++i) {
        Joint& j = *joints_[i];
        // Bullet disables a constraint when its impulse passes the breaking threshold, which is
        // how a break shows here. Setting broken keeps RebuildJoint from making it anew.
        if (j.physics_.constraint && !j.physics_.constraint->isEnabled()) {
            j.physics_.broken = true;
            RemoveConstraint(j);
        }
    }
}

// ---- stepping ---------------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    // Brings Bullet up to date with transforms, layers and shapes changed since the last sync.
    // With no world there is nothing to update, and none is created for it.
    if (!world_) return;
    Flush();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        ColliderPhysics& p = c.physics_;
        if (p.dirty) continue;
        // A new layer means new proxy bits, and for a body child new bits for the whole body, so
        // the collider is resolved again.
        if (c.GetGameObject().Layer() != p.layer) {
            MarkDirty(c);
            continue;
        }
        if ((c.Kind() == ColliderKind::Mesh && static_cast<const MeshCollider&>(c).MeshChanged()) ||
            (c.Kind() == ColliderKind::Terrain && static_cast<const TerrainCollider&>(c).GridChanged())) {
            p.shapeDirty = true;
            MarkDirty(c);
            continue;
        }
        // An unchanged version means nothing has moved it since it was last placed. This check is
        // what keeps large static scenes cheap.
        if (p.mode != ColliderPhysics::Mode::Standalone || c.GetTransform().Version() == p.seenVersion)
            continue;
        // Scale is part of the shape, so moving the object is not enough and the shape must be
        // built again.
        if (!c.KeepsUpright() && c.GetTransform().LossyScale() != p.shapeScale) {
            p.shapeDirty = true;
            MarkDirty(c);
            continue;
        }
        PlaceStandalone(c);
    }
    for (Rigidbody* b : bodies_) {
        BodyPhysics& p = b->physics_;
        if (!p.inWorld) continue;
        const Transform& t = b->GetTransform();
        btRigidBody& body = *p.body;
        if (b->isKinematic_) {
            // Bullet derives a kinematic body's velocity from where it was to where it is told to be.
            if (p.hasTarget) {
                // The transform itself is not written yet; PostStep does that once the step has
                // carried the body there.
                body.setWorldTransform(ToBt(p.targetPosition, p.targetRotation) * Shift(p.centerOfMass));
            } else if (t.Version() != p.seenVersion) {
                body.setWorldTransform(PoseOf(t) * Shift(p.centerOfMass));
                p.seenVersion = t.Version();
                world_->updateSingleAabb(&body);  // queries before the next step find it there
            }
        } else if (t.Version() != p.seenVersion) {
            // Someone wrote the transform of a dynamic body: teleport it there.
            body.setCenterOfMassTransform(PoseOf(t) * Shift(p.centerOfMass));
            // Both poses must agree, or Bullet would take the jump for motion.
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate();
            p.seenVersion = t.Version();
            world_->updateSingleAabb(&body);
        }
    }
    // Applies what the loops above have marked, so the world is complete before a step or a query
    // uses it.
    Flush();
    // Remembers the transform state this sync has covered, as a mark to compare with later.
    syncedVersion_ = Transform::WorldVersion();
}

void PhysicsWorld::PreStep(float step) {
    SyncTransforms();
    // Saved after the sync and before the solver runs, since contacts will change these velocities
    // during the step.
    for (Rigidbody* b : bodies_)
        if (b->physics_.inWorld) b->physics_.preStepVelocity = FromBt(b->physics_.body->getLinearVelocity());
    // Breaking thresholds are impulses and depend on the step length: a force of 500 needs 10 at
    // 0.02 but 5 at 0.01. They are rewritten only when the length changes.
    if (step != lastStep_) {
        lastStep_ = step;
        for (Joint* j : joints_)
            if (j->physics_.constraint && std::isfinite(j->BreakForce()))
                j->physics_.constraint->setBreakingImpulseThreshold(j->BreakForce() * step);
    }
}

void PhysicsWorld::PostStep() {
    // Kinematic bodies told where to go end up there; then dynamic bodies, parents before children, so a
    // child's local pose is worked out against its parent's new pose.
    for (Rigidbody* b : bodies_) {
        BodyPhysics& p = b->physics_;
        if (!p.hasTarget) continue;
        // A target holds for one step; without a new one the body stays where it arrives.
        p.hasTarget = false;
        b->GetTransform().SetPositionAndRotation(p.targetPosition, p.targetRotation);
        p.seenVersion = b->GetTransform().Version();
    }
    syncScratch_.clear();
    for (Rigidbody* b : bodies_) {
        const BodyPhysics& p = b->physics_;
        // Sleeping bodies have not moved, so their transforms are left unwritten and their
        // versions unchanged. Kinematic ones were dealt with above.
        if (p.inWorld && !b->isKinematic_ && p.body->isActive())
            syncScratch_.push_back({Depth(b->GetTransform()), p.order, b});
    }
    // Bodies of equal depth go by creation order, so the sequence of writes is the same on every
    // run.
    std::sort(syncScratch_.begin(), syncScratch_.end(), [](const SyncEntry& x, const SyncEntry& y) {
        return x.depth != y.depth ? x.depth < y.depth : x.order < y.order;
    });
    for (const SyncEntry& e : syncScratch_) {
        const BodyPhysics& p = e.body->physics_;
        // Takes the centre of mass offset off again, the reverse of what RebuildBody and
        // SyncTransforms apply.
        const btTransform pose = p.body->getWorldTransform() * Shift(p.centerOfMass).inverse();
        e.body->GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    // Recorded once all are written: writing a body also moves the versions of everything below it.
    for (const SyncEntry& e : syncScratch_) e.body->physics_.seenVersion = e.body->GetTransform().Version();
    // Colliders riding on bodies (triggers, triangle meshes) follow.
    for (Collider* c : colliders_) {
        ColliderPhysics& p = c->physics_;
        // The version check picks out riders whose body, or something else above them, has just
        // been written.
        if (p.mode == ColliderPhysics::Mode::Standalone && p.body &&
            c->GetTransform().Version() != p.seenVersion)
            PlaceStandalone(*c);
    }
}

void PhysicsWorld::PhysicsStep(float step) {
    // An empty scene does not pay for a Bullet world.
    if (!world_ && colliders_.empty() && bodies_.empty()) return;
    EnsureWorld();
    PreStep(step);
    // Zero substeps makes Bullet advance once by exactly this step, with no time saved up or split
    // inside it; the caller decides the step length.
    world_->stepSimulation(step, 0, step);
    PostStep();
    syncedVersion_ = Transform::WorldVersion();  // what the step wrote is what the world holds
    // A joint can only have broken during the step, so the check follows it. The removal marks the
    // skeletons, and the next flush works them out again.
    CheckBrokenJoints();
    // Contacts are read from the dispatcher before any are passed on, and both happen after
    // PostStep, when the transforms already hold the new poses.
    contacts_->Collect(*dispatcher_);
    contacts_->Dispatch();
}

}  // namespace engine::detail
