#pragma once
// A rigid body: makes its object move under gravity, forces and contacts. Its shape is made of the solid
// colliders on its object and its children (down to the next Rigidbody); a body with no collider still
// moves, it just touches nothing. A kinematic body ignores forces and follows its transform (animated
// bones, lifts), pushing dynamic bodies out of the way. The transform of a dynamic body is written after
// every physics step; writing it yourself teleports the body.
//
// Forces (ForceMode): Force and Acceleration act over the next physics step (Acceleration ignores the
// mass); Impulse and VelocityChange change the velocity at once (VelocityChange ignores the mass).

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class Joint;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Discrete steps are exact for everything that moves less than its own size per step; Continuous also
// stops small fast bodies (casings, grenades) from passing through thin walls, at some cost.
enum class CollisionDetectionMode { Discrete, Continuous };

namespace detail {
class PhysicsWorld;
class ContactTracker;
class CollisionFilter;
struct QueryAccess;

struct BodyPhysics {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> children;  // colliders in the body's shape, by creation order
    std::vector<Collider*> attached;  // attached colliders with world objects of their own
    std::vector<Joint*> constraints;  // joints whose constraint holds this body
    Vector3 centerOfMass;             // in the transform's unscaled frame
    Vector3 preStepVelocity;
    Vector3 targetPosition;
    Quaternion targetRotation;
    uint64_t seenVersion = 0;
    uint32_t order = 0;
    int registryIndex = -1;
    bool registered = false;
    bool dirty = false;
    bool inWorld = false;
    bool hasTarget = false;
    bool wasKinematic = false;
};
}  // namespace detail

class Rigidbody : public Behaviour {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    // At least 1e-7; non-finite values are refused.
    void SetMass(float mass);
    // Linear and angular damping per second: 0 is none; the velocity falls by a factor exp(-drag) a second.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // How much of its speed into a surface the body keeps when it bounces off: 0 (the default) stops it, 1
    // bounces back at full speed. A contact bounces by the larger value of its two sides, so a bouncy body
    // bounces on static level geometry too.
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);  // clamped to [0, 1]
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    // World-space velocity of the centre of mass (m/s) and angular velocity (rad/s).
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    // Clamped to MaxAngularVelocity.
    void SetAngularVelocity(const Vector3& angularVelocity);
    // The solver never lets the body spin faster than this (rad/s; default 50, enough for flailing limbs).
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float maxAngularVelocity);

    // The body's pose: its transform's world position and rotation (teleports when set).
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    // A kinematic body moves there during the next physics step, pushing what is in the way; any other body
    // is placed there at once.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    // The centre of mass: the volume-weighted centre of the body's colliders.
    Vector3 WorldCenterOfMass() const;
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes the centre of mass and turns the body about it.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A torque given in the body's own axes.
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`: d is the distance from there to the centre of mass; nothing
    // happens when radius > 0 and d > radius; the strength is explosionForce × (1 − d / radius) (the full
    // force for radius 0), along the direction from (explosionPosition − up × upwardsModifier) to the centre
    // of mass, applied at the centre of mass with the given mode.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    friend class detail::ContactTracker;
    friend class detail::CollisionFilter;
    friend struct detail::QueryAccess;

    // The Bullet body, built now if pending; null when the body is not in the world.
    btRigidBody* LiveBody() const;
    void ApplyDamping();
    void ApplyGravityFlag();
    void CentralImpulse(const Vector3& impulse);
    void ImpulseAt(const Vector3& impulse, const Vector3& worldPoint);

    detail::BodyPhysics physics_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float bounciness_ = 0.0f;
    float maxAngularVelocity_ = 50.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
    // Kept while the body is out of the world, and given to it when it enters.
    Vector3 velocity_;
    Vector3 angularVelocity_;
};

}  // namespace engine
