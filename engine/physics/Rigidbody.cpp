/*
 * Keeps a body's settings and velocities on the component and mirrors them into a Bullet body that
 * the physics world adds, updates and removes. Settings are checked and stored first, then passed
 * on if a Bullet body exists, so they can be changed before there is one. Calls that need the
 * simulated state go through LiveBody(), which flushes the world's pending changes before it
 * answers. While the body is in the world Bullet holds the true velocities; otherwise the stored
 * pair does. Kinematic bodies take no forces and are moved by a target pose instead.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

uint32_t g_nextBodyOrder = 1;
constexpr float kMinMass = 1e-7f;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Damping per second d becomes Bullet's per-step factor (1 - b)^dt with (1 - b) = exp(-d).
btScalar ToBulletDamping(float perSecond) {
    // Drag 1 gives b of about 0.632, so over half a second Bullet keeps 0.368^0.5, about 0.607, of
    // the velocity, which is exp(-0.5). Drag 0 gives 0 and leaves the velocity alone.
    return 1.0f - std::exp(-std::max(0.0f, perSecond));
}

}  // namespace

Rigidbody::Rigidbody() {
    // Copies take a fresh number too, so the order follows construction and is not inherited.
    physics_.order = g_nextBodyOrder++;
}

// A copy has the settings and the stored velocities; it gets its own body when enabled.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      bounciness_(other.bounciness_),
      maxAngularVelocity_(other.maxAngularVelocity_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      collisionDetection_(other.collisionDetection_),
      velocity_(other.physics_.inWorld ? detail::FromBt(other.physics_.body->getLinearVelocity())
                                       : other.velocity_),
      angularVelocity_(other.physics_.inWorld ? detail::FromBt(other.physics_.body->getAngularVelocity())
                                              : other.angularVelocity_) {
    physics_.order = g_nextBodyOrder++;
}

Rigidbody::~Rigidbody() {
    // Instance() can return null, in which case there is no world left to remove the body from.
    // The test on `registered` skips bodies that are not registered.
    if (physics_.registered)
        if (auto* world = detail::PhysicsWorld::Instance()) world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    detail::PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* world = detail::PhysicsWorld::Instance()) world->RemoveBody(*this);
}

// Flush() runs before `inWorld` is read, because a pending body may enter the world during it.
// Even the const getters can therefore trigger building work.
btRigidBody* Rigidbody::LiveBody() const {
    if (!physics_.registered) return nullptr;
    detail::PhysicsWorld::Get().Flush();
    return physics_.inWorld ? physics_.body.get() : nullptr;
}

// ---- settings ---------------------------------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
    // Tested before the clamp because std::max(NaN, kMinMass) would return NaN.
    if (!std::isfinite(mass)) return;
    // Zero and negative input becomes 1e-7; Bullet takes a mass of 0 to mean an immovable body.
    mass_ = std::max(mass, kMinMass);
    if (LiveBody()) detail::PhysicsWorld::Get().UpdateMassProperties(*this);
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag)) return;
    drag_ = std::max(0.0f, drag);
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag)) return;
    angularDrag_ = std::max(0.0f, drag);
    ApplyDamping();
}

void Rigidbody::SetBounciness(float bounciness) {
    if (!std::isfinite(bounciness)) return;
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    // Uses the stored body and not LiveBody(), so changing this setting forces no flush.
    if (physics_.body) physics_.body->setRestitution(bounciness_);
}

void Rigidbody::ApplyDamping() {
    if (physics_.body) physics_.body->setDamping(ToBulletDamping(drag_), ToBulletDamping(angularDrag_));
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    ApplyGravityFlag();
    // A sleeping body would not react to the change until something woke it.
    if (btRigidBody* body = LiveBody()) body->activate();
}

// The flag only stops the world from handing its gravity to the body. The body also carries a
// gravity vector of its own, so that has to be restored or zeroed along with the flag.
void Rigidbody::ApplyGravityFlag() {
    btRigidBody* body = physics_.body.get();
    if (!body) return;
    int flags = body->getFlags();
    if (useGravity_) {
        body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        if (auto* world = detail::PhysicsWorld::Instance(); world && world->HasWorld())
            body->setGravity(world->Dynamics().getGravity());
    } else {
        body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    if (physics_.body && physics_.inWorld && !isKinematic_) {
        velocity_ = detail::FromBt(physics_.body->getLinearVelocity());
        angularVelocity_ = detail::FromBt(physics_.body->getAngularVelocity());
    }
    isKinematic_ = kinematic;
    // Becoming kinematic clears the stored velocities. The velocity setters still store new values
    // while the body is kinematic, but do not pass them to Bullet.
    if (kinematic) velocity_ = angularVelocity_ = Vector3::zero;
    // A target pose belongs to kinematic motion, so a pending one must not outlive the switch.
    physics_.hasTarget = false;
    if (physics_.registered) detail::PhysicsWorld::Get().MarkDirty(*this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (mode == collisionDetection_) return;
    collisionDetection_ = mode;
    // Bullet is not touched here; the world is told that the body is out of date.
    if (physics_.registered) detail::PhysicsWorld::Get().MarkDirty(*this);
}

// ---- motion -----------------------------------------------------------------------------------------------

Vector3 Rigidbody::Velocity() const {
    if (btRigidBody* body = LiveBody()) return detail::FromBt(body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!Finite(velocity)) return;
    // Stored before LiveBody() is called, so the value survives when no body is in the world to
    // receive it.
    velocity_ = velocity;
    if (isKinematic_) return;
    if (btRigidBody* body = LiveBody()) {
        body->setLinearVelocity(detail::ToBt(velocity));
        // Setting a velocity does not wake a sleeping Bullet body, so it is woken explicitly.
        body->activate();
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* body = LiveBody()) return detail::FromBt(body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (!Finite(angularVelocity)) return;
    // Only the length is limited: with a limit of 50, a spin of length 80 is cut to 50 about the
    // same axis.
    angularVelocity_ = Vector3::ClampMagnitude(angularVelocity, maxAngularVelocity_);
    if (isKinematic_) return;
    if (btRigidBody* body = LiveBody()) {
        body->setAngularVelocity(detail::ToBt(angularVelocity_));
        body->activate();
    }
}

void Rigidbody::SetMaxAngularVelocity(float maxAngularVelocity) {
    // Infinity is accepted and means no limit; negative values become 0.
    if (std::isnan(maxAngularVelocity)) return;
    maxAngularVelocity_ = std::max(0.0f, maxAngularVelocity);
}

Vector3 Rigidbody::Position() const {
    return GetTransform().Position();
}
Quaternion Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

void Rigidbody::SetPosition(const Vector3& position) {
    if (!Finite(position)) return;
    // Drops any pending move, rotation included, so that the next step does not pull the body away
    // from where it was just placed.
    physics_.hasTarget = false;
    GetTransform().SetPosition(position);
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    physics_.hasTarget = false;
    GetTransform().SetRotation(rotation);
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!Finite(position)) return;
    // Only a kinematic body in the world can wait for a step; the rest are teleported.
    if (!isKinematic_ || !LiveBody()) {
        SetPosition(position);
        return;
    }
    // One flag covers both halves of the target. If none is pending, the rotation is filled with
    // the current one, so an old target cannot turn the body; if MoveRotation() came first, its
    // rotation is kept.
    if (!physics_.hasTarget) physics_.targetRotation = GetTransform().Rotation();
    physics_.targetPosition = position;
    physics_.hasTarget = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!isKinematic_ || !LiveBody()) {
        SetRotation(rotation);
        return;
    }
    // The mirror of MovePosition(): the current position fills the other half unless a target is
    // already pending.
    if (!physics_.hasTarget) physics_.targetPosition = GetTransform().Position();
    physics_.targetRotation = rotation.Normalized();
    physics_.hasTarget = true;
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    // Called for its flush alone, so that `centerOfMass` reflects pending changes. The result is
    // not needed.
    LiveBody();
    const Transform& t = GetTransform();
    // Scale is left out because the offset is in the unscaled frame. With position (1, 0, 0), no
    // rotation and offset (0, 0.5, 0) the result is (1, 0.5, 0).
    return t.Position() + t.Rotation() * physics_.centerOfMass;
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Bullet expects the offset from the centre of mass in world axes here, despite the word
    // "local" in its name. Both paths compute v + w x r: a spin of (0, 0, 2) at offset (1, 0, 0)
    // adds (0, 2, 0).
    if (btRigidBody* body = LiveBody())
        return detail::FromBt(
            body->getVelocityInLocalPoint(detail::ToBt(worldPoint) - body->getCenterOfMassPosition()));
    return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - WorldCenterOfMass());
}

// ---- forces -----------------------------------------------------------------------------------------------

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_ || !Finite(force)) return;
    btRigidBody* body = LiveBody();
    // Unlike a velocity, a force is not stored for later: without a body in the world it is
    // dropped.
    if (!body) return;
    const btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass, so multiplying first cancels it: an acceleration of 3 on
            // mass 4 is applied as force 12 and yields 3 again.
            body->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(f * mass_);
            break;
    }
    body->activate();
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(GetTransform().Rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (isKinematic_ || !Finite(force) || !Finite(position)) return;
    btRigidBody* body = LiveBody();
    if (!body) return;
    // Bullet takes the point as a world-axis offset from the centre of mass. An offset of zero
    // gives a pure push without any turning.
    const btVector3 arm = detail::ToBt(position) - body->getCenterOfMassPosition();
    const btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body->applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            body->applyImpulse(f * mass_, arm);
            break;
    }
    body->activate();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_ || !Finite(torque)) return;
    btRigidBody* body = LiveBody();
    if (!body) return;
    btVector3 t = detail::ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Mass-free modes scale by the inertia about the world axes: I = R diag(1 / invI) R^T.
        const btMatrix3x3& r = body->getWorldTransform().getBasis();
        // The transpose of a rotation is its inverse, so this brings the torque into the body's
        // axes, where the inertia is diagonal.
        btVector3 local = r.transpose() * t;
        const btVector3 inv = body->getInvInertiaDiagLocal();
        // An inverse inertia of 0 marks an axis that cannot turn; it gets no torque, which also
        // avoids dividing by zero. With inverse 0.5, a wanted 3 becomes 6, and Bullet's own
        // scaling by 0.5 returns 3.
        for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
        t = r * local;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body->applyTorque(t);
    else
        body->applyTorqueImpulse(t);
    body->activate();
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(GetTransform().Rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (isKinematic_ || !std::isfinite(explosionForce) || !Finite(explosionPosition) || !LiveBody()) return;
    const Vector3 center = WorldCenterOfMass();
    const float distance = Vector3::Distance(center, explosionPosition);
    float strength = explosionForce;
    if (explosionRadius > 0.0f) {
        if (distance > explosionRadius) return;
        // Linear falloff: force 100 with radius 10 at distance 4 gives 60, and exactly at the
        // radius gives 0.
        strength *= 1.0f - distance / explosionRadius;
    }
    // The push seems to come from below the blast, which lifts what it throws.
    const Vector3 direction = (center - (explosionPosition - Vector3::up * upwardsModifier)).Normalized();
    // The modifier tilts the push but does not enter the falloff distance. With the blast at the
    // origin, the centre at (3, 0, 0), up as +y and modifier 4, the direction is (0.6, 0.8, 0)
    // while the distance stays 3.
    AddForce(direction * strength, mode);
}

// ---- sleep ------------------------------------------------------------------------------------------------

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = LiveBody();
    // Kinematic bodies and bodies outside the world count as awake.
    return body && !isKinematic_ && !body->isActive();
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    if (btRigidBody* body = LiveBody()) {
        // Velocities are cleared first, so that a later wake-up does not resume the old motion.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    // The forced form also activates kinematic bodies, which a plain activate() skips.
    if (btRigidBody* body = LiveBody()) body->activate(true);
}

}  // namespace engine
